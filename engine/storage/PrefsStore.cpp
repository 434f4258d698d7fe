#include "engine/storage/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>

#include "engine/core/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Marks a file as ours, so a stray SQLite database dropped in the folder is not taken for one.
constexpr int kApplicationId = 0x534E5052;
constexpr int kFormatVersion = 1;

// Log length (pages) at which a commit asks the background connection to fold the log into the
// main file. SQLite's own default; the fold runs off the game's thread, so it only bounds the log.
constexpr int kCheckpointPages = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    // Not `IN (...)`: SQLite builds a temporary index for an IN list on every write.
    "type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'), "
    "value"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

using Value = std::variant<int, float, std::string>;  // index = PrefType

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};
using Mirror = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        // Bitwise, so NaN equals NaN and -0 differs from 0: what would be read back.
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// string_view::data() may be null for an empty view, which SQLite would bind as NULL.
const char* DataOf(std::string_view s) {
    return s.data() != nullptr ? s.data() : "";
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string FloatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool IsPermissionErrno(int e) {
    return e == EACCES || e == EPERM || e == EROFS;
}

// The game must be able to write where its progress lives. Asked before SQLite opens anything,
// so a folder or file the user may not write is reported as that, and never as a damaged store.
std::string WriteAccessProblem(const fs::path& folder, const fs::path& file) {
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && IsPermissionErrno(errno))
        return Errno("no permission to write in the data folder");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = fs::path(file) += suffix;
        if (::access(p.c_str(), F_OK) != 0) continue;
        if (::access(p.c_str(), R_OK | W_OK) != 0 && IsPermissionErrno(errno))
            return Errno((p.filename().string() + " cannot be written").c_str());
    }
    return {};
}

// Reads the database header before SQLite sees the file, so garbage and cut-off files get a
// plain reason and are never handed to code that might write to them.
std::string CheckHeader(const fs::path& file, bool& disk) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        disk = true;
        return "cannot be read: " + ec.message();
    }
    // A new store is made under another name and moved into place whole, so an empty file was
    // never one of ours: something cut it to nothing.
    if (size == 0) return "empty (0 bytes); a progress store is never empty";
    unsigned char h[100] = {};
    const size_t n = static_cast<size_t>(std::min<uintmax_t>(size, sizeof h));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), static_cast<std::streamsize>(n))) {
        disk = true;
        return "cannot be read";
    }
    if (std::memcmp(h, "SQLite format 3", std::min<size_t>(n, 16)) != 0)
        return "not a database (unknown file header)";
    if (size < 100)
        return "truncated: " + std::to_string(size) + " bytes, shorter than a database header";
    uint32_t pageSize = (uint32_t{h[16]} << 8) | h[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return "damaged header: page size " + std::to_string(pageSize);
    const uint32_t pages = BigEndian32(h + 28);
    const bool sizeValid = pages != 0 && BigEndian32(h + 24) == BigEndian32(h + 92);
    // A checkpoint cut short can leave the main file shorter than its header says; the log
    // beside it still holds every page then, so only judge the length without one.
    std::error_code walEc;
    fs::path wal = file;
    wal += "-wal";
    const bool hasWal = fs::exists(wal, walEc) && fs::file_size(wal, walEc) > 0;
    const uintmax_t expected = uintmax_t{pages} * pageSize;
    if (sizeValid && !hasWal && size < expected)
        return "truncated: " + std::to_string(size) + " bytes, the header promises " +
               std::to_string(pages) + " pages of " + std::to_string(pageSize) + " bytes";
    return {};
}

