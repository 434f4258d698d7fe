/*
 * Plays music and interface sounds through named channels, each backed by an AudioSource that
 * Awake adds to the manager's own object. Calls that take a name look the channel up and do
 * nothing if it is unknown or has no source yet. A clip change is written to both the channel
 * record and its source so that the two agree. Volume takes a separate path, through the mixer and
 * PlayerPrefs, and is restored in Start.
 */
#include "settings/Audio_Manager.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
constexpr const char* kIniAudioPref = "_IniAudioPref";
constexpr const char* kSound = "_Sound";
constexpr const char* kMusic = "_Music";
constexpr float kSilent = 0.0001f;

// A fader never goes below the mixer's floor, whatever a damaged key says.
float ToDecibels(float linear) {
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // at the floor. Zero and negative values stop here too, before log10 could turn them into
    // minus infinity or NaN.
    if (!(linear > kSilent)) return engine::AudioMixer::kMinDb;
    // 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
    return 20.0f * std::log10(linear);
}
}  // namespace

void Audio_Manager::Awake() {
    // The early return keeps a duplicate from adding sources or starting its awake channels over
    // the first manager's music.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    for (Audio_Variables& a : Audios) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        // The player is set up before it may start, so an "awake" channel starts with its own
        // clip and settings.
        source->playOnAwake = false;
        source->clip = a.clip;
        source->volume = a.vloume;
        source->pitch = a.pitch;
        source->loop = a.loop;
        const engine::AudioMixerGroupPtr& group =
            a.AudioType == TypeOfAudio::Music ? audioMixerForMusic : audioMixerForSound;
        if (group) source->outputAudioMixerGroup = group;
        // The loop runs by reference so that this link lands in Audios itself; play and stop calls
        // skip a channel whose source is null.
        a.source = source;
        if (a.awake && a.clip) source->Play();
    }
}

void Audio_Manager::Start() {
    IniVolumes();
}

// If two channels share a name, the first one wins. The pointer goes into the Audios vector, so it
// must not be held across a change to that vector's size.
Audio_Variables* Audio_Manager::FindChannel(std::string_view name) {
    for (Audio_Variables& a : Audios)
        if (a.name == name) return &a;
    return nullptr;
}

void Audio_Manager::SetSoundClip(std::string_view name, const engine::AudioClipPtr& clip) {
    Audio_Variables* a = FindChannel(name);
    if (a == nullptr || !clip) return;
    a->clip = clip;
    if (engine::AudioSource* s = a->source.get()) s->clip = clip;
}

void Audio_Manager::PlaySound(std::string_view name) {
    if (Audio_Variables* a = FindChannel(name))
        if (engine::AudioSource* s = a->source.get()) s->Play();
}

void Audio_Manager::StopSound(std::string_view name) {
    if (Audio_Variables* a = FindChannel(name))
        if (engine::AudioSource* s = a->source.get()) s->Stop();
}

void Audio_Manager::StopSound_All() {
    for (Audio_Variables& a : Audios)
        if (engine::AudioSource* s = a.source.get()) s->Stop();
}

void Audio_Manager::PlaySound_Clip(std::string_view name, const engine::AudioClipPtr& clip,
                                   bool Check_If_Playing, float Pitch) {
    Audio_Variables* a = FindChannel(name);
    // Left open by the design for an unknown channel with the check set; nothing is the only
    // safe answer, as without it.
    if (a == nullptr) return;
    engine::AudioSource* s = a->source.get();
    if (s == nullptr) return;
    // Leaving here keeps the running sound's clip and pitch; the new ones are dropped, not queued.
    if (Check_If_Playing && s->isPlaying()) return;
    if (clip) {
        a->clip = clip;
        s->clip = clip;
    }
    // Only the source gets the new pitch, not the channel record, so a later PlaySound on this
    // channel still plays at it.
    s->pitch = Pitch;
    s->Play();
}

// The linear value is what gets saved, not the decibels, so IniVolumes can pass it straight back
// in. Without a mixer the value is still kept and stored.
void Audio_Manager::SetSoundValue(float value) {
    SoundSliderValue = value;
    if (mixer) mixer->SetFloat(MIXER_SFX, ToDecibels(value));
    engine::PlayerPrefs::SetFloat(kSound, value);
}

void Audio_Manager::SetMusicValue(float value) {
    MusicSliderValue = value;
    if (mixer) mixer->SetFloat(MIXER_MUSIC, ToDecibels(value));
    engine::PlayerPrefs::SetFloat(kMusic, value);
}

engine::AudioClipPtr Audio_Manager::ClickClip(ClickType type) const {
    switch (type) {
        case ClickType::BackBtn:
            return BackBtnSound;
        case ClickType::PlayBtn:
            return PlayBtnSound;
        case ClickType::ShopSelect:
            return ShopSelectSound;
        case ClickType::ShopEquip:
            return ShopEquipSound;
        case ClickType::ShopBuy_Video:
            return ShopBuy_VideoSound;
        case ClickType::Settings_Pause:
            return Settings_PauseSound;
        case ClickType::FreeRewards:
            return FreeRewardsSound;
        case ClickType::ShopPanalChanger:
            return ShopPanalChangerSound;
        case ClickType::FooterBtn:
            return FooterChangerSound;
        case ClickType::Error:
            return ErrorSound;
    }
    return nullptr;
}

// All clicks share one channel, so a new click cuts off the previous one. If the type has no clip,
// SetSoundClip ignores the null and the channel's previous clip plays again: Error without an
// ErrorSound, right after PlayBtn, repeats the PlayBtn sound.
void Audio_Manager::OnClickSound(ClickType type) {
    StopSound("BtnClick");
    SetSoundClip("BtnClick", ClickClip(type));
    PlaySound("BtnClick");
}

void Audio_Manager::SetBackGround(BackGroundType type) {
    StopSound("BackGround");
    if (type == BackGroundType::Factory) {
        const engine::AudioClipPtr tracks[] = {BackGroundNormal1, BackGroundNormal2,
                                               BackGroundNormal3};
        // The index has to stay within 0 to 2, so the bound and the array must change together. If
        // the chosen track is null, the channel restarts with its old clip.
        SetSoundClip("BackGround", tracks[engine::Random::Range(0, 3)]);
    } else if (type == BackGroundType::MenuIntro) {
        SetSoundClip("BackGround", BackGroundMenuIntro);
    }
    PlaySound("BackGround");
}

// The first run only saves the current slider values and leaves the mixer at its authored level.
// Later runs apply the saved values, falling back to the slider fields if a key is missing; the
// setters then write them back to the store.
void Audio_Manager::IniVolumes() {
    if (engine::PlayerPrefs::GetInt(kIniAudioPref, 0) != 0) {
        SetSoundValue(engine::PlayerPrefs::GetFloat(kSound, SoundSliderValue));
        SetMusicValue(engine::PlayerPrefs::GetFloat(kMusic, MusicSliderValue));
        return;
    }
    engine::PlayerPrefs::SetInt(kIniAudioPref, 1);
    engine::PlayerPrefs::SetFloat(kSound, SoundSliderValue);
    engine::PlayerPrefs::SetFloat(kMusic, MusicSliderValue);
}
