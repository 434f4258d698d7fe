// Stores the game cannot write: a disk that refuses writes mid-run, and folders or files the
// user may not write. Neither may look like success, and neither may pass for a damaged store.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/storage/PrefsStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

using engine::PrefsError;
using engine::PrefsStore;
using storage_test::TempFolder;

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- a disk that refuses writes

// The default VFS with a switch: while it is on, every write to a write-ahead log fails as on a
// full disk. Each wrapped file keeps the real one right behind it.
struct ShimFile {
    sqlite3_file base;
    bool wal;
    bool mainDb;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_vfs* g_real = nullptr;
std::atomic<bool> g_failWalWrites{false};
// Writes to the main database file, by the thread that made them. With a log, only folding the
// log into the file writes there (and syncs it).
std::atomic<std::thread::id> g_watchedThread{};
std::atomic<int> g_mainWritesOnWatched{0};
std::atomic<int> g_mainWritesElsewhere{0};

ShimFile* Shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Shim(f)->real();
}

const sqlite3_io_methods kShimMethods = {
    3,
    [](sqlite3_file* f) {
        const int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
        return rc;
    },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), p, n, o);
    },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        if (Shim(f)->wal && g_failWalWrites) return SQLITE_FULL;
        if (Shim(f)->mainDb)
            ++(std::this_thread::get_id() == g_watchedThread.load() ? g_mainWritesOnWatched
                                                                    : g_mainWritesElsewhere);
        return Real(f)->pMethods->xWrite(Real(f), p, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); },
    [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); },
    [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); },
    [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); },
    [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); },
    [](sqlite3_file* f, int op, void* a) {
        return Real(f)->pMethods->xFileControl(Real(f), op, a);
    },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, p);
    },
    [](sqlite3_file* f, int off, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), off, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    },
};