// Makes an empty store under a temporary name and moves it into place, so a crash or a full
// disk during the first start leaves either no store or a whole one, never a cut-off file that
// would later pass for damage.
std::string CreateWhole(const fs::path& file) {
    const fs::path temp = fs::path(file) += ".new";
    std::error_code ec;
    for (const char* suffix : {"", "-journal"})
        fs::remove(fs::path(temp) += suffix, ec);
    sqlite3* db = nullptr;
    std::string error;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(temp.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    } else {
        const std::string schema =
            "PRAGMA synchronous = FULL; BEGIN; " + std::string(kCreateTable) +
            "; PRAGMA application_id = " + std::to_string(kApplicationId) +
            "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; COMMIT;";
        if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            error = sqlite3_errmsg(db);
    }
    sqlite3_close_v2(db);
    if (error.empty()) {
        fs::rename(temp, file, ec);
        if (ec) error = ec.message();
    }
    if (!error.empty()) {
        fs::remove(temp, ec);
        return "cannot be created: " + error;
    }
    return {};
}

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}

    // flock, not fcntl locks: they belong to the open file, so a second open in the same
    // process is refused too, and the kernel drops them when the process dies.
    PrefsError Acquire(const fs::path& folder) {
        const fs::path path = folder / PrefsStore::kLockFileName;
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return PrefsError{
                IsPermissionErrno(errno) ? PrefsError::Kind::Permission : PrefsError::Kind::Io,
                path, Errno("cannot create lock file")};
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            std::string reason = held ? "in use by another sniper process" : Errno("cannot lock");
            if (held) {
                char buf[32] = {};
                ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
                int pid = n > 0 ? std::atoi(buf) : 0;
                if (pid > 0) reason += " (pid " + std::to_string(pid) + ")";
                reason += "; only one game may use a data folder at a time";
            }
            Release();
            return PrefsError{held ? PrefsError::Kind::InUse : PrefsError::Kind::Io, folder,
                              std::move(reason)};
        }
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] ssize_t n = ::pwrite(fd_, pid.data(), pid.size(), 0);
        }
        return {};
    }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

std::string PrefsEntry::ValueText() const {
    switch (type) {
        case PrefType::Int:
            return std::to_string(intValue);
        case PrefType::Float:
            return FloatText(floatValue);
        case PrefType::String:
            return Quoted(stringValue);
    }
    return {};
}

std::string PrefsError::message() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::Damaged:
            return path.string() + ": " + reason +
                   ". The file was left as it is; `sniper prefs reset` moves it aside so that the "
                   "next start begins with fresh progress.";
        case Kind::Permission:
            return path.string() + ": " + reason +
                   ". The game keeps its progress there and cannot save without write access; "
                   "the saved progress itself is not damaged. Give your user write permission, "
                   "or choose another data folder (--data-dir or SNIPER_DATA_DIR).";
        case Kind::Disk:
            return path.string() + ": " + reason +
                   ". The disk is full or failing; the saved progress was not changed. Free some "
                   "space or check the disk, then start again.";
        case Kind::InUse:
        case Kind::Io:
            return path.string() + ": " + reason;
    }
    return reason;
}

// ---------------------------------------------------------------- implementation

struct PrefsStore::Impl {
    Mirror mirror;
    fs::path file;
    FolderLock lock;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    uint64_t failures = 0;
    std::string lastFailure;
    bool ready = false;  // passed every check; closing may then fold the log into the file

    // Folding the log into the main file costs two fsyncs (10-20 ms on a phone's flash); run on
    // the game's thread it stalls a frame now and then. A second connection on its own thread
    // runs passive checkpoints instead: they never block the game's commits, and every commit is
    // in the log before its call returns, so durability does not depend on them.
    struct Checkpointer {
        sqlite3* db = nullptr;
        std::thread thread;
        std::mutex mutex;    // guards the flags below
        std::mutex running;  // held while a checkpoint runs on either connection
        std::condition_variable wake;
        bool wanted = false;
        bool stop = false;
        uint64_t done = 0;
    } bg;

    ~Impl() { Close(); }

