#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// What the bot may look at: the interface tree, the camera and what it draws, a ray against
// the drawn world, the clock, the touch kit. Game, menu and services headers would let it read
// game state a player cannot see.
const std::set<std::string> kAllowed = {
    "frontend/HeadlessBot.h",
    "frontend/BotSkill.h",
    "frontend/SkillDice.h",
    "frontend/EngagementChores.h",
    "frontend/LookGain.h",
    "engine/automation/UiAutomation.h",
    "engine/core/GameObject.h",
    "engine/core/Ref.h",
    "engine/ui/Text.h",
    "engine/ui/Image.h",
    "engine/core/Time.h",
    "engine/core/Transform.h",
    "engine/input/Input.h",
    "engine/input/TouchPad.h",
    "engine/math/Mathf.h",
    "engine/math/Vector2.h",
    "engine/math/Vector3.h",
    "engine/physics/Physics.h",
    "engine/physics/RaycastHit.h",
    "engine/render/Camera.h",
    "engine/render/MeshRenderer.h",
    "engine/render/RenderSystem.h",
    "engine/render/Renderer.h",
    "engine/ui/RectTransform.h",
    "engine/audio/AudioSystem.h",
    "engine/platform/Haptics.h",
    "engine/platform/SystemUi.h",
};

std::vector<std::string> ProjectIncludes(const std::string& file) {
    std::ifstream in(std::string(SNIPER_SOURCE_DIR) + "/" + file);
    EXPECT_TRUE(in.good()) << "cannot read " << file;
    // (No std::regex: GCC 12 warns inside it under the sanitizer presets.)
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#') continue;
        if (line.find("include", hash) == std::string::npos) continue;
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

TEST(BotReads, OnlyWhatAPlayerSeesAndTheControlsAPlayerUses) {
    for (const char* file : {"frontend/HeadlessBot.h", "frontend/HeadlessBot.cpp",
                             "frontend/EngagementChores.cpp", "frontend/BotSkill.cpp"}) {
        const std::vector<std::string> includes = ProjectIncludes(file);
        EXPECT_FALSE(includes.empty()) << file;
        for (const std::string& inc : includes)
            EXPECT_TRUE(kAllowed.count(inc))
                << file << " includes " << inc << ", which is not among the bot's allowed reads";
    }
}

}  // namespace
