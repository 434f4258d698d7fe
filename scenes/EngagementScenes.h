#pragma once

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace scenes {

class SceneLayout;

// The two engagement groups (achievements, daily rewards): bridge, manager and panel on one
// canvas each, built once at start-up and kept across scenes. Out: their root objects, which
// the starter switches by the remote flags (the kept ones when they were built before).
void BuildEngagementGroups(engine::GameObject*& achievements, engine::GameObject*& dailyRewards);

// The main menu's two buttons, and the header counters the reward icons fly to.
void BuildEngagementMenuButtons(engine::GameObject* menuRoot, engine::Text* cash,
                                engine::Text* goldPro, engine::Text* medKits);

}  // namespace scenes