class FailingDisk {
public:
    FailingDisk() {
        g_real = sqlite3_vfs_find(nullptr);
        vfs_ = *g_real;
        vfs_.zName = "sniper-failing-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        vfs_.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
            ShimFile* s = Shim(f);
            std::memset(s, 0, sizeof *s);
            const int rc = g_real->xOpen(g_real, name, s->real(), flags, out);
            if (rc == SQLITE_OK || s->real()->pMethods != nullptr) s->base.pMethods = &kShimMethods;
            s->wal = (flags & SQLITE_OPEN_WAL) != 0;
            s->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
            return rc;
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingDisk() {
        g_failWalWrites = false;
        sqlite3_vfs_unregister(&vfs_);
    }
    void Fail(bool on) { g_failWalWrites = on; }

private:
    sqlite3_vfs vfs_{};
};

TEST(PrefsFailure, AWriteTheDiskRefusesIsReportedNotAcknowledged) {
    TempFolder dir;
    FailingDisk disk;
    {
        auto opened = PrefsStore::Open(dir.path());
        ASSERT_TRUE(opened.ok()) << opened.error.message();
        PrefsStore& store = *opened.store;
        ASSERT_TRUE(store.SetInt("LevelNumber", 2));
        EXPECT_EQ(store.writeFailures(), 0u);
        EXPECT_TRUE(store.lastWriteFailure().empty());

        disk.Fail(true);
        EXPECT_FALSE(store.SetInt("LevelNumber", 3));
        EXPECT_FALSE(store.SetString("Name", "x"));
        EXPECT_EQ(store.writeFailures(), 2u);
        EXPECT_NE(store.lastWriteFailure().find("\"Name\""), std::string::npos)
            << store.lastWriteFailure();
        EXPECT_NE(store.lastWriteFailure().find(store.file().string()), std::string::npos);
        EXPECT_NE(store.lastWriteFailure().find("full"), std::string::npos)
            << store.lastWriteFailure();
        // The run goes on with what the player did; only the file is behind.
        EXPECT_EQ(store.GetInt("LevelNumber"), 3);
        disk.Fail(false);
    }
    auto reopened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(reopened.ok()) << reopened.error.message();
    EXPECT_EQ(reopened.store->GetInt("LevelNumber"), 2) << "only acknowledged writes are kept";
    EXPECT_FALSE(reopened.store->HasKey("Name"));
}

// ---------------------------------------------------------------- checkpoints off the thread

// Folding the log into the main file writes and syncs that file; none of it may run on the
// thread that sets values (the game's), whose commits would then stall for it.
TEST(PrefsFailure, TheLogIsFoldedOffTheWritingThreadAndKeepsEveryWrite) {
    TempFolder dir;
    {
        FailingDisk disk;  // never switched on: only watches the writes
        auto opened = PrefsStore::Open(dir.path());
        ASSERT_TRUE(opened.ok()) << opened.error.message();
        PrefsStore& store = *opened.store;
        g_mainWritesOnWatched = 0;
        g_mainWritesElsewhere = 0;
        g_watchedThread = std::this_thread::get_id();
        for (int i = 0; i < 2500; ++i)
            ASSERT_TRUE(store.SetInt("key " + std::to_string(i % 50), i));
        for (int i = 0; i < 500 && g_mainWritesElsewhere == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        g_watchedThread = std::thread::id();
        EXPECT_EQ(g_mainWritesOnWatched.load(), 0);
        EXPECT_GT(g_mainWritesElsewhere.load(), 0) << store.backgroundCheckpoints();
        EXPECT_GT(store.backgroundCheckpoints(), 0u);
        EXPECT_EQ(store.writeFailures(), 0u);
    }
    EXPECT_EQ(storage_test::IntegrityOf(dir / PrefsStore::kFileName), "ok");
    auto reopened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(reopened.ok()) << reopened.error.message();
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(reopened.store->GetInt("key " + std::to_string(k)), 2450 + k);
}

// ---------------------------------------------------------------- permissions

// Runs `body` in a child process as an unprivileged user (root ignores file modes, and the
// tests run as root on CI); returns the child's exit code, or -1 when no such user exists.
int AsUnprivilegedUser(const std::function<int()>& body) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && nobody == nullptr) return -1;
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 0;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Exit code of the child: 10 + the error kind, 0 when the store opened.
int OpenKind(const fs::path& folder) {
    auto opened = PrefsStore::Open(folder);
    if (opened.ok()) return 0;
    const std::string m = opened.error.message();
    // A folder the user may not write must never send them to `prefs reset`.
    if (opened.error.kind == PrefsError::Kind::Permission &&
        (m.find("prefs reset") != std::string::npos || m.find("permission") == std::string::npos))
        return 99;
    return 10 + static_cast<int>(opened.error.kind);
}

void Own(const fs::path& p, bool byNobody) {
    const passwd* nobody = ::getpwnam("nobody");
    if (byNobody && nobody != nullptr && ::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
}

TEST(PrefsFailure, AStoreTheUserMayNotWriteIsAPermissionProblem) {
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);
    const int permission = 10 + static_cast<int>(PrefsError::Kind::Permission);
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;  // of prefs.db; 0: none
    };
    const Case cases[] = {
        {"a folder without write permission, store inside", 0555, 0644},
        {"a folder without write permission, no store yet", 0555, 0},
        {"a read-only prefs.db", 0755, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / c.name;
        fs::create_directories(folder);
        if (c.fileMode != 0) {
            auto opened = PrefsStore::Open(folder);
            ASSERT_TRUE(opened.ok()) << opened.error.message();
            opened.store->SetInt("LevelNumber", 2);
        }
        for (const auto& entry : fs::directory_iterator(folder))
            Own(entry.path(), true);
        Own(folder, true);
        if (c.fileMode != 0) ::chmod((folder / PrefsStore::kFileName).c_str(), c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        const int got = AsUnprivilegedUser([&] { return OpenKind(folder); });
        if (got == -1) GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(got, permission);
        ::chmod(folder.c_str(), 0755);
        // Nothing was changed or set aside: the owner can still open it as before.
        if (c.fileMode != 0) {
            ::chmod((folder / PrefsStore::kFileName).c_str(), 0644);
            auto again = PrefsStore::Open(folder);
            ASSERT_TRUE(again.ok()) << again.error.message();
            EXPECT_EQ(again.store->GetInt("LevelNumber"), 2);
        }
    }
}

}  // namespace
