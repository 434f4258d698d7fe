#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "settings/AudioEnums.h"
#include "settings/Audio_Variables.h"

// The application-wide player of music and interface sounds. It lives from the first scene on;
// a manager that arrives with a later scene removes itself and the first one keeps playing.
class Audio_Manager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<Audio_Manager> instance;

    static constexpr const char* MIXER_MUSIC = "MusicVolume";
    static constexpr const char* MIXER_SFX = "SfxVolume";

    engine::AudioMixerPtr mixer;
    engine::AudioMixerGroupPtr audioMixerForSound;  // optional
    engine::AudioMixerGroupPtr audioMixerForMusic;  // optional
    std::vector<Audio_Variables> Audios;            // needs "BtnClick" and "BackGround"

    engine::AudioClipPtr BackGroundMenuIntro;
    engine::AudioClipPtr BackGroundNormal1;
    engine::AudioClipPtr BackGroundNormal2;
    engine::AudioClipPtr BackGroundNormal3;

    // One per ClickType, in its order.
    engine::AudioClipPtr BackBtnSound;
    engine::AudioClipPtr PlayBtnSound;
    engine::AudioClipPtr ShopSelectSound;
    engine::AudioClipPtr ShopEquipSound;
    engine::AudioClipPtr ShopBuy_VideoSound;
    engine::AudioClipPtr Settings_PauseSound;
    engine::AudioClipPtr FreeRewardsSound;
    engine::AudioClipPtr ShopPanalChangerSound;
    engine::AudioClipPtr FooterChangerSound;
    engine::AudioClipPtr ErrorSound;

    // Linear volumes, 0.0001 (silent, -80 dB) to 1 (the mixer's authored level).
    float SoundSliderValue = 1.0f;
    float MusicSliderValue = 1.0f;

    // A null clip keeps the channel's old one.
    void SetSoundClip(std::string_view name, const engine::AudioClipPtr& clip);
    void PlaySound(std::string_view name);
    void StopSound(std::string_view name);
    void StopSound_All();
    void PlaySound_Clip(std::string_view name, const engine::AudioClipPtr& clip,
                        bool Check_If_Playing, float Pitch);

    void SetSoundValue(float value);
    void SetMusicValue(float value);
    void OnClickSound(ClickType type);
    void SetBackGround(BackGroundType type);
    void IniVolumes();

    // The channel of that exact name, or null.
    Audio_Variables* FindChannel(std::string_view name);
    // The click clip of a type; null for a value outside the enumeration.
    engine::AudioClipPtr ClickClip(ClickType type) const;

protected:
    void Awake() override;
    void Start() override;
};
