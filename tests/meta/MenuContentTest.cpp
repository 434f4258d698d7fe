/*
 * Tests that broken menu content is caught in two places with the same message: by the content
 * check, and by the real load of the menu scene. Each case copies the shipped content to a
 * temporary folder, makes one text edit there and points the content root at the copy. It then
 * runs the checks, builds the menu, and looks for the expected file, path and reason in the errors
 * and in the log. The copy puts the shipped content back when the case ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentFiles.h"
#include "scenes/ContentValidation.h"
#include "tests/meta/MainMenuWorld.h"
#include "tests/support/TempFolder.h"

namespace {

// A copy of the shipped content the test may break, used as the content folder while alive.
class ContentCopy {
public:
    // The copy is finished before the root is switched, so nothing can load from a half-filled
    // folder.
    ContentCopy() {
        std::filesystem::copy(SNIPER_CONTENT_SOURCE, folder_.path() / "content",
                              std::filesystem::copy_options::recursive);
        engine::content::SetContentRootOverride(root());
    }
    // The override is cleared before Load, or the broken copy would be read again. The folder is a
    // member, so it is deleted after this body has run.
    ~ContentCopy() {
        engine::content::SetContentRootOverride(std::nullopt);
        engine::content::ContentErrors errors;
        GameContent::Load(errors);  // leave the shipped content installed for later tests
    }
    std::filesystem::path root() const { return folder_.path() / "content"; }
    // Changes the first match only, which is why the expected errors name the first place that
    // uses a name, such as BtnToShop or Point0. If the text is not found, the test fails and the
    // file stays as it was.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(root() / file);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(root() / file) << text;
    }

private:
    testing_support::TempFolder folder_{"sniper-menu"};
};

// What the menu's builder needs and does not find fails the scene's load, and the content
// check names the same file, path and reason before the game ever meets it.
TEST(MenuContent, WhatTheMenuLacksFailsItsLoadNamingFileAndPath) {
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    };
    // Each expected error is the start or a part of the message. The dots case raises the table to
    // 4 videos while the layout keeps 3 dots; the progress line loses its last two values and is
    // left with 8.
    const Case cases[] = {
        {"a tab's unlock text", "ui/main_menu.json", "\"name\": \"LevelUnlockText\"",
         "\"name\": \"UnlockText\"",
         "ui/main_menu.json: Footer/FooterBase/BtnToShop/LockedBase/LevelUnlockText: "},
        {"a map point's number", "ui/main_menu.json", "\"name\": \"LevelNumberText\"",
         "\"name\": \"Number\"",
         "ui/main_menu.json: MissionScreen/MissionMap/Point0/Locked/LevelNumberText: "},
        {"a pack's counter", "ui/main_menu.json", "\"name\": \"Counter\"", "\"name\": \"Count\"",
         "ui/main_menu.json: ShopScreen/CashShopRewarded/CashPack01/Counter: "},
        {"pack table and dots disagree", "menu/main_menu.json", "\"CashPack04\": { \"videos\": 3 }",
         "\"CashPack04\": { \"videos\": 4 }",
         "ui/main_menu.json: ShopScreen/CashShopRewarded/CashPack04/Dots: has 3 dots; CashPack04 "
         "needs 4 videos"},
        {"a pack without videos", "menu/main_menu.json", "\"CashPack02\": { \"videos\": 2 }",
         "\"CashPack02\": { }", "menu/main_menu.json: $.rewards.packs.CashPack02.videos: "},
        {"a misspelt tab", "menu/main_menu.json", "\"Bounty\": 6", "\"Bounti\": 6",
         "menu/main_menu.json: $.footer.unlockAfterLevel.Bounti: unknown field"},
        {"a progress line too short", "menu/main_menu.json", ", 0.889, 1.0]", "]",
         "menu/main_menu.json: $.missionMap.progressLine: has 8 fill values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared first so that it is destroyed last: the menu is torn down before the shipped
        // content comes back.
        ContentCopy copy;
        copy.Replace(c.file, c.from, c.to);
        engine::content::ContentErrors errors;
        scenes::CheckGameContent(errors);
        // The first check has to pass, which shows that these mistakes come to light only when the
        // scenes are built.
        ASSERT_TRUE(errors.ok()) << errors.ToString();
        scenes::CheckSceneBuilds(errors);
        EXPECT_NE(errors.ToString().find(c.error), std::string::npos) << errors.ToString();

        // The capture must exist before the menu, because the scene loads and logs its error
        // inside MainMenuWorld's constructor.
        testing_support::LogCapture log;
        menu_test::MainMenuWorld menu;
        EXPECT_TRUE(log.Contains(c.error, engine::LogLevel::Error));
        // These are read while the menu is alive, since its destructor resets the application's
        // state.
        EXPECT_TRUE(engine::Application::quitRequested());
        EXPECT_EQ(engine::Application::exitCode(), scenes::kSceneLoadFailedExitCode);
    }
}

}  // namespace
