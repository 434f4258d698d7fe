#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The three kinds of value the store keeps. A key holds one kind at a time; setting it with
// another kind replaces both type and value.
enum class PrefType { Int, Float, String };
const char* PrefTypeName(PrefType type);  // "int", "float", "string"

// One stored key, as listed by `PrefsStore::Entries`.
struct PrefsEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    // The value as a person reads it: decimal, shortest round-trip float ("nan", "inf"), or the
    // string quoted and escaped as JSON.
    std::string ValueText() const;
};

// Why a store could not be opened or reset. `message()` names the file and the reason, plus what
// the player can do about it.
struct PrefsError {
    enum class Kind {
        None,
        Damaged,     // the file exists but is not a readable store; it is left untouched
        InUse,       // another process holds the data folder
        Io,          // the folder or file cannot be created, read or moved
        Permission,  // the user may not write the folder or file; the store itself is sound
        Disk,        // the disk is full or failing; the store was not judged and is untouched
    };
    Kind kind = Kind::None;
    std::filesystem::path path;
    std::string reason;
    std::string message() const;
};

// The key-value store behind PlayerPrefs: a SQLite file in the data folder (WAL, synchronous
// NORMAL) mirrored in memory. Reads come from the mirror; every change is committed before the
// call returns, so a crash of the process loses no change whose call had returned.
//
// Main thread only, as the engine's store. Folding the log into the main file runs on a second
// connection of the store's own thread, so no commit waits for its fsyncs.
class PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr const char* kLockFileName = "prefs.lock";

    struct OpenResult {
        std::unique_ptr<PrefsStore> store;  // null when the open failed
        PrefsError error;
        bool ok() const { return store != nullptr; }
    };
    // Opens `folder`/prefs.db, creating the folder and an empty store when missing. A damaged
    // file is reported and left as it is; a folder held by another process is refused.
    static OpenResult Open(const std::filesystem::path& folder);
    // Reads `folder`/prefs.db to look at it (`sniper prefs dump`), without the folder's lock and
    // without writing anything, so a folder the user may only read can still be inspected. The
    // store it gives keeps changes in memory only.
    static OpenResult OpenForReading(const std::filesystem::path& folder);
    // A store that lives only in memory (tests, tools, runs without a data folder).
    static std::unique_ptr<PrefsStore> InMemory();

    struct MoveAsideResult {
        bool moved = false;                        // false also when there was nothing to move
        std::vector<std::filesystem::path> files;  // where each moved file went
        PrefsError error;
        bool ok() const { return error.kind == PrefsError::Kind::None; }
    };
    // Moves prefs.db (with its -wal, -shm and -journal files) aside as
    // prefs.db.<label>-YYYYMMDD-HHMMSS so that the next open starts empty. Refused while another
    // process holds the folder. The label says why it was moved: "broken" for a damaged store,
    // "backup" for a sound one the player chose to start over from.
    static MoveAsideResult MoveAside(const std::filesystem::path& folder,
                                     std::string_view label = "broken");

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key of another type reads as the default, as in the engine.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    std::optional<PrefType> TypeOf(std::string_view key) const;

    // False when the change could not be written to the file (logged); the value is kept in
    // memory for the rest of the run either way.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Moves the write-ahead log into the main file and truncates it (pause, quit), waiting for
    // the disk. RequestCheckpoint asks the background thread for a passive one and returns.
    bool Checkpoint();
    void RequestCheckpoint();
    uint64_t backgroundCheckpoints() const;  // finished on the background thread

    std::vector<PrefsEntry> Entries() const;  // sorted by key (byte order)
    // A hash of every entry (key, type, value) that does not depend on their order and
    // allocates nothing: for a check of the state taken while a run goes.
    uint64_t ContentHash() const;
    size_t size() const;
    bool persistent() const;                      // false for an in-memory store
    const std::filesystem::path& file() const;    // empty for an in-memory store
    uint64_t writeFailures() const;               // failed writes since open
    const std::string& lastWriteFailure() const;  // what the last failed write said; empty if none

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
