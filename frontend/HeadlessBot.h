#pragma once

#include <functional>
#include <string>

namespace frontend {

// Plays the game the way a person would, through the real interface: it presses menu buttons
// with taps at their centres, turns the view with the touch kit's look axes and fires by
// pressing and releasing the on-screen fire control. It reads the scene only to decide where
// to look, as a player reads the screen.
class HeadlessBot {
public:
    using Reporter = std::function<void(const std::string&)>;
    explicit HeadlessBot(Reporter report) : report_(std::move(report)) {}

    // Call once after every frame.
    void Act();

    int missionsWon() const { return won_; }
    int missionsLost() const { return lost_; }
    int missionsFinished() const { return won_ + lost_; }
    // Missions whose end screen was left with Next and whose scene is gone again: their
    // rewards are credited. A run is over only once every mission it played got here.
    int missionsCompleted() const { return completed_; }
    int shotsFired() const { return shots_; }

private:
    void ActInMenu();
    void ActInMission();
    void Aim();
    void ReleaseFire(bool fire);

    Reporter report_;
    int won_ = 0;
    int lost_ = 0;
    int completed_ = 0;
    int shots_ = 0;
    bool holding_ = false;
    int pointer_ = -1;
    int holdFrames_ = 0;
    int endFrames_ = 0;
    bool endCounted_ = false;
    bool missionAnnounced_ = false;
    float aimError_ = 1e9f;
    int cooldown_ = 0;
};

}  // namespace frontend
