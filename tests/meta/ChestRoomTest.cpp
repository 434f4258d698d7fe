#include <gtest/gtest.h>

#include <string>

#include "common/GameDataHandler.h"
#include "common/ItemCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/ChestAndKeyButton.h"
#include "meta/ChestAndKeyManager.h"
#include "meta/MenuManager.h"
#include "tests/meta/MainMenuWorld.h"

using engine::PlayerPrefs;
using menu_test::MainMenuWorld;

namespace {

constexpr const char* kRoom = "ChestAndKeyCanvas/ChestAndKey/ChestAndKeyPopup/";

// The main menu opened on saved progress holding `keys` keys, the last one from level 5.
struct Room {
    explicit Room(int keys, bool fresh = true, int lastKeyLevel = 5,
                  MainMenuWorld::Rewarded rewarded = MainMenuWorld::Rewarded::Watched) {
        if (fresh) PlayerPrefs::UseFreshMemoryStore();
        PlayerPrefs::SetInt(ChestAndKeyManager::KeyNumber, keys);
        PlayerPrefs::SetInt(ChestAndKeyManager::LevelNumber, lastKeyLevel);
        MainMenuWorld::Options o = MainMenuWorld::With(6, true, 0, false, true);
        o.chestAndKey = true;
        o.rewarded = rewarded;
        menu = std::make_unique<MainMenuWorld>(o);
        m = ChestAndKeyManager::instance.get();
    }

    static std::string Path(const std::string& below) { return kRoom + below; }
    bool Shown(const std::string& below) const {
        engine::GameObject* go = menu->ui()->FindWidget(Path(below));
        return go != nullptr && go->activeInHierarchy();
    }
    ChestAndKeyButton* Chest(int i) const {
        return m->ChestAndKeyButtonList[static_cast<size_t>(i)].get();
    }
    // A tap on chest `i`, then long enough for the key to reach it and the prize to fly.
    void Open(int i) {
        ASSERT_TRUE(menu->ui()->Click(Path("PrefabSpawnPos/Chest" + std::to_string(i))))
            << "chest " << i;
        Settle();
    }
    void Settle() { menu->world->StepSeconds(2.5); }
    void Tap(const std::string& below) {
        ASSERT_TRUE(menu->ui()->Click(Path(below))) << below;
        Settle();
    }
    const ChestAndKeyScriptable& Table() const { return *m->ToUseChestAndKeyRewards; }
    int Paid(ChestAndKeyType type) const {
        GameDataHandler* s = menu->store;
        return type == ChestAndKeyType::Gold       ? s->GetGoldValue()
               : type == ChestAndKeyType::Gold_Pro ? s->GetGoldProValue()
                                                   : s->GetHealthKitValue();
    }
    int Keys() const { return PlayerPrefs::GetInt(ChestAndKeyManager::KeyNumber, 0); }

