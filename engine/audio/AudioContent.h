#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentError.h"

namespace engine {

// The authored audio assets, relative to the content folder.
inline constexpr const char* kAudioClipTablePath = "audio/clips.json";
inline constexpr const char* kAudioMixersPath = "audio/mixers.json";

// The clip table maps clip names to lengths in seconds, or to an object with the length and
// the sound file:
//
//   {"Shot_Pistol": 0.6, "Music_Menu": {"length": 94.5, "file": "audio/music_menu.ogg"}}
//
// Lengths must be > 0; a file path must stay inside the content folder.
std::vector<AudioClipPtr> ReadAudioClipTable(const nlohmann::json& document,
                                             const std::string& file,
                                             content::ContentErrors& errors);

// Mixers: groups in order, each under an earlier one (Master is implicit), faders in dB within
// [-80, 20], and parameters exposed as the faders of groups:
//
//   {"mixers": [{"name": "Main",
//                "groups": [{"name": "Music", "parent": "Master", "volume": 0},
//                           {"name": "Sound"}],
//                "exposed": {"MusicVolume": "Music", "SfxVolume": "Sound"}}]}
std::vector<AudioMixerPtr> ReadAudioMixers(const nlohmann::json& document, const std::string& file,
                                           content::ContentErrors& errors);

// Read, validate and register by name. Nothing is registered from a file with errors, and every
// error names the file (displayName, default the path) and the JSON path.
bool LoadAudioClipTable(const std::filesystem::path& file, content::ContentErrors& errors,
                        const std::string& displayName = "");
bool LoadAudioMixers(const std::filesystem::path& file, content::ContentErrors& errors,
                     const std::string& displayName = "");

}  // namespace engine
