/*
 * Checks that the stored vibration setting, the manager, the device's haptics switch and the two
 * settings buttons agree with one another. A fake haptics device is installed as a platform
 * service and records the pulses it lets through, so the tests can fire events on the manager and
 * look at what was felt. The preference is read when a world starts, which is why tests that need
 * a stored value write it before building one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "settings/VibrationManager.h"
#include "settings/VibrationSettings.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using testing_support::TestWorld;

namespace {

// The haptics library as the device has it: pulses only while its global switch is on.
struct FakeHaptics : engine::Haptics {
    bool active = true;
    std::vector<engine::HapticPattern> felt;
    void SetHapticsActive(bool a) override { active = a; }
    bool hapticsActive() const override { return active; }
    void PlayPulse(engine::HapticPattern p) override {
        if (active) felt.push_back(p);
    }
};

// The platform is handed the address of device, so TearDown uninstalls it before the fixture and
// its device are destroyed. The worlds are locals of the test bodies and are gone by then.
struct Haptics : ::testing::Test {
    FakeHaptics device;
    void SetUp() override {
        PlayerPrefs::UseFreshMemoryStore();
        engine::PlatformServices services;
        services.haptics = &device;
        engine::Platform::Install(services);
    }
    void TearDown() override { engine::Platform::Uninstall(); }
};

TEST_F(Haptics, FirstStartTurnsHapticsOnAndAShotPulsesOnce) {
    // Starts switched off, so that finding it on later proves the manager did it.
    device.active = false;
    TestWorld world;
    auto* manager = world.Add<VibrationManager>("VibrationManager");
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 1);
    EXPECT_TRUE(device.active);
    manager->VibrateOnFire();
    manager->VibrateOnEnemyKilled();
    manager->VibrateOnPlayerHurt();
    manager->VibrateOnExplotion();
    manager->VibrationOnClick(engine::HapticPattern::HeavyImpact);
    // Five events were sent but one pulse is expected, that of the shot; the other four, the click
    // with its HeavyImpact included, are not felt.
    EXPECT_EQ(device.felt, std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact});
}

TEST_F(Haptics, WithVibrationOffAShotIsNotFelt) {
    PlayerPrefs::SetInt("_$CanVibrate", 0);
    TestWorld world;
    auto* manager = world.Add<VibrationManager>("VibrationManager");
    world.Step();
    EXPECT_FALSE(manager->CanVibrate);
    EXPECT_FALSE(device.active);
    manager->VibrateOnFire();
    EXPECT_TRUE(device.felt.empty());
}

TEST_F(Haptics, OnlyTheFirstManagerIsTheInstance) {
    TestWorld world;
    auto* first = world.Add<VibrationManager>("First");
    world.Step();
    world.Add<VibrationManager>("Second");
    world.Step();
    EXPECT_EQ(VibrationManager::instance.get(), first);
}

// A settings screen with its two buttons over a manager, in a world of its own.
struct ButtonRig {
    TestWorld world;
    VibrationManager* manager = nullptr;
    engine::Button* on = nullptr;
    engine::Button* off = nullptr;
    VibrationSettings* settings = nullptr;

    explicit ButtonRig(bool hide) {
        manager = world.Add<VibrationManager>("VibrationManager");
        settings = world.Add<VibrationSettings>("Settings");
        on = world.Create("OnBtn")->AddComponent<engine::Button>();
        off = world.Create("OffBtn")->AddComponent<engine::Button>();
        settings->OnBtn = on;
        settings->OffBtn = off;
        settings->ShouldTurnOffObject = hide;
        // The first step comes after the buttons and the hide flag are set, so the screen starts
        // with them in place.
        world.Step();
    }
    // Pressable and shown, for the on and the off button.
    std::string State() const {
        // Two characters per button, the on button first: p if it can be pressed, s if it is
        // shown. So "-sps" means that on is visible but disabled, while off is visible and can be
        // pressed.
        std::string s;
        for (engine::Button* b : {on, off}) {
            s += b->interactable ? 'p' : '-';
            s += b->gameObject()->activeSelf() ? 's' : '-';
        }
        return s;
    }
};

TEST_F(Haptics, PressingOffDisablesItAndEnablesOn) {
    struct Case {
        bool hide;
        const char* whileOn;
        const char* afterOff;
    };
    // The button for the current state is disabled in both modes; with hide set it also
    // disappears, which turns "-sps" into "--ps".
    const Case cases[] = {{false, "-sps", "ps-s"}, {true, "--ps", "ps--"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hide ? "hiding" : "disabling");
        // SetUp runs once for the whole test, so the store and the recorded pulses have to be
        // reset here for the second case.
        PlayerPrefs::UseFreshMemoryStore();
        device.felt.clear();
        ButtonRig rig(c.hide);
        EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 1);
        EXPECT_EQ(rig.State(), c.whileOn);
        rig.off->Click();
        EXPECT_EQ(rig.State(), c.afterOff);
        EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 0);
        EXPECT_FALSE(rig.manager->CanVibrate);
        rig.manager->VibrateOnFire();
        EXPECT_TRUE(device.felt.empty());
        rig.on->Click();
        EXPECT_EQ(rig.State(), c.whileOn);
        EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 1);
        rig.manager->VibrateOnFire();
        // The shot fired while vibration was off left nothing behind, so exactly one pulse is on
        // record.
        EXPECT_EQ(device.felt.size(), 1u);
    }
}

TEST_F(Haptics, AScreenShowsTheStoredSetting) {
    // Written before the rig is built, so its first step must keep this 0 and not replace it with
    // the first-start value of 1.
    PlayerPrefs::SetInt("_$CanVibrate", 0);
    ButtonRig rig(true);
    EXPECT_FALSE(rig.settings->CanVibrate);
    EXPECT_EQ(rig.State(), "ps--");
}

}  // namespace
