/*
 * Follows item records through loading, upgrading and use. One test buys, equips and upgrades a
 * sniper in the shop, then starts a mission on the same store and fires it, so the saved purchase
 * has to survive into the damage dealt. Others load records with stored levels that are too high,
 * and feed malformed JSON to the catalogue to check that each error names its file, path and item.
 * The last one drives the showcase camera with touch input. PlayerPrefs is the link between shop
 * and mission, so the order of fresh and kept stores matters.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "common/ItemCatalogue.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/PointerEventData.h"
#include "game/ai/AiScriptBase.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "game/player/WeaponData.h"
#include "meta/CameraRotate.h"
#include "meta/WeaponRotate_blocker_script.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/meta/shop/ShopWorld.h"
#include "tests/support/game/MissionHarness.h"

using engine::PlayerPrefs;
using engine::Vector3;
using engine::content::ContentErrors;
using engine::content::JsonReader;
using shop_testing::kWeapons;
using shop_testing::ShopWorld;
using testing_support::LogCapture;
using testing_support::MissionHarness;

namespace {

TEST(ShopCarryOver, TheSniperBoughtEquippedAndUpgradedIsWhatTheNextMissionsShotUses) {
    // These live outside the block because the shop world is destroyed at its end, before the
    // mission that is compared with them starts.
    int upgradedHead = 0;
    int clip = 0;
    int body = 0;
    {
        // Exactly the Falcon's price: buying it leaves no gold, so its upgrade is the video's.
        ShopWorld w({.gold = 3000, .level = 6});
        w.Open(true);
        // The weapon screen opens on the pistols, so the sniper panel has to come up before its
        // items can be tapped.
        ASSERT_TRUE(w.Tap(kWeapons + "PanelButtons/SniperPanalButton"));
        ASSERT_TRUE(w.Tap(ShopWorld::ItemPath(ShopItemTypes::Sniper, 1)));
        ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnBuy"));
        ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnEquip"));
        ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnUpgradeFree"));
        // The free upgrade arrives a moment after its video, so time must pass before the record
        // is read.
        w.world->StepSeconds(1.0);
        WeaponDataScriptable* falcon = w.Button(ShopItemTypes::Sniper, 1)->weapon();
        ASSERT_EQ(falcon->WeaponName, "Falcon SR");
        ASSERT_EQ(falcon->WeaponLevelNumber, 1);
        upgradedHead = falcon->GetHeadShotDamage();
        // Guards the comparison further down: if the upgrade did not raise head shot damage, the
        // mission could use the base record and still pass.
        ASSERT_GT(upgradedHead, falcon->BaseInfo.HeadShotDamage);
        clip = falcon->WeaponClipSize;
        body = falcon->WeaponDamage;
    }
    // A new launch: the mission's records are read afresh, the store is kept.
    GameContent::Install(nullptr);
    // With keepStore the harness starts on the preferences the shop wrote; a fresh store would
    // hold neither the purchase nor the upgrade.
    MissionHarness m({.keepStore = true});
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    ASSERT_TRUE(c.SniperInUseData);
    EXPECT_EQ(c.SniperInUseData->myInfo->WeaponName, "Falcon SR");
    EXPECT_EQ(c.SniperInUseData->HeadShotDamage(), upgradedHead);
    EXPECT_EQ(c.SniperInUseData->WeaponClipSize(), clip);
    EXPECT_EQ(c.SniperInUseData->WeaponDamage(), body);

    // A real trigger pull with the rifle at a sturdy soldier's head, far from the level.
    const Vector3 origin(600.0f, 40.0f, 600.0f);
    // The soldier stands 15 units ahead and 1.5 below the camera. With the aim point 1.64 above
    // its position, the shot rises only 0.14 over that distance and is almost level.
    engine::GameObject* go = engine::Object::Instantiate(
        prefabs::Enemy(), origin + Vector3(0, -1.5f, 15), engine::Quaternion::identity);
    auto* ai = go->GetComponent<AiScriptBase>();
    // 5000 health is far more than one shot takes, so the soldier survives and the exact loss can
    // be read.
    ai->SetVarientToUse(0, 0, 5000.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30.0f, false);
    FiringManager* fm = FiringManager::instance.get();
    // Without spread the bullet follows the camera's direction, which makes the hit on the head
    // repeatable.
    fm->inaccuracy = 0.0f;
    engine::Transform* cam = fm->PlayerCamera->transform();
    cam->SetPosition(origin);
    const Vector3 head = ai->transform()->position() + Vector3(0, 1.64f, 0);
    cam->SetRotation(engine::Quaternion::LookRotation(head - origin));
    // The controller and the firing manager each hold their own ActiveWeapon, so both are set
    // before the shot to keep them in agreement.
    c.ActiveWeapon = WeaponType::Sniper;
    fm->ActiveWeapon = WeaponType::Sniper;
    c.FireWeapon();
    // The exact difference proves three things at once: one hit, counted as a head shot, at the
    // upgraded damage.
    EXPECT_FLOAT_EQ(ai->CurrentHealth, 5000.0f - static_cast<float>(upgradedHead));
}

TEST(ShopRecords, AStoredLevelBeyondTheStepsShippedIsClampedAndNothingElseLost) {
    PlayerPrefs::UseFreshMemoryStore();
    WeaponDataScriptable w;
    w.WeaponName = "Test Gun";
    // The last number is the head shot damage: 50 for the base, then 60, 70, 80, 90 and 100 for
    // steps 1 to 5. Each level thus has its own value, and 100 can only come from step 5.
    w.BaseInfo = WeaponInfoData{10, 10, 10, 0, 50};
    for (int i = 1; i <= 5; ++i)
        w.UpgradeValues.push_back(WeaponInfoData{10 + i, 10, 10, 100 * i, 50 + 10 * i});
    PlayerPrefs::SetInt("#weaponData_Test Gun", 9);
    PlayerPrefs::SetInt("Gold_", 1234);
    CharacterDataScriptable c;
    c.CharacterName = "Agent";
    c.UpgradeValues.resize(5);
    // Level n reads UpgradeValues[n - 1], so level 5 is the last entry. The other four keep their
    // defaults, and 77 identifies it.
    c.UpgradeValues.back().Health = 77;
    PlayerPrefs::SetInt("#CharacterData_Agent", 6);

    // Created before loading, since the warnings come out of LoadData.
    LogCapture log;
    w.LoadData();
    c.LoadData();
    EXPECT_EQ(w.WeaponLevelNumber, 5);
    // A clamped level counts as fully upgraded, so no sixth step is offered.
    EXPECT_FALSE(w.IsUpgradeable());
    EXPECT_EQ(w.GetHeadShotDamage(), 100) << "the last step shipped";
    EXPECT_EQ(c.CharacterLevelNumber, 5);
    EXPECT_EQ(c.GetCharacterBaseValue().Health, 77);
    EXPECT_TRUE(log.Contains("\"Test Gun\": stored upgrade level 9 is beyond the 5 steps shipped",
                             engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"Agent\": stored upgrade level 6", engine::LogLevel::Warning));
    // The clamp applies to the level in memory; loading must not write 5 over the stored 9.
    EXPECT_EQ(PlayerPrefs::GetInt("#weaponData_Test Gun"), 9) << "kept for a build with more";
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), 1234);
    // At the last step this call has to leave the level at 5, as there is no entry after it to
    // read.
    w.SetNextUpgrade();
    EXPECT_EQ(w.WeaponLevelNumber, 5);
    // Compares counts before and after instead of expecting a fixed number, so the test does not
    // depend on how many warnings the first loads gave.
    const int warnings = log.Count(engine::LogLevel::Warning);
    w.LoadData();  // the shop reloads a record on every view
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings) << "said once";
}

TEST(ShopContent, BrokenPricesUnlockLevelsAndUpgradeListsNameFileAndItem) {
    // A complete, valid weapon used as a control. It has the same fields as the broken ones below,
    // so their errors come from the changed value and not from the shape of the record.
    const char* okWeapon = R"({"name": "Gun", "type": "Pistol", "clipSize": 6, "damage": 40,
        "levelUnlockAfter": 1,
        "base": {"damage": 1, "range": 2, "accuracy": 3, "price": 0, "headShotDamage": 90},
        "upgrades": [{"damage": 2, "range": 2, "accuracy": 3, "price": 10, "headShotDamage": 95}]})";
    // The file name also chooses which reader runs. File and path must match exactly, while the
    // reason may be just a part of the reported text.
    struct Case {
        const char* file;
        const char* json;
        const char* path;
        const char* reason;
    };
    // Each weapon record breaks one rule. The first two character records break several, for
    // instance a price of -7 together with an unlock level of -3 and no upgrades, so the test
    // looks for its expected error among all those collected.
    const Case cases[] = {
        {"weapons.json", R"({"weapons": [{"name": "Bad Gun", "type": "Pistol", "clipSize": 6,
            "damage": 40, "levelUnlockAfter": 1,
            "base": {"damage": 1, "range": 2, "accuracy": 3, "price": -5, "headShotDamage": 9},
            "upgrades": [{"damage": 2, "range": 2, "accuracy": 3, "price": 1, "headShotDamage": 9}]}]})",
         "$.weapons[0].base.price", "\"Bad Gun\": a price cannot be negative (-5)"},
        {"weapons.json", R"({"weapons": [{"name": "Bad Gun", "type": "Sniper", "clipSize": 6,
            "damage": 40, "levelUnlockAfter": 1,
            "base": {"damage": 1, "range": 2, "accuracy": 3, "price": 5, "headShotDamage": 9},
            "upgrades": [{"damage": 2, "range": 2, "accuracy": 3, "price": -1, "headShotDamage": 9}]}]})",
         "$.weapons[0].upgrades[0].price", "\"Bad Gun\": a price cannot be negative"},
        {"weapons.json", R"({"weapons": [{"name": "Bad Gun", "type": "Pistol", "clipSize": 6,
            "damage": 40, "levelUnlockAfter": -1,
            "base": {"damage": 1, "range": 2, "accuracy": 3, "price": 5, "headShotDamage": 9},
            "upgrades": [{"damage": 2, "range": 2, "accuracy": 3, "price": 1, "headShotDamage": 9}]}]})",
         "$.weapons[0].levelUnlockAfter", "\"Bad Gun\": an unlock level cannot be below 0 (-1)"},
        {"weapons.json", R"({"weapons": [{"name": "Bad Gun", "type": "Pistol", "clipSize": 6,
            "damage": 40, "levelUnlockAfter": 2,
            "base": {"damage": 1, "range": 2, "accuracy": 3, "price": 5, "headShotDamage": 9},
            "upgrades": []}]})",
         "$.weapons[0].upgrades", "\"Bad Gun\" has no upgrade steps"},
        {"characters.json", R"({"characters": [{"name": "Bad Agent", "levelUnlockAfter": -3,
            "base": {"health": 1, "hiding": 2, "reload": 3, "price": -7}, "upgrades": []}]})",
         "$.characters[0].base.price", "\"Bad Agent\": a price cannot be negative (-7)"},
        {"characters.json", R"({"characters": [{"name": "Bad Agent", "levelUnlockAfter": -3,
            "base": {"health": 1, "hiding": 2, "reload": 3, "price": 7}, "upgrades": []}]})",
         "$.characters[0].levelUnlockAfter", "\"Bad Agent\": an unlock level cannot be below 0"},
        {"characters.json", R"({"characters": [{"name": "Bad Agent", "levelUnlockAfter": 3,
            "base": {"health": 1, "hiding": 2, "reload": 3, "price": 7}, "upgrades": []}]})",
         "$.characters[0].upgrades", "\"Bad Agent\" has no upgrade steps"},
    };
    {
        ItemCatalogue cat;
        ContentErrors e;
        const nlohmann::json json =
            nlohmann::json::parse(std::string(R"({"weapons": [)") + okWeapon + "]}");
        cat.ReadWeapons(JsonReader(json, e, "weapons.json"));
        EXPECT_TRUE(e.ok()) << e.ToString();
    }
    for (const Case& c : cases) {
        // A new catalogue and error list for each case, so that an error from an earlier record
        // cannot satisfy a later one.
        ItemCatalogue cat;
        ContentErrors e;
        const nlohmann::json json = nlohmann::json::parse(c.json);
        const JsonReader r(json, e, c.file);
        if (std::string(c.file) == "weapons.json")
            cat.ReadWeapons(r);
        else
            cat.ReadCharacters(r);
        bool found = false;
        for (const auto& err : e.all())
            found = found || (err.file == c.file && err.path == c.path &&
                              err.reason.find(c.reason) != std::string::npos);
        EXPECT_TRUE(found) << "expected " << c.file << ": " << c.path << ": " << c.reason
                           << "\n got:\n"
                           << e.ToString();
    }
}

TEST(ShopShowcase, AFingerOnTheSpinAreaTurnsTheCameraAndWithoutOneItDriftsRound) {
    testing_support::TestWorld world;
    engine::GameObject* pivot = world.Create("Pivot");
    engine::GameObject* camera = world.Create("Camera");
    // The position is set before the component is added, because that pose is the one
    // ResetGunShowCamera must return to at the end. It also puts the camera 3 units from the
    // pivot.
    camera->transform()->SetPosition(Vector3(0, 0, -3));
    auto* cam = camera->AddComponent<CameraRotate>();  // records its pose when created
    cam->vehicleRoot = pivot->transform();
    auto* area = world.Add<WeaponRotate_blocker_script>("SpinArea");
    area->ConnectedCameraScript = cam;
    // The idle drift approaches its speed gradually, so a few seconds pass before x is compared
    // with simplerotate * 0.02.
    world.StepSeconds(3.0);
    EXPECT_NEAR(cam->x, cam->simplerotate * 0.02f, 0.01f) << "idle drift";

    engine::PointerEventData press;
    area->OnPointerDown(press);
    EXPECT_TRUE(cam->canrotate);
    // The touch gets a frame of its own before it moves, so the first movement is measured from a
    // known position.
    engine::Input::TouchDown(1, engine::Vector2(100, 100));
    world.Step();
    // Moves the finger 10 pixels per frame, from 100 to 1000 over 90 frames. That is well over the
    // cap of 2, and the steady push gives x time to settle near cameraRotateSpeed * 2.
    for (int i = 1; i <= 90; ++i) {
        engine::Input::TouchMove(1, engine::Vector2(100.0f + 10.0f * static_cast<float>(i), 100));
        world.Step();
    }
    EXPECT_NEAR(cam->x, cam->cameraRotateSpeed * 2.0f, 0.2f) << "the push is capped at 2";
    engine::Input::TouchUp(1, engine::Vector2(1000, 100));
    area->OnPointerUp(press);
    EXPECT_FALSE(cam->canrotate);
    world.Step();
    // Turning may change the direction to the pivot but not the distance, which is still the 3
    // units from the setup.
    EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), pivot->transform()->position()),
                3.0f, 0.01f)
        << "it orbits the pivot";
    cam->ResetGunShowCamera();
    // Exact equality is right here: the recorded position is put back, not reached by turning the
    // other way.
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, -3));
}

}  // namespace
