#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "frontend/BotSkill.h"
#include "frontend/EngagementChores.h"
#include "frontend/LookGain.h"
#include "frontend/SkillDice.h"

namespace engine {
class Camera;
}  // namespace engine

namespace frontend {

// One mission as the player saw it, from the tap on Play to the menu again.
struct MissionLine {
    int level = 0;      // the mission number the menu showed
    std::string style;  // "normal", "hard", "vip", "boss", "boss-hard": what the HUD showed
    bool won = false;
    int shots = 0;          // releases of the fire control with the weapon up
    int hits = 0;           // shots followed by a damage pop-up or a kill on the counter
    int accuracy = 0;       // percent: the win screen's figure, else hits over shots
    int earnings = 0;       // the win screen's total earning (0 for a loss)
    double simSeconds = 0;  // unscaled game time the mission took
    // What the health bar and the med kit count on the HUD showed.
    int healthLeft = 0;   // percent: the win screen's health figure (0 for a loss)
    int damageTaken = 0;  // percent of full health the bar lost, over every med kit's refill
    int medKitsUsed = 0;  // drops of the HUD's med kit count
    int losses = 0;       // times the lose screen came up (a revive plays on after one)
};

// Plays the game the way a person would, by what is on the screen.
//
// What it may read (and nothing else; tests/frontend checks its includes):
//   - the UI tree through engine::UiAutomation: which widgets are shown and interactable, their
//     texts, and the screen positions of the HUD's agent markers and hit pop-ups;
//   - the camera's picture: the main camera's transform and projection, and the renderers it
//     draws (shape and bounds), with occlusion decided by a ray from the camera against what
//     is drawn, as pixels would show it;
//   - what a player hears or feels: the audio play log and haptic pulses (unused so far);
//   - the platform's system dialogs that are open, with their buttons;
//   - the simulated clock, as a player's own sense of time.
// What it may do: taps and holds on widgets (UiAutomation), the touch kit's look axes
// ("Mouse X", "Mouse Y"), given as a device gives them (whole pixels of a swipe on the look
// pad, times the pad's sensitivity), and pressing a system dialog's button. It never reads game
// state (agents, health, controller flags) and never sets anything but those controls.
//
// It plays with the rifle, switching from the pistol a mission starts with. Targets are the
// agents the HUD marks; the head drawn just under an on-screen marker is where to aim, and a
// marker at the screen's edge is where to turn. The first shot takes a long hold to raise the
// weapon; while the view stays zoomed in the weapon is still up and a tap fires, once the last
// shot's outcome showed and the clip's count is not 0. Aiming learns the look controls
// as a player does: it watches how far the view turns for a given push of the axes and pushes
// accordingly, so it needs no sensitivity value. A kill is known from the HUD's counter, a hit
// from a damage pop-up.
//
// Screens it answers, first what is free, then what a video pays for (tried once; when no
// video plays it takes the plain way), then the plain way: the hard-target popup, the reward
// box, the boss's extra gold, the win screen's claim, the lose screen's revive and skip, and
// any open system dialog (its first button). Stuck at a point with nothing it can reach for
// a minute and a half, or sooner when the one target left stands still where the view cannot
// turn, it starts the mission again from the pause screen.
class HeadlessBot {
public:
    using Reporter = std::function<void(const std::string&)>;
    using MissionReporter = std::function<void(const MissionLine&)>;
    explicit HeadlessBot(Reporter report) : report_(std::move(report)) {}

    // How well it plays; `seed` seeds the skill's own dice. Without a call: `expert`.
    void SetSkill(const BotSkill& skill, uint64_t seed) {
        skill_ = skill;
        dice_ = SkillDice(seed);
    }

    // Called with each mission once the player is back at the menu with it paid.
    void OnMission(MissionReporter onMission) { onMission_ = std::move(onMission); }
    // Where system dialogs show (a desktop platform in simulated runs); null: none are looked at.
    // Presses a button of an open system dialog, if one shows; returns whether it did.
    void SetDialogs(std::function<bool()> pressOpenDialog) {
        pressDialog_ = std::move(pressOpenDialog);
    }

    // Call once after every frame.
    void Act();

    int missionsWon() const { return won_; }
    int missionsLost() const { return lost_; }
    // Missions played to the menu again: their end screens were left and their rewards are
    // credited.
    int missionsFinished() const { return won_ + lost_; }
    // Missions whose end screen was left with Next and whose scene is gone again: their
    // rewards are credited. A run is over only once every mission it played got here.
    int missionsCompleted() const { return won_ + lost_; }
    int shotsFired() const { return shots_; }

private:
    enum class Phase { Menu, Playing };

    void ActInMenu();
    // The chest room, when it is open over the menu: true while the bot is busy there.
    bool ActInChestRoom();
    void ActInMission();
    bool ActOnScreens();
    void Fight();
    void ReadCues();
    void FinishMission();
    void ReleaseFire(bool fire);
    // Turns the view towards `direction` (world); returns the larger angle still to go, degrees.
    // `offset` (yaw, pitch, degrees) is where the hand ends up off the target.
    float AimAlong(engine::Camera* camera, engine::Vector3 direction,
                   engine::Vector2 offset = engine::Vector2());
    // The skill's aim error for the current hold, shrinking with the time the crosshair rests.
    engine::Vector2 AimOffset(double now);
    void ReadHealth();
    void StopLooking();
    // `path` is one of the bot's path constants (their addresses key a cache).
    engine::GameObject* Widget(const char* path);
    bool Shown(const char* path);
    std::string TextOf(const char* path);