    bool StartCheckpointer(std::string& error) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &bg.db, flags, nullptr) != SQLITE_OK) {
            error = bg.db != nullptr ? sqlite3_errmsg(bg.db) : "out of memory";
            sqlite3_close_v2(bg.db);
            bg.db = nullptr;
            return false;
        }
        // The game's connection folds the log on close; this one must not race it.
        sqlite3_db_config(bg.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(bg.db, 1000);
        // A connection learns that the file uses a log only once it has read it; until then a
        // checkpoint request is a no-op.
        if (sqlite3_exec(bg.db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(bg.db);
            sqlite3_close_v2(bg.db);
            bg.db = nullptr;
            return false;
        }
        // Commits no longer fold the log themselves; the hook hands that to the thread.
        sqlite3_wal_autocheckpoint(db, 0);
        sqlite3_wal_hook(db, &Impl::OnCommit, this);
        bg.thread = std::thread([this] { CheckpointLoop(); });
        return true;
    }

    // Log length at the last request, so a long log under steady writes asks again only once
    // it has grown by a tenth more, not on every commit. Game thread only.
    int requestedAt = 0;

    static int OnCommit(void* self, sqlite3*, const char*, int pages) {
        Impl* impl = static_cast<Impl*>(self);
        if (pages < impl->requestedAt) impl->requestedAt = 0;  // the log restarted
        if (pages >= kCheckpointPages && pages >= impl->requestedAt + kCheckpointPages / 10) {
            impl->requestedAt = pages;
            impl->RequestCheckpoint();
        }
        return SQLITE_OK;
    }

    void RequestCheckpoint() {
        if (!bg.thread.joinable()) return;
        {
            std::lock_guard<std::mutex> g(bg.mutex);
            if (bg.wanted) return;
            bg.wanted = true;
        }
        bg.wake.notify_one();
    }

    void CheckpointLoop() {
        std::unique_lock<std::mutex> g(bg.mutex);
        for (;;) {
            bg.wake.wait(g, [this] { return bg.wanted || bg.stop; });
            if (bg.stop) return;
            bg.wanted = false;
            g.unlock();
            {
                std::lock_guard<std::mutex> r(bg.running);
                // A failure here only leaves the log longer; the next request tries again.
                sqlite3_wal_checkpoint_v2(bg.db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                          nullptr);
            }
            g.lock();
            ++bg.done;
        }
    }

    void StopCheckpointer() {
        if (bg.thread.joinable()) {
            {
                std::lock_guard<std::mutex> g(bg.mutex);
                bg.stop = true;
            }
            bg.wake.notify_one();
            bg.thread.join();
        }
        if (db != nullptr) sqlite3_wal_hook(db, nullptr, nullptr);
        sqlite3_close_v2(bg.db);
        bg.db = nullptr;
    }

    void Close() {
        StopCheckpointer();
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        upsert = remove = removeAll = nullptr;
        if (db != nullptr) {
            if (ready)
                sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
        db = nullptr;
        lock.Release();
    }

    std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    // The last failure came from the disk or the machine (full, failing, out of memory), not
    // from what the file holds.
    bool DiskTrouble() const {
        if (db == nullptr) return true;
        const int code = sqlite3_extended_errcode(db) & 0xff;
        return code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_NOMEM ||
               code == SQLITE_CANTOPEN;
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Runs a one-column query; false (with `error` set) when SQLite cannot.
    bool Query(const char* sql, std::vector<std::string>& rows, std::string& error) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            error = LastError();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            rows.emplace_back(t != nullptr ? reinterpret_cast<const char*>(t) : "");
        }
        if (rc != SQLITE_DONE) error = LastError();
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

    int QueryInt(const char* sql, std::string& error) {
        std::vector<std::string> rows;
        if (!Query(sql, rows, error) || rows.empty()) return 0;
        return std::atoi(rows[0].c_str());
    }

    // Everything that can be judged without writing. Returns the reason the file is unusable, or
    // empty; `fresh` tells whether the schema must still be made.
    std::string Validate(bool& fresh) {
        std::string error;
        std::vector<std::string> rows;
        if (!Query("PRAGMA integrity_check(20)", rows, error)) return "cannot be read: " + error;
        if (rows.empty() || rows[0] != "ok") {
            std::string list;
            for (size_t i = 0; i < rows.size() && i < 3; ++i)
                list += (i ? "; " : "") + rows[i];
            return "fails the integrity check: " + list;
        }
        const int appId = QueryInt("PRAGMA application_id", error);
        const int version = QueryInt("PRAGMA user_version", error);
        if (!error.empty()) return "cannot be read: " + error;
        std::vector<std::string> tables;
        if (!Query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                   "'sqlite_%' ORDER BY name",
                   tables, error))
            return "cannot be read: " + error;
        fresh = tables.empty() && appId == 0;
        if (fresh) return {};
        // Zero: made by hand (a QA seed with the sqlite3 shell); judged by its shape below.
        if (appId != 0 && appId != kApplicationId)
            return "not a progress store (a database of another program, application id " +
                   std::to_string(appId) + ")";
        // Ours are made with a format number from 1 up; less is a header someone changed.
        if (version < 0 || (appId == kApplicationId && version < 1))
            return "damaged header: format " + std::to_string(version) +
                   ", a progress store has 1 or more";
        if (version > kFormatVersion)
            return "written by a newer version of the game (format " + std::to_string(version) +
                   ", this build reads up to " + std::to_string(kFormatVersion) + ")";
        if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
            std::string list;
            for (const auto& t : tables)
                list += (list.empty() ? "" : ", ") + t;
            return "wrong table shape: no prefs table (found: " + (list.empty() ? "none" : list) +
                   ")";
        }
        std::vector<std::string> columns;
        if (!Query("SELECT name || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid", columns,
                   error))
            return "cannot be read: " + error;
        const std::vector<std::string> expected = {"key:1", "type:0", "value:0"};
        if (columns != expected) {
            std::string list;
            for (const auto& c : columns)
                list += (list.empty() ? "" : ", ") + c.substr(0, c.find(':'));
            return "wrong table shape: prefs has columns (" + list +
                   "), expected (key primary key, type, value)";
        }
        return {};
    }

    std::string LoadMirror() {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr) !=
            SQLITE_OK)
            return "cannot be read: " + LastError();
        std::string problem;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            const unsigned char* typeText = sqlite3_column_text(s, 1);
            const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
            const int stored = sqlite3_column_type(s, 2);
            auto bad = [&](const char* what) {
                return "damaged entry " + Quoted(key) + ": type " + Quoted(type) + " " + what;
            };
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                problem = "damaged entry: a key that is not text";
            } else if (type == "int") {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (stored != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX)
                    problem = bad("holds no whole number of 32 bits");
                else
                    mirror.emplace(std::move(key), Value(static_cast<int>(v)));
            } else if (type == "float") {
                // NaN is stored as NULL: SQLite has no NaN.
                if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
                    mirror.emplace(std::move(key),
                                   Value(static_cast<float>(sqlite3_column_double(s, 2))));
                else if (stored == SQLITE_NULL)
                    mirror.emplace(std::move(key), Value(std::nanf("")));
                else
                    problem = bad("holds no number");
            } else if (type == "string") {
                if (stored != SQLITE_TEXT) {
                    problem = bad("holds no text");
                } else {
                    const void* p = sqlite3_column_blob(s, 2);
                    const size_t n = static_cast<size_t>(sqlite3_column_bytes(s, 2));
                    mirror.emplace(std::move(key),
                                   Value(std::string(p ? static_cast<const char*>(p) : "", n)));
                }
            } else {
                problem = bad("is unknown");
            }
            if (!problem.empty()) break;
        }
        if (problem.empty() && rc != SQLITE_DONE && rc != SQLITE_ROW)
            problem = "cannot be read: " + LastError();
        sqlite3_finalize(s);
        if (!problem.empty()) mirror.clear();
        return problem;
    }

    // Switches to the write-ahead log and makes the schema. Only reached once the file has
    // passed every check, since the switch itself writes to the file.
    std::string Prepare(bool fresh) {
        std::vector<std::string> mode;
        std::string error;
        if (!Query("PRAGMA journal_mode = WAL", mode, error) || mode.empty() || mode[0] != "wal")
            return "cannot use a write-ahead log" + (error.empty() ? "" : ": " + error);
        // NORMAL: a commit is in the log (the OS has it) when the call returns, which survives a
        // crash of the game; only a power cut may lose the last commits.
        if (!Exec("PRAGMA synchronous = NORMAL")) return "cannot be configured: " + LastError();
        // A log that grew during a burst of writes is cut back when it restarts.
        if (!Exec("PRAGMA journal_size_limit = 4194304"))
            return "cannot be configured: " + LastError();
        if (fresh) {
            const std::string schema =
                "BEGIN; " + std::string(kCreateTable) +
                "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; COMMIT;";
            if (!Exec(schema.c_str())) {
                std::string e = LastError();
                Exec("ROLLBACK");
                return "cannot be created: " + e;
            }
        }
        if (sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v3(db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &remove, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v3(db, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &removeAll,
                               nullptr) != SQLITE_OK)
            return "cannot be used: " + LastError();
        return {};
    }

    bool Step(sqlite3_stmt* s, std::string_view key, const char* what) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE) return true;
        ++failures;
        lastFailure = "could not " + std::string(what) + " " + Quoted(key) + " in " +
                      file.string() + ": " + LastError();
        Debug::LogError("[PlayerPrefs] ", lastFailure);
        return false;
    }

    bool Write(std::string_view key, const Value& v) {
        if (db == nullptr) return true;
        sqlite3_bind_text(upsert, 1, DataOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, PrefTypeName(static_cast<PrefType>(v.index())), -1,
                          SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            if (std::isnan(*f))
                sqlite3_bind_null(upsert, 3);
            else
                sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Step(upsert, key, "save");
    }

    bool Set(std::string_view key, Value v) {
        auto it = mirror.find(key);
        if (it != mirror.end() && SameValue(it->second, v)) return true;
        const bool ok = Write(key, v);
        if (it != mirror.end())
            it->second = std::move(v);
        else
            mirror.emplace(std::string(key), std::move(v));
        return ok;
    }

    const Value* Find(std::string_view key) const {
        auto it = mirror.find(key);
        return it == mirror.end() ? nullptr : &it->second;
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>()));
}

