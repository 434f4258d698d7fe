#pragma once

#include <functional>
#include <set>
#include <string>

namespace frontend {

// What a player does with the daily rewards and achievements on a look at the main menu,
// reading and tapping only the interface as HeadlessBot does: open the daily panel while its
// button shows, take the free reward, climb the ladder while videos play (one try per step and
// visit: a video that does not come means no more steps this time), close it; open the
// achievements while the badge shows, collect each ready one (the doubled way first, the plain
// way when the video does not pay), close them.
class EngagementChores {
public:
    using Reporter = std::function<void(const std::string&)>;

    // Acts once; whether it did something (the caller then waits a few frames).
    bool Act(const Reporter& report);
    // A new look at the menu (after a mission): everything may be tried again.
    void NewVisit();

private:
    bool ActOnDaily(const Reporter& report);
    bool ActOnAchievements(const Reporter& report);
    // Whether the menu's buttons may still be getting ready (the first half second of a visit).
    bool Settling();

    bool dailyDone_ = false;
    bool achievementsDone_ = false;
    bool ladderGivenUp_ = false;
    // A claim waiting for its video's reward: the widget that shows once it paid (daily) or
    // the card that goes (achievements), and until when to wait, in unscaled seconds.
    std::string waitingFor_;
    double waitUntil_ = -1;
    std::set<std::string> triedDoubled_;
    double settleUntil_ = -1;
};

}  // namespace frontend
