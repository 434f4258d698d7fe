#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "settings/QualityPreference.h"
#include "settings/QualitySettings.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using Level = QualityPreference::Level;

namespace {

// The settings row with its two buttons, in a world of its own.
struct QualityRow {
    testing_support::TestWorld world;
    QualitySettings* row = nullptr;
    engine::Button* high = nullptr;  // reads "LOW", turns the quality up
    engine::Button* low = nullptr;   // reads "HIGH", turns it down

    QualityRow() {
        row = world.Add<QualitySettings>("QualityRow");
        high = world.Create("QualityHighBtn")->AddComponent<engine::Button>();
        low = world.Create("QualityLowBtn")->AddComponent<engine::Button>();
        row->HighBtn = high;
        row->LowBtn = low;
        world.Step();
    }
    // Which button shows: "high" when the one that turns the quality up, "low" for the other.
    std::string Shown() const {
        const bool h = high->gameObject()->activeSelf(), l = low->gameObject()->activeSelf();
        return h && !l ? "high" : l && !h ? "low" : "both or none";
    }
};

TEST(QualitySetting, TheChoiceMadeInTheRowSurvivesARelaunch) {
    testing_support::TempFolder dir("quality");
    {
        auto opened = engine::PrefsStore::Open(dir.path());
        ASSERT_TRUE(opened.ok()) << opened.error.message();
        PlayerPrefs::Install(opened.store.get());
        QualityRow rig;
        // A first launch has made no choice: the full picture.
        EXPECT_EQ(QualityPreference::Load(), Level::High);
        EXPECT_EQ(rig.Shown(), "low");
        const uint32_t before = QualityPreference::changes();
        rig.low->Click();
        EXPECT_EQ(QualityPreference::changes(), before + 1);
        EXPECT_EQ(rig.Shown(), "high");
        PlayerPrefs::Install(nullptr);
    }
    auto reopened = engine::PrefsStore::Open(dir.path());
    ASSERT_TRUE(reopened.ok()) << reopened.error.message();
    PlayerPrefs::Install(reopened.store.get());
    EXPECT_EQ(QualityPreference::Load(), Level::Low);
    {
        QualityRow rig;
        EXPECT_EQ(rig.Shown(), "high");
        rig.high->Click();
        EXPECT_EQ(rig.Shown(), "low");
    }
    EXPECT_EQ(PlayerPrefs::GetInt(QualityPreference::kKey, -1), 1);
    PlayerPrefs::Install(nullptr);
}

// A value this build did not write (an older or newer build, a hand-edited store) gives the
// nearest level with a warning that names it, and stays stored until the player chooses.
TEST(QualitySetting, ABadStoredValueGivesTheNearestLevelWithAWarning) {
    struct Case {
        const char* what;
        std::function<void()> store;
        Level expected;
        const char* named;  // in the warning; null when there must be none
    };
    const char* const key = QualityPreference::kKey;
    const Case cases[] = {
        {"nothing stored", [] {}, Level::High, nullptr},
        {"low", [key] { PlayerPrefs::SetInt(key, 0); }, Level::Low, nullptr},
        {"a level above high", [key] { PlayerPrefs::SetInt(key, 3); }, Level::High, "3"},
        {"a negative level", [key] { PlayerPrefs::SetInt(key, -2); }, Level::Low, "-2"},
        {"a fraction nearer low", [key] { PlayerPrefs::SetFloat(key, 0.25f); }, Level::Low, "0.25"},
        {"a fraction nearer high", [key] { PlayerPrefs::SetFloat(key, 0.75f); }, Level::High,
         "0.75"},
        {"the word low", [key] { PlayerPrefs::SetString(key, "low"); }, Level::Low, "\"low\""},
        {"another word", [key] { PlayerPrefs::SetString(key, "ultra"); }, Level::High, "\"ultra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::UseFreshMemoryStore();
        c.store();
        testing_support::LogCapture log;
        EXPECT_EQ(QualityPreference::Load(), c.expected);
        if (c.named != nullptr) {
            EXPECT_TRUE(log.Contains(std::string("stored picture quality ") + c.named,
                                     engine::LogLevel::Warning));
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        }
        // The row shows the level in use and can still be pressed.
        QualityRow rig;
        EXPECT_EQ(rig.Shown(), c.expected == Level::High ? "low" : "high");
    }
    PlayerPrefs::SetInt(key, 7);
    QualityRow rig;
    rig.low->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0);
}

}  // namespace