PrefsStore::OpenResult PrefsStore::Open(const fs::path& folder) {
    OpenResult result;
    const fs::path file = folder / kFileName;
    auto fail = [&](PrefsError::Kind kind, const fs::path& where, std::string reason) {
        result.error = PrefsError{kind, where, std::move(reason)};
        return std::move(result);
    };

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fail(ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                        ? PrefsError::Kind::Permission
                        : PrefsError::Kind::Io,
                    folder, "cannot create the data folder: " + ec.message());

    auto impl = std::make_unique<Impl>();
    impl->file = file;
    if (PrefsError e = impl->lock.Acquire(folder); e.kind != PrefsError::Kind::None) {
        result.error = std::move(e);
        return result;
    }

    bool exists = fs::exists(file, ec);
    if (exists && !fs::is_regular_file(file, ec))
        return fail(PrefsError::Kind::Damaged, file, "not a regular file");
    if (exists) {
        bool disk = false;
        if (std::string reason = CheckHeader(file, disk); !reason.empty())
            return fail(disk ? PrefsError::Kind::Disk : PrefsError::Kind::Damaged, file,
                        std::move(reason));
    }

    // Reading a database in WAL mode makes its -wal and -shm files; a file that is turned away
    // should leave the folder as it was found.
    std::vector<fs::path> companions;
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::path p = fs::path(file) += suffix; !fs::exists(p, ec)) companions.push_back(p);
    auto failDamaged = [&](std::string reason) {
        const bool disk = impl->DiskTrouble();
        impl->Close();
        // The -shm file is only an index of the log, rebuilt by whoever opens it next.
        for (const auto& p : companions)
            if (p.string().ends_with("-shm") || fs::file_size(p, ec) == 0) fs::remove(p, ec);
        return fail(disk ? PrefsError::Kind::Disk : PrefsError::Kind::Damaged, file,
                    std::move(reason));
    };

    if (std::string reason = WriteAccessProblem(folder, file); !reason.empty())
        return fail(PrefsError::Kind::Permission, folder, std::move(reason));
    if (!exists) {
        if (std::string reason = CreateWhole(file); !reason.empty())
            return fail(PrefsError::Kind::Disk, file, std::move(reason));
        exists = true;
    }

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &impl->db, flags, nullptr) != SQLITE_OK) {
        const bool denied = IsPermissionErrno(sqlite3_system_errno(impl->db));
        return fail(denied                ? PrefsError::Kind::Permission
                    : impl->DiskTrouble() ? PrefsError::Kind::Disk
                                          : PrefsError::Kind::Damaged,
                    file, "cannot be opened: " + impl->LastError());
    }
    // SQLite falls back to reading only when the file may not be written; every save would
    // then fail, so the run must not start.
    if (sqlite3_db_readonly(impl->db, "main") == 1) {
        impl->Close();
        return fail(PrefsError::Kind::Permission, file, "can be read but not written");
    }
    // Until the checks pass, closing must not fold a log into a file we are not sure of.
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(impl->db, 1);
    sqlite3_busy_timeout(impl->db, 1000);

    bool fresh = false;
    if (std::string reason = impl->Validate(fresh); !reason.empty())
        return failDamaged(std::move(reason));
    if (!fresh) {
        if (std::string reason = impl->LoadMirror(); !reason.empty())
            return failDamaged(std::move(reason));
    }
    if (std::string reason = impl->Prepare(fresh); !reason.empty()) {
        const int code = sqlite3_extended_errcode(impl->db) & 0xff;
        const bool denied = code == SQLITE_READONLY || code == SQLITE_PERM ||
                            IsPermissionErrno(sqlite3_system_errno(impl->db));
        return fail(denied ? PrefsError::Kind::Permission : PrefsError::Kind::Io, file,
                    std::move(reason));
    }
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    impl->ready = true;
    if (std::string error; !impl->StartCheckpointer(error))
        return fail(PrefsError::Kind::Io, file, "cannot open a second connection: " + error);

    result.store = std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    return result;
}