    Reporter report_;
    MissionReporter onMission_;
    std::function<bool()> pressDialog_;
    engine::Ref<engine::GameObject> missionUi_;
    struct Head {
        engine::Vector3 centre;  // world
        engine::Vector3 screen;  // pixels, z the distance along the view
        float radius;
    };
    std::vector<Head> heads_;  // kept between frames so a frame allocates nothing
    std::vector<engine::Ref<engine::Renderer>> headShapes_;
    int headScan_ = 0;
    // A few dozen paths, looked up many times a frame, in a fixed table probed from the path's
    // address (no division, no allocation). Past three quarters full, a new path is looked up
    // afresh every time.
    struct CachedWidget {
        const char* path;
        engine::Ref<engine::GameObject> object;
    };
    static constexpr size_t kWidgetSlots = 256;
    std::array<CachedWidget, kWidgetSlots> widgets_{};
    size_t widgetCount_ = 0;

    Phase phase_ = Phase::Menu;
    double extraKeysAskedAt_ = -1;  // when the bot last asked for extra keys; -1: not this offer
    EngagementChores chores_;       // daily rewards and achievements, on each look at the menu
    MissionLine line_;
    double missionStart_ = 0;
    int menuLevel_ = 0;
    bool sawHard_ = false, sawBoss_ = false, sawVip_ = false;
    bool ended_ = false;
    bool endWon_ = false;
    int endFrames_ = 0;
    int earningsHeld_ = 0;  // looks at the win screen's total without a change
    int winLooks_ = 0;
    int menuLooks_ = 0;
    std::unordered_set<std::string> triedRewarded_;

    int won_ = 0;
    int lost_ = 0;
    int shots_ = 0;
    int cooldown_ = 0;

    // Fire control.
    bool holding_ = false;
    int pointer_ = -1;
    int holdFrames_ = 0;
    bool stillRaised_ = false;  // the hold began with the weapon still up from the last shot
    float wideFov_ = 0;         // the camera's field of view with the weapon down, degrees
    float aimError_ = 1e9f;

    // What the last shot was at, and the cues that tell how it went.
    // Agents are told apart by their markers' instance ids, as a player keeps an eye on one.
    int target_ = 0;
    int lastShotAt_ = 0;
    int framesSinceShot_ = 1 << 20;
    bool shotAnswered_ = true;
    std::string killText_;
    int popupsShown_ = 0;
    std::unordered_map<int, double> dead_;        // marker → when it was taken for down
    std::unordered_map<int, double> outOfReach_;  // marker → when the view could not reach it
    // The last target found out of reach, where it was (direction from the view) and since when
    // it has stood there; parkedSince_ -1: none since the last kill.
    int parkedAt_ = 0;
    engine::Vector3 parkedDirection_;
    double parkedSince_ = -1;
    double parkedLast_ = -1;  // when it was last found there
    double idleSince_ = -1;   // since when the bot stood at a point with no kill; -1: not so
    bool givingUp_ = false;   // the pause screen is opened to start the mission again
    std::unordered_map<int, int> missesAt_;

    // The look controls as learned: degrees the view turns for one count of the device (a
    // pixel of a swipe on the look pad). The first guess is wide of the mark on purpose, as a
    // player's is; a few turns put it right.
    LookGain yawGain_{0.5f};
    LookGain pitchGain_{-0.5f};
    int stuckFrames_ = 0;  // frames the axes were pushed and the view did not turn
    // The largest move of the hand in one frame, counts (120 pixels: a fast swipe).
    static constexpr float kMostCounts = 120.0f;
    engine::Vector2 lastCounts_;  // the counts given last frame, yaw and pitch
    engine::Vector2 carry_;       // what rounding to whole counts left of the hand's move
    engine::Vector2 lastView_;    // yaw and pitch of the view after the last frame, degrees
    bool haveView_ = false;

    // The skill's limits and what they keep track of.
    BotSkill skill_;
    SkillDice dice_;
    std::unordered_map<int, double> actFrom_;  // marker → when the bot acts on it, once seen
    double restSince_ = -1;                    // the crosshair has rested on the target since
    engine::Vector2 restError_;                // the aim error drawn as it came to rest
    engine::Vector2 tremor_;
    double upSince_ = -1;  // the scope has been up since, this hold
    bool flinchRolled_ = false;
    int flinchFrames_ = 0;  // frames until a jerked shot goes off
    engine::Vector2 flinch_;
    double popupSince_ = -1;
    // The HUD's health bar and med kit count as last seen.
    float lastHealth_ = -1;
    int lastMedKits_ = -1;
    double hurtAt_ = -1e9;  // when the bar last dropped
    float damage_ = 0;      // percent of full health lost this mission
};

}  // namespace frontend
