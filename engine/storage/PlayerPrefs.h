#pragma once

#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

// The game's persistent key-value store, with the engine's static API. It works on the store the
// app installed (opened from the data folder); with none installed, on an in-memory store, so
// tests and tools run without a file. A change is on disk when the call returns.
//
// Reading a key with another type than it was set with returns the default. Main thread only.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every change is already committed; this folds the log into the main file.
    static void Save();

    // The store the calls act on. Not owned; null returns to the in-memory store.
    static void Install(PrefsStore* store);
    static PrefsStore& store();
    // Replaces the in-memory store with an empty one (and uses it): a clean slate for a test.
    static void UseFreshMemoryStore();
};

}  // namespace engine