PrefsStore::OpenResult PrefsStore::OpenForReading(const fs::path& folder) {
    OpenResult result;
    const fs::path file = folder / kFileName;
    auto fail = [&](PrefsError::Kind kind, std::string reason) {
        result.error = PrefsError{kind, file, std::move(reason)};
        return std::move(result);
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return fail(PrefsError::Kind::Damaged, "not a regular file");
    bool disk = false;
    if (std::string reason = CheckHeader(file, disk); !reason.empty())
        return fail(disk ? PrefsError::Kind::Disk : PrefsError::Kind::Damaged, std::move(reason));
    // Without a log beside it the file holds everything, and can be read as it stands even where
    // SQLite could not make the log's index; with one, the log must be read too.
    const fs::path wal = fs::path(file) += "-wal";
    const bool hasLog = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    uri += hasLog ? "?mode=ro" : "?immutable=1";
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uri.c_str(), &impl->db, flags, nullptr) != SQLITE_OK) {
        const bool denied = IsPermissionErrno(sqlite3_system_errno(impl->db));
        return fail(denied                ? PrefsError::Kind::Permission
                    : impl->DiskTrouble() ? PrefsError::Kind::Disk
                                          : PrefsError::Kind::Damaged,
                    "cannot be opened: " + impl->LastError());
    }
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(impl->db, 1);
    bool fresh = false;
    std::string reason = impl->Validate(fresh);
    if (reason.empty() && !fresh) reason = impl->LoadMirror();
    const bool diskTrouble = impl->DiskTrouble();
    sqlite3_close_v2(impl->db);
    impl->db = nullptr;
    if (!reason.empty())
        return fail(diskTrouble ? PrefsError::Kind::Disk : PrefsError::Kind::Damaged,
                    std::move(reason));
    result.store = std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    return result;
}

