/*
 * Forwards the static calls to one store: the installed one, or an in-memory store when none is.
 * Current() makes that choice anew on every call, so Install takes effect at once. Success flags
 * from the store end here; it counts and logs failed writes itself.
 */
#include "engine/storage/PlayerPrefs.h"

#include <memory>

#include "engine/storage/PrefsStore.h"

namespace engine {

namespace {
std::unique_ptr<PrefsStore>& MemoryStore() {
    // Made on first use; returning the owning pointer by reference lets UseFreshMemoryStore swap
    // the store.
    static std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    return store;
}
PrefsStore* installed = nullptr;
PrefsStore& Current() {
    return installed != nullptr ? *installed : *MemoryStore();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Current().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Current().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Current().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Current().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Current().DeleteAll();
}
void PlayerPrefs::Save() {
    Current().Checkpoint();
}

// The pointer is only borrowed, so install null or another store before destroying this one.
void PlayerPrefs::Install(PrefsStore* store) {
    installed = store;
}
PrefsStore& PlayerPrefs::store() {
    return Current();
}
void PlayerPrefs::UseFreshMemoryStore() {
    // Destroys the old in-memory store, which ends any reference to it from store().
    MemoryStore() = PrefsStore::InMemory();
    installed = nullptr;
}

}  // namespace engine
