#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/storage/PrefsStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

using engine::PrefsStore;
using storage_test::HelperProcess;
using storage_test::TempFolder;

namespace {

// A game process killed (SIGKILL) at an arbitrary moment of a stream of sets: every set that had
// returned, and so had been reported through the pipe, is in the reopened store.
TEST(PrefsCrash, AKilledWriterLosesNoSetThatHadReturned) {
    const int killAfter[] = {1, 150, 1200, 4000, 6000};
    for (int target : killAfter) {
        SCOPED_TRACE("killed after " + std::to_string(target) + " reports");
        TempFolder dir;
        int lastKey = -1, lastCounter = -1, folds = 0;
        {
            HelperProcess writer("write", dir.path());
            ASSERT_TRUE(writer.started());
            std::string line;
            int reports = 0;
            bool killed = false;
            while (writer.ReadLine(line)) {
                ASSERT_TRUE(line.size() > 2 && (line[0] == 'k' || line[0] == 'c' || line[0] == 'b'))
                    << line;
                const int i = std::stoi(line.substr(2));
                if (line[0] == 'b')
                    folds = i;
                else
                    (line[0] == 'k' ? lastKey : lastCounter) = i;
                // Kill while the writer runs on; the lines already in the pipe are still read.
                if (++reports == target && !killed) {
                    writer.Kill();
                    killed = true;
                }
            }
            EXPECT_EQ(writer.Wait(), 128 + SIGKILL);
        }
        ASSERT_GE(lastKey, 0);
        // The longest stream outlives a few folds of the log by the store's thread, so kills
        // during and between them are covered too.
        if (target >= 4000) {
            EXPECT_GT(folds, 0);
        }

        EXPECT_EQ(storage_test::IntegrityOf(dir / PrefsStore::kFileName), "ok");
        auto reopened = PrefsStore::Open(dir.path());
        ASSERT_TRUE(reopened.ok()) << reopened.error.message();
        const PrefsStore& s = *reopened.store;
        for (int i = 0; i <= lastKey; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 3) {
                case 0:
                    ASSERT_EQ(s.GetInt("int " + n, -1), i) << n;
                    break;
                case 1:
                    ASSERT_EQ(s.GetFloat("float " + n, -1.0f), static_cast<float>(i) * 0.5f) << n;
                    break;
                case 2:
                    ASSERT_EQ(s.GetString("'); DROP TABLE prefs; -- " + n), "value " + n) << n;
                    break;
            }
        }
        // The rewritten counter holds the last reported value, or the one after it when the
        // kill fell between a commit and its report.
        const int counter = s.GetInt("$%_Counter_CashPack01", -1);
        EXPECT_GE(counter, lastCounter);
        EXPECT_LE(counter, lastCounter + 1);
    }
}

}  // namespace