PrefsStore::MoveAsideResult PrefsStore::MoveAside(const fs::path& folder, std::string_view label) {
    MoveAsideResult result;
    const fs::path file = folder / kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec) && !fs::exists(fs::path(file) += "-wal", ec)) return result;

    FolderLock lock;
    if (PrefsError e = lock.Acquire(folder); e.kind != PrefsError::Kind::None) {
        result.error = std::move(e);
        return result;
    }

    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string prefix = std::string(kFileName) + "." + std::string(label) + "-" + stamp;
    std::string base = prefix;
    for (int n = 2; fs::exists(folder / base, ec); ++n)
        base = prefix + "-" + std::to_string(n);

    // The companions keep their suffixes on the new name, so the moved set still opens as one
    // database for inspection.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = fs::path(file) += suffix;
        if (!fs::exists(from, ec)) continue;
        const fs::path to = folder / (base + suffix);
        fs::rename(from, to, ec);
        if (ec) {
            result.error =
                PrefsError{PrefsError::Kind::Io, from, "cannot be moved aside: " + ec.message()};
            return result;
        }
        result.files.push_back(to);
        result.moved = true;
    }
    return result;
}

// ---------------------------------------------------------------- values

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = impl_->Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = impl_->Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = impl_->Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

std::optional<PrefType> PrefsStore::TypeOf(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (v == nullptr) return std::nullopt;
    return static_cast<PrefType>(v->index());
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return impl_->Set(key, Value(value));
}
bool PrefsStore::SetFloat(std::string_view key, float value) {
    return impl_->Set(key, Value(value));
}
bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Set(key, Value(std::string(value)));
}

