/*
 * Frees unused memory when the engine warns that it is low and, on request, recalculates and
 * stores the current memory state.
 */
#include "services/LowMemoryScript.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

void LowMemoryScript::Start() {
    engine::Application::lowMemory.Add(this, [] {
        engine::Platform::device().CollectUnusedMemory();
        Print::Message(Print::MemoryTAG, "Optimizing Game On Low Memory");
    });
}

void LowMemoryScript::CheckMemory() {
    SDKManager* root = SDKManager::Instance.get();
    MemoryAdvisor* advisor = root != nullptr ? root->memoryAdvisor.get() : nullptr;
    // Without an advisor, memorystate keeps its last value, which is OK at first.
    if (advisor == nullptr) return;
    advisor->calculateForAndroid();
    // Copied after the calculation, so that readers get this call's result.
    memorystate = advisor->memoryState;
    Print::Message(Print::MemoryTAG, MemoryAdvisor::MemoryStateName(memorystate));
}

}  // namespace NorvaneMediation
