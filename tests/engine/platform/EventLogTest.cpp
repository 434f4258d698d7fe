/*
 * Writes events through EventLog into a temporary folder, then reads the file back and compares
 * what arrived with what was sent. Most reads go through EventLog::ReadFile, which returns the
 * lines that parse and puts the others into the caller's ContentErrors; one test reads raw text
 * because key order matters there. A log belongs to the unique_ptr from OpenLog and is closed with
 * it, which the test of successive runs relies on. The current log is state shared by the process,
 * so the test that installs one also removes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/EventLog.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using engine::EventLog;
using platform_test::TempFolder;

namespace {

// A failed open marks the test as failed but does not stop it, and the null pointer is still
// returned. Callers use the result without checking it.
std::unique_ptr<EventLog> OpenLog(const std::filesystem::path& file) {
    std::string error;
    auto log = EventLog::Open(file, error);
    EXPECT_TRUE(log) << error;
    return log;
}

// Simulated SDKs call back from their own threads while the main thread moves the clock.
TEST(EventLogThreads, LinesFromManyThreadsAreAllThereWholeAndInOrderPerThread) {
    TempFolder dir;
    auto log = OpenLog(dir / "events.jsonl");
    constexpr int kThreads = 8;
    constexpr int kLines = 2000;
    // Holds the writers back until all eight exist. Without it the first threads could be done
    // before the last ones start, and the writes would hardly overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // captured by reference and must outlive the threads, which the joins below ensure.
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            // Payload lengths run from 0 to 299 and start again, so i = 301 writes one character.
            // The byte 0xff is never valid in UTF-8, yet such a line must still be written and
            // parse again.
            for (int i = 0; i < kLines; ++i)
                log->Write("sdk" + std::to_string(t), "analytics_event",
                           {{"seq", i},
                            {"payload", std::string(static_cast<size_t>(i % 300), 'x')},
                            {"raw", std::string("bad \xff utf-8")}});
        });
    }
    go = true;
    for (int frame = 1; frame <= 5000; ++frame)
        log->SetClock(frame / 60.0, frame);
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(log->linesWritten(), static_cast<uint64_t>(kThreads * kLines));

    engine::content::ContentErrors errors;
    const auto lines = EventLog::ReadFile(log->file(), errors);
    EXPECT_TRUE(errors.ok()) << errors.ToString();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // Holds the next seq expected from each thread. Lines of different threads may mix freely; a
    // lost, doubled or swapped line within one thread breaks its count.
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        ASSERT_TRUE(l["t"].is_number() && l["frame"].is_number_integer()) << l.dump();
        // Skips the three letters of "sdk", so "sdk5" gives thread 5.
        const int t = std::stoi(l["source"].get<std::string>().substr(3));
        ASSERT_EQ(l["seq"], next[static_cast<size_t>(t)]++) << "thread " << t;
        ASSERT_EQ(l["payload"].get<std::string>().size(),
                  static_cast<size_t>(l["seq"].get<int>() % 300));
        ASSERT_TRUE(l["raw"].is_string());
    }
}

TEST(EventLogLines, FixedKeysComeFirstAndCannotBeOverwritten) {
    TempFolder dir;
    auto log = OpenLog(dir / "events.jsonl");
    log->SetClock(12.5, 750);
    // Two of these fields clash with fixed keys. They come out renamed, as _event and _t, and the
    // caller's fields stand in key order rather than in the order given here.
    log->Write("platform", "url_opened",
               {{"url", "https://example.com"}, {"event", "spoof"}, {"t", 0}});
    log->Write("consent", "sent");
    std::ifstream in(log->file());
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(
        first,
        R"({"t":12.5,"frame":750,"source":"platform","event":"url_opened","_event":"spoof","_t":0,"url":"https://example.com"})");
    EXPECT_EQ(second, R"({"t":12.5,"frame":750,"source":"consent","event":"sent"})");
}

TEST(EventLogFiles, ARunStartsAFreshLogAndKeepsThePreviousOne) {
    TempFolder dir;
    // The log is a temporary that is destroyed at the end of the statement, so the first run is
    // closed before the second opens the same path.
    OpenLog(dir / "events.jsonl")->Write("platform", "first_run");
    OpenLog(dir / "events.jsonl")->Write("platform", "second_run");
    engine::content::ContentErrors errors;
    auto now = EventLog::ReadFile(dir / "events.jsonl", errors);
    auto before = EventLog::ReadFile(dir / "events.previous.jsonl", errors);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]["event"], "second_run");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]["event"], "first_run");

    std::string error;
    EXPECT_FALSE(EventLog::Open(dir / "no-such-folder" / "events.jsonl", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);

    // The second line breaks off inside a key, like a write cut short. The whole line before it
    // must still be returned, with the error naming the torn one.
    std::ofstream(dir / "torn.jsonl") << "{\"t\":1}\n{\"t\":2,\"fr\n";
    engine::content::ContentErrors torn;
    EXPECT_EQ(EventLog::ReadFile(dir / "torn.jsonl", torn).size(), 1u);
    ASSERT_EQ(torn.size(), 1u);
    EXPECT_EQ(torn.all()[0].path, "line 2");
}

// A long run grew its log by about 6 KB a mission without end; it now keeps the latest events in
// two files of bounded size, every line whole.
TEST(EventLogFiles, ALongRunKeepsItsLogBoundedAndTheLatestEventsWhole) {
    TempFolder dir;
    auto log = OpenLog(dir / "events.jsonl");
    // A line here takes more than 50 bytes, so 2000 of them exceed 100 KB against a limit of 4096
    // bytes, and the log has to rotate many times.
    log->SetRotateBytes(4096);
    for (int i = 0; i < 2000; ++i)
        log->Write("sdk", "tick", {{"n", i}});
    engine::content::ContentErrors errors;
    const auto now = EventLog::ReadFile(dir / "events.jsonl", errors);
    const auto older = EventLog::ReadFile(dir / "events.rotated.jsonl", errors);
    EXPECT_TRUE(errors.ok()) << errors.ToString();
    EXPECT_LE(std::filesystem::file_size(dir / "events.jsonl"), 4096u);
    EXPECT_LE(std::filesystem::file_size(dir / "events.rotated.jsonl"), 4096u);
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(now.back()["n"], 1999);
    EXPECT_EQ(older.back()["n"].get<int>() + 1, now.front()["n"].get<int>())
        << "nothing is lost between the two files";
    // The count covers lines that rotation has since dropped, so it can't be checked against the
    // two files.
    EXPECT_EQ(log->linesWritten(), 2000u);
}

TEST(EventLogFiles, TheCurrentLogDiscardsUntilOneIsInstalled) {
    TempFolder dir;
    EventLog::current().Write("sdk", "ignored");
    auto log = OpenLog(dir / "events.jsonl");
    EventLog::Install(log.get());
    EventLog::current().Write("sdk", "kept");
    // Install gets a bare pointer while the unique_ptr stays the owner, so the log is uninstalled
    // before it is destroyed.
    EventLog::Install(nullptr);
    EventLog::current().Write("sdk", "ignored again");
    EXPECT_EQ(log->linesWritten(), 1u);
}

}  // namespace
