/*
 * Exercises PrefsStore on real files in temporary folders: typed values and defaults, survival
 * across a reopen, damaged files, the lock on a folder and when writes reach the disk. Most tests
 * write through one store, let it go out of scope and open the folder again, so scopes and braces
 * matter: a folder can't be opened while another store holds it. Plain SQLite connections serve as
 * an outside view, to damage a file, leave a log behind or read a commit. Open reports failure by
 * an error kind plus text, and MoveAside renames a store's files so that a new one can start.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

using engine::PrefsError;
using engine::PrefsStore;
using engine::PrefType;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

// If the open fails, the test is marked as failed and the returned pointer may not be used. Tests
// that open a folder in order to see it refused call PrefsStore::Open directly.
std::unique_ptr<PrefsStore> OpenOk(const std::filesystem::path& folder) {
    auto r = PrefsStore::Open(folder);
    EXPECT_TRUE(r.ok()) << r.error.message();
    return std::move(r.store);
}

// Runs SQL on a database file with plain SQLite, as a person with the sqlite3 shell would.
void RawSql(const std::filesystem::path& file, const std::string& sql) {
    // ASSERT_EQ returns from this helper alone, not from the test calling it, and needs a function
    // returning void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the error text, so it must be released with sqlite3_free, which accepts the
    // null left by a successful run.
    sqlite3_free(err);
    sqlite3_close(db);
}

// A missing file and an empty one both count as 0. The tests use it on the write-ahead log, where
// either means that no commits are waiting there.
uintmax_t SizeOr0(const std::filesystem::path& p) {
    std::error_code ec;
    auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : n;
}

// ---------------------------------------------------------------- types and defaults

TEST(PrefsTypes, AKeyKeepsItsTypeAndOtherTypesReadAsTheDefault) {
    struct Reads {
        int i;
        float f;
        std::string s;
        bool has;
    };
    // Each case changes a store and lists what the four reads must then give. The defaults 9, 1.5
    // and "d" differ from the values stored, so a default is never mistaken for a stored value.
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> act;
        Reads expected;  // GetInt("k", 9), GetFloat("k", 1.5), GetString("k", "d"), HasKey
    };
    const Case cases[] = {
        {"missing", [](PrefsStore&) {}, {9, 1.5f, "d", false}},
        {"int", [](PrefsStore& s) { s.SetInt("k", 5); }, {5, 1.5f, "d", true}},
        {"float", [](PrefsStore& s) { s.SetFloat("k", 2.25f); }, {9, 2.25f, "d", true}},
        {"string", [](PrefsStore& s) { s.SetString("k", "x"); }, {9, 1.5f, "x", true}},
        {"empty string is a value",
         [](PrefsStore& s) { s.SetString("k", ""); },
         {9, 1.5f, "", true}},
        {"int zero is a value", [](PrefsStore& s) { s.SetInt("k", 0); }, {0, 1.5f, "d", true}},
        {"float replaces int",
         [](PrefsStore& s) {
             s.SetInt("k", 5);
             // A key has one type at a time: after this the int read must give its default 9, not
             // the old 5 or a converted 3.
             s.SetFloat("k", 3.0f);
         },
         {9, 3.0f, "d", true}},
        {"string replaces float",
         [](PrefsStore& s) {
             s.SetFloat("k", 3.0f);
             // The text "5" stays text. Reading it as an int gives 9, because reads don't convert
             // between types.
             s.SetString("k", "5");
         },
         {9, 1.5f, "5", true}},
        {"deleted",
         [](PrefsStore& s) {
             s.SetInt("k", 5);
             s.DeleteKey("k");
         },
         {9, 1.5f, "d", false}},
        {"delete all",
         [](PrefsStore& s) {
             s.SetString("k", "x");
             // A second key, so that the delete has more than the tested one to remove.
             s.SetInt("other", 1);
             s.DeleteAll();
         },
         {9, 1.5f, "d", false}},
        {"keys are case-sensitive", [](PrefsStore& s) { s.SetInt("K", 5); }, {9, 1.5f, "d", false}},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        // Run three times per case: on a store in memory, on one backed by a file, and after a
        // reopen, which shows that the file holds what the open store answered.
        auto check = [&](PrefsStore& s, const char* when) {
            EXPECT_EQ(s.GetInt("k", 9), c.expected.i) << c.name << ", " << when;
            EXPECT_EQ(s.GetFloat("k", 1.5f), c.expected.f) << c.name << ", " << when;
            EXPECT_EQ(s.GetString("k", "d"), c.expected.s) << c.name << ", " << when;
            EXPECT_EQ(s.HasKey("k"), c.expected.has) << c.name << ", " << when;
        };
        auto memory = PrefsStore::InMemory();
        c.act(*memory);
        check(*memory, "in memory");
        {
            // The block closes the store at its end. Without it the reopen below would be refused
            // because the folder is still in use.
            auto file = OpenOk(dir.path());
            c.act(*file);
            check(*file, "file");
        }
        check(*OpenOk(dir.path()), "reopened");
    }
}

TEST(PrefsValues, OddKeysAndExtremeValuesSurviveAReopenBitForBit) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and hold just "a".
    const std::string nul("a\0b", 3);
    const std::vector<std::string> keys = {
        "$%_Counter_CashPack01",
        "_#UEs_Achievement_Kill Enemies 10 Times",
        "'); DROP TABLE prefs; --",
        "key with \"double\" and 'single' quotes",
        "",
        "%_?*",
        "line\nbreak\ttab",
        "Ünïcødé ✓",
        nul,
        std::string(5000, 'k'),
    };
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -123.456f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // The fourth-listed text is plain UTF-8 and the one after it is 1 MiB long, so both encoding
    // and size are covered along with empty text and embedded zeros.
    const std::vector<std::string> strings = {
        "",          "'); DROP TABLE prefs; --", nul,
        "Ünïcødé ✓", std::string(1 << 20, 'x'),  "\"quoted\"\n"};

    TempFolder dir;
    std::vector<engine::PrefsEntry> before;
    {
        auto s = OpenOk(dir.path());
        // The value repeats the key, so two keys that were cut or folded into one would show up as
        // a wrong value.
        for (const auto& k : keys)
            s->SetString(k, "value of " + k);
        for (size_t i = 0; i < std::size(floats); ++i)
            s->SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i)
            s->SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < strings.size(); ++i)
            s->SetString("s" + std::to_string(i), strings[i]);
        // The results of the sets above are not checked one by one; this count catches any that
        // failed to reach the file.
        EXPECT_EQ(s->writeFailures(), 0u);
        before = s->Entries();
    }
    auto s = OpenOk(dir.path());
    for (const auto& k : keys)
        EXPECT_EQ(s->GetString(k), "value of " + k) << k;
    // Compares bits because == would treat -0.0 as equal to 0.0 and NaN as unequal to itself. The
    // default 7.0 is not among the stored values, so a missing key can't pass for one.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(s->GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << floats[i];
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(s->GetInt("i" + std::to_string(i)), ints[i]);
    // The first stored text is empty, so the default has to be something else to tell it from a
    // missing key.
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(s->GetString("s" + std::to_string(i), "default"), strings[i]) << i;

    const auto after = s->Entries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].type, before[i].type) << after[i].key;
    }
    // The order is that of std::string comparison, by bytes, and doesn't depend on the order of
    // insertion.
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    EXPECT_EQ(storage_test::IntegrityOf(s->file()), "ok");
}

TEST(PrefsValues, DumpTextIsUnambiguous) {
    auto s = PrefsStore::InMemory();
    s->SetInt("i", -7);
    s->SetFloat("f", 0.1f);
    s->SetFloat("n", std::nanf(""));
    s->SetString("s", "two\nlines \"q\"");
    std::vector<std::string> text;
    // Entries come back sorted by key, hence f before i although i was set first. Text is quoted
    // and escaped while numbers are bare, so a string "5" and an int 5 differ, and a newline can't
    // split an entry over two lines.
    for (const auto& e : s->Entries())
        text.push_back(e.key + " " + PrefTypeName(e.type) + " " + e.ValueText());
    EXPECT_EQ(text, (std::vector<std::string>{"f float 0.1", "i int -7", "n float nan",
                                              "s string \"two\\nlines \\\"q\\\"\""}));
}

// ---------------------------------------------------------------- damaged files

void MakeStoreWithKeys(const std::filesystem::path& folder, int count) {
    // The store is closed on return, which frees the folder and lets the caller alter the file.
    auto s = OpenOk(folder);
    for (int i = 0; i < count; ++i)
        s->SetInt("key_number_" + std::to_string(i), i);
}

TEST(PrefsDamage, EveryKindIsReportedLeftUntouchedAndCanBeMovedAside) {
    // A case builds its damaged file from nothing or from a good store; the reason must contain
    // the given fragment.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& file)>
            make;
        const char* reason;  // a fragment of the reported reason
    };
    const Case cases[] = {
        {"garbage bytes",
         [](auto&, auto& file) {
             std::string bytes(8192, '\0');
             // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same 8192
             // bytes on each run. The top byte is used because the low bits of such a generator
             // repeat quickly.
             uint32_t x = 12345;
             for (char& c : bytes)
                 c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             WriteBytes(file, bytes);
         },
         "not a database"},
        {"a short text file", [](auto&, auto& file) { WriteBytes(file, "hello\n"); },
         "not a database"},
        {"cut inside the header",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 1);
             // An SQLite header is 100 bytes long, so 60 bytes end inside it.
             std::filesystem::resize_file(file, 60);
         },
         "truncated: 60 bytes"},
        {"cut in half",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 2000);
             // The header is still whole here, so the loss must be noticed from the pages that are
             // gone.
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         },
         "truncated"},
        {"failing the integrity check",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 2000);
             // Cell pointers of the third page point past its end.
             std::string bytes = ReadBytes(file);
             // Pages are 4096 bytes and counted from one, so the third starts at 2 * 4096. A leaf
             // page has 8 bytes of header before its cell pointers; the 40 bytes cover 20 pointers
             // of two bytes, each now 65535. The file keeps its length, so it can't be taken for a
             // truncated one.
             bytes.replace(2 * 4096 + 8, 40, std::string(40, '\xff'));
             WriteBytes(file, bytes);
         },
         "integrity"},
        {"another program's database",
         [](auto&, auto& file) { RawSql(file, "PRAGMA application_id = 42; CREATE TABLE t (a);"); },
         "not a progress store"},
        {"no prefs table",
         [](auto&, auto& file) { RawSql(file, "CREATE TABLE scores (name TEXT, points INT);"); },
         "wrong table shape"},
        {"prefs table of another shape",
         [](auto&, auto& file) {
             // A sound SQLite database with a table of the right name, so the columns themselves
             // have to be checked.
             RawSql(
                 file,
                 "CREATE TABLE prefs (k TEXT PRIMARY KEY, v); INSERT INTO prefs VALUES ('a', 1);");
         },
         "wrong table shape"},
        {"a value of the wrong kind",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 3);
             // The entry is still marked as an int but now holds text. SQLite itself accepts this,
             // so the store has to compare type and value for each row.
             RawSql(file, "UPDATE prefs SET value = 'seven' WHERE key = 'key_number_1';");
         },
         "damaged entry \"key_number_1\""},
        {"written by a newer version",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 3);
             RawSql(file, "PRAGMA user_version = 7;");
         },
         "newer version"},
        {"cut to nothing", [](auto&, auto& file) { WriteBytes(file, ""); }, "empty (0 bytes)"},
        {"a format number below one",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 3);
             // Zero is what SQLite reports when no version was ever set, so it must not pass for
             // an early format.
             RawSql(file, "PRAGMA user_version = 0;");
         },
         "format 0"},
        {"a negative format number",
         [](auto& folder, auto& file) {
             MakeStoreWithKeys(folder, 3);
             RawSql(file, "PRAGMA user_version = -1;");
         },
         "format -1"},
        {"a folder in its place",
         [](auto&, auto& file) { std::filesystem::create_directory(file); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir / PrefsStore::kFileName;
        c.make(dir.path(), file);
        // One case puts a folder where the file belongs; it has no bytes to read, and the
        // comparisons below are skipped for it.
        const bool isFile = std::filesystem::is_regular_file(file);
        const std::string bytes = isFile ? ReadBytes(file) : "";

        // The second attempt must fail just as the first did. A first open that repaired, renamed
        // or replaced the file, or kept the folder locked, would change the answer.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto r = PrefsStore::Open(dir.path());
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error.kind, PrefsError::Kind::Damaged);
            EXPECT_NE(r.error.message().find(file.string()), std::string::npos)
                << r.error.message();
            EXPECT_NE(r.error.reason.find(c.reason), std::string::npos) << r.error.reason;
            EXPECT_NE(r.error.message().find("prefs reset"), std::string::npos);
        }
        if (isFile) {
            EXPECT_EQ(ReadBytes(file), bytes) << "the damaged file was changed";
        }
        // A refused open may not leave SQLite's side files next to the damaged database.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-wal"));
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-shm"));

        auto moved = PrefsStore::MoveAside(dir.path());
        ASSERT_TRUE(moved.ok()) << moved.error.message();
        // Separate from ok(), which is also true when there was nothing to move.
        ASSERT_TRUE(moved.moved);
        ASSERT_FALSE(moved.files.empty());
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the rest of the name varies.
        EXPECT_EQ(moved.files[0].filename().string().rfind("prefs.db.broken-", 0), 0u)
            << moved.files[0];
        if (isFile) {
            EXPECT_EQ(ReadBytes(moved.files[0]), bytes);
        }
        EXPECT_FALSE(std::filesystem::exists(file));

        // The usual name is free again, so an ordinary open creates an empty store there.
        auto fresh = OpenOk(dir.path());
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->size(), 0u);
    }
}

TEST(PrefsDamage, MovingAsideKeepsTheLogWithItsDatabaseAndNeverOverwritesABackup) {
    TempFolder dir;
    {
        auto s = OpenOk(dir.path());
        s->SetInt("in the main file", 1);
    }
    {
        // Leave a log behind: a store that never checkpoints on close.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
        // SQLite normally folds the log into the database and deletes it when the last connection
        // closes. With this switched off, the row inserted next stays in the log.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(db, "INSERT INTO prefs VALUES ('only in the log', 'int', 2)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    // Makes sure the setup worked; without a log the rest would prove nothing about moving one.
    ASSERT_GT(SizeOr0(dir / "prefs.db-wal"), 0u);
    auto r1 = PrefsStore::MoveAside(dir.path());
    ASSERT_TRUE(r1.moved);
    // At least the database and its log; further side files may be moved too.
    ASSERT_GE(r1.files.size(), 2u);
    // SQLite finds a log by adding "-wal" to the database's name. A log moved under any other name
    // would be ignored, and the commits in it would be lost.
    EXPECT_EQ(r1.files[1].string(), r1.files[0].string() + "-wal");
    EXPECT_EQ(storage_test::IntegrityOf(r1.files[0]), "ok");

    MakeStoreWithKeys(dir.path(), 1);
    auto r2 = PrefsStore::MoveAside(dir.path());
    ASSERT_TRUE(r2.moved);
    EXPECT_NE(r2.files[0], r1.files[0]) << "a reset within the same second kept both backups";
    EXPECT_TRUE(std::filesystem::exists(r1.files[0]));

    auto nothing = PrefsStore::MoveAside(dir.path());
    EXPECT_TRUE(nothing.ok());
    EXPECT_FALSE(nothing.moved);
}

// ---------------------------------------------------------------- one process per folder

TEST(PrefsLock, ASecondOpenOfTheFolderIsRefusedInTheSameProcess) {
    TempFolder dir;
    auto first = OpenOk(dir.path());
    // Both opens come from one process, so a lock that merely keeps other processes out would not
    // be enough.
    auto second = PrefsStore::Open(dir.path());
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error.kind, PrefsError::Kind::InUse);
    EXPECT_NE(second.error.message().find("pid " + std::to_string(::getpid())), std::string::npos)
        << second.error.message();
    first.reset();
    EXPECT_TRUE(PrefsStore::Open(dir.path()).ok()) << "the lock goes with the store";
}

TEST(PrefsLock, AnotherProcessHoldingTheFolderIsNamedAndResetIsRefused) {
    TempFolder dir;
    // This store is closed again before the helper starts, so the helper is the one holding the
    // folder.
    MakeStoreWithKeys(dir.path(), 1);
    storage_test::HelperProcess holder("hold", dir.path());
    ASSERT_TRUE(holder.started());
    std::string line;
    // Waits until the helper reports that it is ready. Opening earlier would race with it and
    // might win the folder.
    ASSERT_TRUE(holder.ReadLine(line));
    ASSERT_EQ(line, "ready");

    auto r = PrefsStore::Open(dir.path());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.kind, PrefsError::Kind::InUse);
    EXPECT_NE(
        r.error.message().find("another sniper process (pid " + std::to_string(holder.pid()) + ")"),
        std::string::npos)
        << r.error.message();
    // Renaming files under a running process would split its store, so a reset is refused in the
    // same way as an open, and the database stays where it is.
    auto reset = PrefsStore::MoveAside(dir.path());
    EXPECT_EQ(reset.error.kind, PrefsError::Kind::InUse);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));

    // End of input is the helper's signal to finish. Waiting for its exit makes sure the folder is
    // free before the next open.
    holder.CloseStdin();
    EXPECT_EQ(holder.Wait(), 0);
    auto after = PrefsStore::Open(dir.path());
    ASSERT_TRUE(after.ok()) << after.error.message();
    // The stored value is 0, so the default is -1 to tell a kept key from a lost one.
    EXPECT_EQ(after.store->GetInt("key_number_0", -1), 0);
}

TEST(PrefsLock, AKilledHolderReleasesTheFolder) {
    TempFolder dir;
    storage_test::HelperProcess holder("hold", dir.path());
    std::string line;
    ASSERT_TRUE(holder.ReadLine(line));
    holder.Kill();
    // A killed process gets no chance to tidy up, so the lock must end with the process itself.
    // Kill may return before the process is gone, hence the wait.
    holder.Wait();
    EXPECT_TRUE(PrefsStore::Open(dir.path()).ok());
}

// ---------------------------------------------------------------- writes

TEST(PrefsWrites, RewritingTheSameValueWritesNothing) {
    TempFolder dir;
    auto s = OpenOk(dir.path());
    s->SetInt("a", 1);
    // Empties the log, so that any later write shows as a size above zero. Comparing the size of a
    // log already in use would be less clear.
    s->Checkpoint();
    ASSERT_EQ(SizeOr0(dir / "prefs.db-wal"), 0u);
    for (int i = 0; i < 100; ++i)
        s->SetInt("a", 1);
    EXPECT_EQ(SizeOr0(dir / "prefs.db-wal"), 0u);
    s->SetFloat("a", 1.0f);  // same number, other type: a change
    EXPECT_GT(SizeOr0(dir / "prefs.db-wal"), 0u);
    EXPECT_EQ(s->TypeOf("a"), PrefType::Float);
}

TEST(PrefsWrites, EveryReturnedSetIsInTheFileWithoutACheckpoint) {
    TempFolder dir;
    auto s = OpenOk(dir.path());
    // Nothing checkpoints or closes the store after this set, so what the second connection finds
    // must come from the set itself.
    s->SetString("$%_Counter_CashPack01", "3");
    // A second reader sees the commit while the store is still open: it is in the file (log).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = '$%_Counter_CashPack01'",
                                 -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // The text belongs to the statement and is gone once it is finalized, so it is compared first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "3");
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(q);
    sqlite3_close(db);
}

}  // namespace
