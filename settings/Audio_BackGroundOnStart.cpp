#include "settings/Audio_BackGroundOnStart.h"

#include "engine/audio/AudioSource.h"
#include "settings/Audio_Manager.h"

void Audio_BackGroundOnStart::Start() {
    Audio_Manager* audio = Audio_Manager::instance.get();
    if (audio == nullptr) return;
    // Coming back to the menu from the splash finds its track already playing; starting it over
    // would be heard as a jump.
    if (BackGround == BackGroundType::MenuIntro) {
        Audio_Variables* channel = audio->FindChannel("BackGround");
        engine::AudioSource* source = channel != nullptr ? channel->source.get() : nullptr;
        if (source != nullptr && source->isPlaying() && source->clip == audio->BackGroundMenuIntro)
            return;
    }
    audio->SetBackGround(BackGround);
}
