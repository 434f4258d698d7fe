#include "frontend/window/WindowSound.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentFiles.h"
#include "engine/platform/DesktopPlatform.h"
#include "frontend/window/SdlAudioOutput.h"

namespace frontend {

WindowSound::WindowSound(engine::DesktopPlatform* platform) : platform_(platform) {
    std::string error;
    output_ = SdlAudioOutput::Open(error);
    if (output_) {
        // Decoded once, before the first frame, so no frame waits on a decoder later.
        const int broken = engine::DecodeRegisteredClips(engine::content::ContentRoot());
        if (broken > 0)
            std::fprintf(stderr, "sniper: %d sound file%s could not be decoded and stay silent\n",
                         broken, broken == 1 ? "" : "s");
        engine::AudioSystem::SetOutput(output_.get());
    } else {
        std::fprintf(stderr, "sniper: no sound device (%s); playing silent\n", error.c_str());
    }
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (platform_ != nullptr) platform_->pulseHandler = [this](engine::HapticPattern) { Rumble(); };
}

WindowSound::~WindowSound() {
    if (platform_ != nullptr) platform_->pulseHandler = nullptr;
    if (output_) engine::AudioSystem::SetOutput(nullptr);
    output_.reset();
    if (controller_ != nullptr)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The only pattern the game plays is a medium impact: a short, half-strength rumble.
void WindowSound::Rumble() {
    if (!controllersUp_) return;
    auto* pad = static_cast<SDL_GameController*>(controller_);
    if (pad != nullptr && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    // Looked for at each pulse, so a controller plugged in during play is found.
    for (int i = 0; pad == nullptr && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    controller_ = pad;
    if (pad != nullptr) SDL_GameControllerRumble(pad, 0x7000, 0x5000, 60);
}

}  // namespace frontend
