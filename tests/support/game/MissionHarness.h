#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

class AiScriptBase;
class ControllerManager;
class GameDataHandler;
class GameManager;
class MissionDataManager;
namespace NorvaneMediation {
class CustomAdsScript;
}

namespace testing_support {

// Plays one mission of the fixture map (tests/fixtures/maps/fixture.json) through the real
// scene builders: the store and the mission manager as the splash scene makes them, then the
// map scene, which loads the session scene on top. The game's own content (items, animation,
// audio, interface) is loaded from content/.
class MissionHarness {
public:
    struct Options {
        int mission = 0;  // index in the fixture map
        MissionStyleType style = MissionStyleType::Normal;
        int level = 1;  // current level in the store
        int medKits = 3;
        uint32_t seed = 7;
        bool keepStore = false;  // play on the progress left by an earlier world (a later run)
        // The persistent chest-and-key feature, as the splash makes it, switched on or off.
        bool chestAndKey = false;
        bool chestAndKeyOn = true;
        // The facade with the simulated ad networks behind the real services, started before
        // the mission as the splash starts them; `rewarded` says what the player does with
        // every video.
        bool ads = false;
        SimulatedAds::Rewarded rewarded = SimulatedAds::Rewarded::Watched;
    };
    explicit MissionHarness(Options options);
    MissionHarness() : MissionHarness(Options{}) {}
    ~MissionHarness();

    TestWorld& world() { return *world_; }
    // With `ads` only.
    SimulatedAds& ads() { return *ads_; }
    NorvaneMediation::CustomAdsScript* facade() const { return facade_; }
    GameManager& game() const;
    ControllerManager& player() const;
    GameDataHandler& store() const;

    // Steps until play has been released (the player walks to the first point).
    bool StartPlay(int maxFrames = 2000);
    // Steps until the player has settled at a point and may shoot.
    bool StepUntilReady(int maxFrames = 3000);

    std::vector<AiScriptBase*> Agents(AiType type) const;
    // A hit that kills outright, as a shot's damage intake would apply it.
    void Kill(AiScriptBase* agent, bool headShot = false);
    // The shown text of a widget of the mission interface (path below MissionUi).
    std::string Text(const std::string& path) const;
    bool Visible(const std::string& path) const;

    static std::string FixturePath(const std::string& relative);

private:
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<SimulatedAds> ads_;
    NorvaneMediation::CustomAdsScript* facade_ = nullptr;
};

}  // namespace testing_support
