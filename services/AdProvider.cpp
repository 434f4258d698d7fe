/*
 * Keeps the one installed provider in a function-local static, created on first use; installing
 * null empties it.
 */
#include "services/AdProvider.h"

namespace NorvaneMediation {

namespace {
std::shared_ptr<AdProvider>& Slot() {
    static std::shared_ptr<AdProvider> provider;
    return provider;
}
}  // namespace

void AdProvider::Install(std::shared_ptr<AdProvider> provider) {
    Slot() = std::move(provider);
}

AdProvider* AdProvider::Current() {
    return Slot().get();
}

}  // namespace NorvaneMediation
