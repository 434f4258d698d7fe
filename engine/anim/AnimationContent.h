#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"

namespace engine {

// The authored animation assets, relative to the content folder.
inline constexpr const char* kAnimationContentPath = "anim/animation.json";

// An animation file holds state machines and legacy clips:
//
//   {"controllers": [{"name": "Soldier",
//                     "parameters": [{"name": "speed", "type": "float", "default": 0}, ...],
//                     "bones": {"Spine": "Hips/Spine", "RightHand": "hand.R"},
//                     "layers": [{"name": "Base Layer", "weight": 1, "ikPass": true,
//                                 "defaultState": "Idle",
//                                 "states": [{"name": "Run", "length": 0.8, "loop": true,
//                                             "speed": 1, "speedParameter": "runSpeed",
//                                             "events": [{"time": 0.5, "function": "FootStep",
//                                                         "int": 0, "float": 0, "string": ""}]}],
//                                 "transitions": [{"from": "Idle" | "Any State", "to": "Run",
//                                                  "conditions": [{"parameter": "speed",
//                                                                  "mode": "greater",
//                                                                  "threshold": 0.1}],
//                                                  "exitTime": 0.9, "duration": 0.1,
//                                                  "offset": 0, "canTransitionToSelf": false}]}]}],
//    "clips": [{"name": "Pulse", "length": 0.5, "wrapMode": "loop",
//               "curves": [{"path": "", "property": "localScale",
//                           "keys": [{"time": 0, "value": [1, 1, 1]}, ...]}]}]}
//
// Both lists are optional. "parameters" present (even empty) declares the controller's
// parameters. Condition modes: if, ifNot, greater, less, equals, notEqual (default if). A
// transition with an exit time waits for it; "hasExitTime" may say so explicitly. Durations are
// seconds; event and exit times are normalised. Wrap modes: default, once, loop, pingPong,
// clampForever.
struct AnimationContent {
    std::vector<AnimatorControllerPtr> controllers;
    std::vector<AnimationClipPtr> clips;
};

// Reads and validates a parsed file; every problem is recorded with `file` and its JSON path.
AnimationContent ReadAnimationContent(const nlohmann::json& document, const std::string& file,
                                      content::ContentErrors& errors);

// Reads a file, validates it and registers its controllers and clips by name. Nothing is
// registered from a file with errors. `displayName` names the file in errors.
bool LoadAnimationContent(const std::filesystem::path& file, content::ContentErrors& errors,
                          const std::string& displayName = "");

}  // namespace engine