    std::unique_ptr<MainMenuWorld> menu;
    ChestAndKeyManager* m = nullptr;
};

// The key bar belongs to the mission screen: the footer hides it on other screens, Play hides
// it for the mission, and before the first key ever it never shows.
TEST(ChestRoom, FewerThanThreeKeysKeepTheRoomClosedAndTheKeyBarFollowsTheMissionScreen) {
    Room room(2);
    EXPECT_FALSE(room.m->ChestActive);
    EXPECT_FALSE(room.Shown(""));
    engine::GameObject* bar = room.m->KeyInGameShowBase.get();
    EXPECT_TRUE(bar->activeInHierarchy());
    EXPECT_TRUE(room.m->KeysInGamePlay[1]->activeSelf());
    EXPECT_FALSE(room.m->KeysInGamePlay[2]->activeSelf());

    ASSERT_TRUE(room.menu->Tap("Footer/FooterBase/BtnToShop"));
    EXPECT_FALSE(bar->activeInHierarchy());
    ASSERT_TRUE(room.menu->Tap("Footer/FooterBase/BtnToMission"));
    EXPECT_TRUE(bar->activeInHierarchy());
    ASSERT_TRUE(room.menu->Tap("MissionScreen/BtnPlay"));
    EXPECT_FALSE(bar->activeInHierarchy());
}

TEST(ChestRoom, BeforeTheFirstKeyTheMenuShowsNoKeyBar) {
    Room never(0, true, 0);
    EXPECT_FALSE(never.m->KeyInGameShowBase->activeInHierarchy());
    ASSERT_TRUE(never.menu->Tap("Footer/FooterBase/BtnToShop"));
    ASSERT_TRUE(never.menu->Tap("Footer/FooterBase/BtnToMission"));
    EXPECT_FALSE(never.m->KeyInGameShowBase->activeInHierarchy());
}

// The whole room with the shipped steps: three keys, then extra keys from videos until all
// nine are open. The table is picked at random, so prizes are checked against the one in use.
TEST(ChestRoom, PaysItsTableInOrderWhicheverChestIsPickedAndStepsTheMultiplierOncePerEmptySupply) {
    Room room(3);
    ChestAndKeyManager* m = room.m;
    ASSERT_TRUE(m->ChestActive);
    ASSERT_EQ(m->ChestAndKeyButtonList.size(), 9u);
    EXPECT_TRUE(room.Shown("PrefabSpawnPos/Chest8"));
    EXPECT_FALSE(room.Shown("BtnNext"));
    const ChestAndKeyScriptable& table = room.Table();

    // Entries 0, 1, 2 come out in order although the chests are picked out of order.
    const int picks[3] = {7, 2, 5};
    for (int n = 0; n < 3; ++n) {
        const ChestAndKeyType type = table.GetIndexType(n);
        const int before = room.Paid(type);
        room.Open(picks[n]);
        ChestAndKeyButton* chest = room.Chest(picks[n]);
        EXPECT_EQ(chest->Index, n);
        EXPECT_TRUE(chest->IsOpened);
        EXPECT_EQ(chest->AmmountText->text, std::to_string(table.GetIndexAmmount(n)));
        EXPECT_EQ(room.Paid(type) - before, table.GetIndexAmmount(n)) << "entry " << n;
    }
    EXPECT_EQ(room.Keys(), 0);

    // Out of keys: the video offer, the way out, and the first multiplier step on every badge.
    EXPECT_TRUE(room.Shown("BtnClaimExtraKeys"));
    EXPECT_TRUE(room.Shown("BtnNext"));
    EXPECT_FALSE(room.Shown("BtnNext_OnChestEmpty"));
    EXPECT_EQ(m->MultiplierValue, m->MultiplierValues[1]);
    const std::string badge = "<size=10>x</size>" + std::to_string(m->MultiplierValues[1]);
    EXPECT_EQ(room.Chest(0)->MultiValueText->text, badge);
    EXPECT_TRUE(room.Chest(0)->MultiValueBase->activeSelf());
    EXPECT_FALSE(room.Chest(7)->MultiValueBase->activeSelf()) << "opened chests have no badge";

    // A chest tapped without a key stays shut and pays nothing.
    const int gold = room.menu->store->GetGoldValue();
    room.Chest(0)->myButton->Click();
    room.Settle();
    EXPECT_EQ(room.Chest(0)->Index, -1);
    EXPECT_EQ(room.menu->store->GetGoldValue(), gold);

    // Extra keys, step by step, until the room is empty.
    const int rest[6] = {0, 1, 3, 4, 6, 8};  // the chests not yet picked
    int opened = 3;
    int expectedStep = 1;
    while (opened < 9) {
        ASSERT_TRUE(room.Shown("BtnClaimExtraKeys")) << "after " << opened << " chests";
        EXPECT_EQ(m->RewardValueIndex, expectedStep);
        const int multiplier = m->MultiplierValue;
        room.Tap("BtnClaimExtraKeys");
        EXPECT_EQ(room.menu->ads->RewardedShown().back(),
                  "Chest And Key : x" + std::to_string(multiplier));
        EXPECT_EQ(room.Keys(), m->KeysToAddOnReward[static_cast<size_t>(expectedStep)]);
        EXPECT_FALSE(room.Shown("BtnNext"));
        EXPECT_FALSE(room.Shown("BtnClaimExtraKeys"));
        while (room.Keys() > 0 && opened < 9) {
            const int before = room.Paid(table.GetIndexType(opened));
            room.Open(rest[opened - 3]);
            if (opened < 8) {
                EXPECT_EQ(room.Paid(table.GetIndexType(opened)) - before,
                          table.GetIndexAmmount(opened) * multiplier)
                    << "entry " << opened << " at x" << multiplier;
            }
            ++opened;
        }
        ++expectedStep;
    }
    ASSERT_EQ(m->ToUseChestAndKeyRewardIndex, 9);
}

TEST(ChestRoom, TheNinthChestGivesTheBestItemAndLeavesOnlyTheEmptyRoomButton) {
    Room room(3);
    ChestAndKeyManager* m = room.m;
    // Straight to the last chest: eight already opened in this room.
    for (int i = 0; i < 8; ++i) {
        room.Chest(i)->Index = i;
        room.Chest(i)->ButtonClicked();
    }
    m->ToUseChestAndKeyRewardIndex = 8;
    const ChestAndKeyScriptable& table = room.Table();
    const std::string category =
        ItemCatalogue::kCategoryNames[static_cast<int>(table.BestItemType)];
    room.Open(8);
    ChestAndKeyButton* last = room.Chest(8);
    EXPECT_EQ(last->TypeIs, ChestAndKeyType::BestItem);
    EXPECT_EQ(last->AmmountText->text, "NICE");
    EXPECT_EQ(room.menu->store->GetItemDataOf(category, table.BestItemIndex), 1) << "unlocked";
    EXPECT_EQ(room.menu->store->GetSelectedItemDataOf(category), table.BestItemIndex);
    EXPECT_TRUE(room.Shown("BtnNext_OnChestEmpty"));
    EXPECT_FALSE(room.Shown("BtnNext"));
    EXPECT_FALSE(room.Shown("BtnClaimExtraKeys"));
    EXPECT_EQ(room.Keys(), 2) << "keys left over stay with the player";

    // The way out reloads the menu; the keys left stay and the room does not reopen with two.
    engine::Ref<MenuManager> oldMenu = MenuManager::instance;
    room.Tap("BtnNext_OnChestEmpty");
    EXPECT_EQ(oldMenu, nullptr) << "the menu scene was loaded again";
    EXPECT_NE(MenuManager::instance, nullptr);
    EXPECT_FALSE(m->ChestActive);
    EXPECT_FALSE(room.Shown(""));
    EXPECT_EQ(room.Keys(), 2);
}

TEST(ChestRoom, APrizeIsPaidOnceWhenTheChestIsTappedTwiceInOneFrame) {
    Room room(3);
    const ChestAndKeyScriptable& table = room.Table();
    const int before0 = room.Paid(table.GetIndexType(0));
    engine::Button* button = room.Chest(4)->myButton.get();
    button->Click();
    button->Click();
    room.Settle();
    EXPECT_EQ(room.Keys(), 2);
    EXPECT_EQ(room.Paid(table.GetIndexType(0)) - before0, table.GetIndexAmmount(0));
    EXPECT_EQ(room.m->ToUseChestAndKeyRewardIndex, 1);
    // The next chest still gets the next entry.
    room.Open(0);
    EXPECT_EQ(room.Chest(0)->Index, 1);
}

TEST(ChestRoom, TheLastKeysSpentTogetherRaiseTheMultiplierOnce) {
    Room room(3);
    // All three taps land before any key reaches its chest, so three fly-outs end with no key.
    for (int i = 0; i < 3; ++i)
        room.Chest(i)->myButton->Click();
    room.Settle();
    EXPECT_EQ(room.m->ToUseChestAndKeyRewardIndex, 3);
    EXPECT_EQ(room.m->RewardValueIndex, 1);
    EXPECT_EQ(room.m->MultiplierValue, room.m->MultiplierValues[1]);
}

TEST(ChestRoom, ARoomLeftWithChestsShutIsBuiltAfreshNextTime) {
    {
        Room room(3);
        for (int i = 0; i < 3; ++i)
            room.Open(i);
        room.Tap("BtnNext");
        EXPECT_FALSE(room.m->ChestActive);
        EXPECT_FALSE(room.Shown(""));
        EXPECT_EQ(room.Keys(), 0);
    }
    // Three new keys from missions, and the next visit of the menu.
    Room again(3, false);
    EXPECT_TRUE(again.m->ChestActive);
    EXPECT_EQ(again.m->ToUseChestAndKeyRewardIndex, 0);
    EXPECT_EQ(again.m->MultiplierValue, 1);
    EXPECT_EQ(again.m->RewardValueIndex, 0);
    ASSERT_EQ(again.m->ChestAndKeyButtonList.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(again.Chest(i)->IsOpened) << i;
}

TEST(ChestRoom, AVideoClosedEarlyGivesNoExtraKeys) {
    Room room(3, true, 5, MainMenuWorld::Rewarded::ClosedEarly);
    for (int i = 0; i < 3; ++i)
        room.Open(i);
    room.Tap("BtnClaimExtraKeys");
    EXPECT_EQ(room.Keys(), 0) << "a video closed early gives no keys";
    EXPECT_TRUE(room.Shown("BtnClaimExtraKeys"));
}

// A damaged key count reads as the nearest count the game can hold; nothing else changes.
TEST(ChestKeysStore, AStoredKeyCountOutOfRangeReadsAsTheNearestSoundCount) {
    struct Case {
        int stored;
        int read;
    };
    for (const Case c : {Case{-4, 0}, Case{50, ChestAndKeyManager::kMaxKeys}, Case{2, 2}}) {
        testing_support::LogCapture log;
        Room room(c.stored);
        EXPECT_EQ(room.m->CurrnetNumberOfKeys, c.read) << c.stored;
        EXPECT_EQ(log.Contains("stored key count", engine::LogLevel::Warning), c.read != c.stored)
            << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt(ChestAndKeyManager::KeyNumber, 0), c.stored)
            << "the damaged value is read round, not overwritten";
        EXPECT_EQ(PlayerPrefs::GetInt(ChestAndKeyManager::LevelNumber, 0), 5);
        EXPECT_EQ(room.menu->store->GetGoldValue(), 500);
    }
}

}  // namespace