bool PrefsStore::DeleteKey(std::string_view key) {
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return true;
    bool ok = true;
    if (impl_->db != nullptr) {
        sqlite3_bind_text(impl_->remove, 1, DataOf(key), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        ok = impl_->Step(impl_->remove, key, "delete");
    }
    impl_->mirror.erase(it);
    return ok;
}

bool PrefsStore::DeleteAll() {
    bool ok = true;
    if (impl_->db != nullptr) ok = impl_->Step(impl_->removeAll, "*", "delete");
    impl_->mirror.clear();
    return ok;
}

bool PrefsStore::Checkpoint() {
    if (impl_->db == nullptr) return true;
    // Waits for a background checkpoint in progress rather than failing busy against it.
    std::lock_guard<std::mutex> running(impl_->bg.running);
    const int rc =
        sqlite3_wal_checkpoint_v2(impl_->db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Debug::LogWarning("[PlayerPrefs] checkpoint of ", impl_->file.string(),
                      " failed: ", impl_->LastError());
    return false;
}

uint64_t PrefsStore::ContentHash() const {
    uint64_t sum = static_cast<uint64_t>(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) {
        uint64_t h = 14695981039346656037ull;
        auto bytes = [&h](const void* data, size_t n) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < n; ++i) {
                h ^= p[i];
                h *= 1099511628211ull;
            }
        };
        bytes(key.data(), key.size());
        const auto type = static_cast<unsigned char>(value.index());
        bytes(&type, 1);
        if (const int* i = std::get_if<int>(&value))
            bytes(i, sizeof(*i));
        else if (const float* f = std::get_if<float>(&value))
            bytes(f, sizeof(*f));
        else
            bytes(std::get<std::string>(value).data(), std::get<std::string>(value).size());
        // Summed, so the mirror's order does not matter; mixed first, so entries do not cancel.
        h ^= h >> 31;
        h *= 0x9e3779b97f4a7c15ull;
        sum += h ^ (h >> 29);
    }
    return sum;
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
    std::vector<PrefsEntry> out;
    out.reserve(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) {
        PrefsEntry e;
        e.key = key;
        e.type = static_cast<PrefType>(value.index());
        if (const int* i = std::get_if<int>(&value))
            e.intValue = *i;
        else if (const float* f = std::get_if<float>(&value))
            e.floatValue = *f;
        else
            e.stringValue = std::get<std::string>(value);
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(),
              [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return out;
}

size_t PrefsStore::size() const {
    return impl_->mirror.size();
}
bool PrefsStore::persistent() const {
    return impl_->db != nullptr;
}
const fs::path& PrefsStore::file() const {
    return impl_->file;
}
uint64_t PrefsStore::writeFailures() const {
    return impl_->failures;
}
const std::string& PrefsStore::lastWriteFailure() const {
    return impl_->lastFailure;
}
void PrefsStore::RequestCheckpoint() {
    impl_->RequestCheckpoint();
}
uint64_t PrefsStore::backgroundCheckpoints() const {
    std::lock_guard<std::mutex> g(impl_->bg.mutex);
    return impl_->bg.done;
}

}  // namespace engine
