/*
 * Turns Ogg Vorbis files into 16-bit samples held in memory. DecodeRegisteredClips walks the
 * registered clips and hands each undecoded file to DecodeOggVorbis, which returns either samples
 * or null with a reason. The samples are then attached to the shared clip, while a failure is
 * logged and counted without stopping the rest.
 */
#include "engine/audio/AudioDecoder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Debug.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

AudioPcmPtr DecodeOggVorbis(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "is empty";
        return nullptr;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &rate, &decoded);
    if (frames <= 0 || decoded == nullptr) {
        // The decoder allocates this buffer with malloc, so each exit from here on must free it;
        // freeing null does nothing.
        std::free(decoded);
        error = "is not an Ogg Vorbis stream";
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate < 8000 || rate > 192000) {
        std::free(decoded);
        error = "has " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz; mono or stereo at 8 to 192 kHz is playable";
        return nullptr;
    }
    auto pcm = std::make_shared<AudioPcm>();
    pcm->sampleRate = rate;
    pcm->channels = channels;
    // Frames count samples per channel: 1000 stereo frames copy 2000 interleaved shorts.
    pcm->samples.assign(decoded, decoded + static_cast<size_t>(frames) * channels);
    std::free(decoded);
    return pcm;
}

int DecodeRegisteredClips(const std::filesystem::path& contentRoot) {
    int failed = 0;
    for (const AudioClipPtr& clip : AudioClip::RegisteredClips()) {
        // Clips that failed still have no samples, so a later call tries them again, while decoded
        // ones are skipped.
        if (clip->file.empty() || clip->pcm() != nullptr) continue;
        std::string error;
        AudioPcmPtr pcm = DecodeOggVorbis(contentRoot / clip->file, error);
        if (!pcm) {
            Debug::LogWarning("[Audio] ", clip->file, ": ", error, "; clip \"", clip->name,
                              "\" stays silent");
            ++failed;
            continue;
        }
        clip->SetPcm(std::move(pcm));
    }
    return failed;
}

}  // namespace engine
