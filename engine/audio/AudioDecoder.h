#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Decodes an Ogg Vorbis file to 16-bit samples. Null, with the reason in `error`, for a file
// that cannot be read or is not a Vorbis stream of one or two channels.
AudioPcmPtr DecodeOggVorbis(const std::filesystem::path& file, std::string& error);

// Decodes every registered clip that names a file under `contentRoot` and has no samples yet;
// returns how many failed, each reported once through Debug with the file and the reason.
int DecodeRegisteredClips(const std::filesystem::path& contentRoot);

}  // namespace engine
