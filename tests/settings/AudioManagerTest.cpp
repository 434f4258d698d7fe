/*
 * Checks that volume settings travel from the stored preferences and the settings buttons to the
 * mixer, and that clicks and music play the right clip on the right channel. MakeManager builds a
 * manager with a mixer and two channels inside a test world, and the tests then call the manager
 * or press buttons and read back the mixer, the sources and PlayerPrefs. Volumes are stored as
 * linear values while the mixer holds decibels. A restart is played by ending one world and
 * building another over the same store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "settings/Audio_Manager.h"
#include "settings/Audio_OnClick.h"
#include "settings/VolumeSettings.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using testing_support::TestWorld;

namespace {

// The manager is a plain pointer into the world's objects, so a Rig is of use only while its world
// lives.
struct Rig {
    engine::AudioMixerPtr mixer;
    Audio_Manager* manager = nullptr;
};

// A manager as the first scene authors it: the two channels the code relies on, a mixer whose
// groups start at authored levels other than 0 dB, and a distinct clip for every use.
Rig MakeManager(TestWorld& world, const char* name = "Audio_Manager") {
    Rig rig;
    rig.mixer = engine::AudioMixer::Create("Main");
    auto music = rig.mixer->AddGroup("Music", "Master", -6.0f);
    auto sound = rig.mixer->AddGroup("Sound", "Master", -3.0f);
    rig.mixer->ExposeParameter(Audio_Manager::MIXER_MUSIC, "Music");
    rig.mixer->ExposeParameter(Audio_Manager::MIXER_SFX, "Sound");
    // Wired while inactive, as a scene load does, so Awake sees the channels.
    engine::GameObject* go = world.Create(name);
    go->SetActive(false);
    auto* m = go->AddComponent<Audio_Manager>();
    m->mixer = rig.mixer;
    m->audioMixerForMusic = music;
    m->audioMixerForSound = sound;
    auto clip = [](std::string n) { return engine::AudioClip::Create(std::move(n), 1.0f); };
    // The background channel starts without a clip, because SetBackGround supplies one. Its volume
    // of 0.6 and its loop flag differ from those of the click channel, so a mix-up of the two
    // would show.
    m->Audios = {
        Audio_Variables{
            "BtnClick", clip("DefaultClick"), 1.0f, 1.0f, false, false, TypeOfAudio::Sound, {}},
        Audio_Variables{"BackGround", nullptr, 0.6f, 1.0f, true, false, TypeOfAudio::Music, {}},
    };
    m->BackGroundMenuIntro = clip("Menu");
    m->BackGroundNormal1 = clip("Mission1");
    m->BackGroundNormal2 = clip("Mission2");
    m->BackGroundNormal3 = clip("Mission3");
    m->BackBtnSound = clip("Back");
    m->PlayBtnSound = clip("Play");
    m->ShopSelectSound = clip("Select");
    m->ShopEquipSound = clip("Equip");
    m->ShopBuy_VideoSound = clip("Buy");
    m->Settings_PauseSound = clip("Pause");
    m->FreeRewardsSound = clip("Free");
    m->ShopPanalChangerSound = clip("Panel");
    m->FooterChangerSound = clip("Footer");
    m->ErrorSound = clip("Error");
    rig.manager = m;
    go->SetActive(true);
    return rig;
}

// An unknown parameter is reported as a test failure here, so the 0 returned in that case can't
// pass for a real level of 0 dB.
float Param(const engine::AudioMixerPtr& mixer, const char* name) {
    float v = 0.0f;
    EXPECT_TRUE(mixer->GetFloat(name, v));
    return v;
}

// Gives null for a name the manager doesn't know. The tests dereference the result directly, so
// pass only names that MakeManager sets up.
engine::AudioSource* Channel(Audio_Manager* m, const char* name) {
    Audio_Variables* a = m->FindChannel(name);
    return a != nullptr ? a->source.get() : nullptr;
}

struct AudioSettings : ::testing::Test {
    // Runs once per test, not per world, so several worlds inside one test share the stored
    // values.
    void SetUp() override { PlayerPrefs::UseFreshMemoryStore(); }
};

TEST_F(AudioSettings, FirstStartStoresFullVolumesAndLeavesTheMixerAtItsAuthoredLevels) {
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("_IniAudioPref"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Sound", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Music", -1.0f), 1.0f);
    // A stored volume of 1.0 would convert to 0 dB. Finding -6 and -3 shows that the first start
    // stores its defaults without pushing them onto the mixer.
    EXPECT_FLOAT_EQ(Param(rig.mixer, "MusicVolume"), -6.0f);
    EXPECT_FLOAT_EQ(Param(rig.mixer, "SfxVolume"), -3.0f);
}

TEST_F(AudioSettings, SoundOffIsStoredAndAppliedAgainAfterARestart) {
    {
        TestWorld world;
        Rig rig = MakeManager(world);
        world.Step();
        rig.manager->SetSoundValue(0.0001f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Sound"), 0.0001f);
        // The level is 20 * log10(value): 0.0001 gives -80 dB, and 0.5 further down gives -6.0206
        // dB. That lies close to the authored -6 dB of the music group, so the tolerance of 0.001
        // is needed to tell the two apart.
        EXPECT_FLOAT_EQ(Param(rig.mixer, "SfxVolume"), -80.0f);
        EXPECT_FLOAT_EQ(Param(rig.mixer, "MusicVolume"), -6.0f);
        rig.manager->SetMusicValue(0.5f);
        EXPECT_NEAR(Param(rig.mixer, "MusicVolume"), -6.0206f, 1e-3f);
    }
    // The first world is gone by now and the new mixer starts at its authored levels again, so the
    // values below can only come from the store.
    TestWorld restarted;
    Rig rig = MakeManager(restarted);
    restarted.Step();
    EXPECT_FLOAT_EQ(rig.manager->SoundSliderValue, 0.0001f);
    EXPECT_FLOAT_EQ(Param(rig.mixer, "SfxVolume"), -80.0f);
    EXPECT_NEAR(Param(rig.mixer, "MusicVolume"), -6.0206f, 1e-3f);
}

// A value a hand-edited or damaged store could hold must not push the fader past its floor.
TEST_F(AudioSettings, StoredVolumesAtOrBelowZeroMeanSilence) {
    // Marks the store as already set up, so the manager takes this for a later start and applies
    // the two volumes. Neither has a usable logarithm: that of 0 is minus infinity and that of -3
    // doesn't exist, so both must end at the -80 dB floor.
    PlayerPrefs::SetInt("_IniAudioPref", 1);
    PlayerPrefs::SetFloat("_Sound", 0.0f);
    PlayerPrefs::SetFloat("_Music", -3.0f);
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    EXPECT_FLOAT_EQ(Param(rig.mixer, "SfxVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Param(rig.mixer, "MusicVolume"), -80.0f);
}

TEST_F(AudioSettings, ChannelsAreRoutedToTheirGroups) {
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    EXPECT_EQ(Channel(rig.manager, "BtnClick")->outputAudioMixerGroup->name(), "Sound");
    EXPECT_EQ(Channel(rig.manager, "BackGround")->outputAudioMixerGroup->name(), "Music");
    EXPECT_TRUE(Channel(rig.manager, "BackGround")->loop);
    EXPECT_FLOAT_EQ(Channel(rig.manager, "BackGround")->volume, 0.6f);
    rig.manager->SetSoundValue(0.0001f);
    rig.manager->OnClickSound(ClickType::PlayBtn);
    // The click channel has volume 1.0 and its group stands at -80 dB, a factor of 10^(-80/20) =
    // 0.0001, so the gain proves that the source really plays through that group.
    EXPECT_NEAR(Channel(rig.manager, "BtnClick")->effectiveGain(), 1e-4f, 1e-6f);
}

TEST_F(AudioSettings, EachClickTypePlaysItsOwnClip) {
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    // Listed in the numeric order of ClickType, because the loop casts its index to the
    // enumeration; reordering the enumeration means reordering this list.
    const char* expected[] = {"Back",  "Play", "Select", "Equip",  "Buy",
                              "Pause", "Free", "Panel",  "Footer", "Error"};
    for (int t = 0; t < 10; ++t) {
        rig.manager->OnClickSound(static_cast<ClickType>(t));
        engine::AudioSource* click = Channel(rig.manager, "BtnClick");
        ASSERT_TRUE(click->clip);
        EXPECT_EQ(click->clip->name, expected[t]) << t;
        EXPECT_TRUE(click->isPlaying());
    }
    // A value outside the enumeration replays what the channel has.
    rig.manager->OnClickSound(static_cast<ClickType>(42));
    // The loop ended with type 9, so Error is the clip left on the channel.
    EXPECT_EQ(Channel(rig.manager, "BtnClick")->clip->name, "Error");
    EXPECT_TRUE(Channel(rig.manager, "BtnClick")->isPlaying());
}

TEST_F(AudioSettings, EveryMissionStartRestartsTheMusicWithAMissionTrack) {
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    rig.manager->SetBackGround(BackGroundType::MenuIntro);
    engine::AudioSource* music = Channel(rig.manager, "BackGround");
    EXPECT_EQ(music->clip->name, "Menu");
    std::set<std::string> seen;
    // Forty starts make it very unlikely that a track is missed by chance: with three equally
    // likely tracks the odds are about 3 * (2/3)^40, less than one in a million.
    for (int mission = 0; mission < 40; ++mission) {
        world.StepSeconds(0.5);
        // Playback has to have moved on first, or the check for time 0 below would also pass for
        // music that was never restarted. Half a second falls in the middle of the one-second
        // clip.
        ASSERT_GT(music->time(), 0.0f);
        rig.manager->SetBackGround(BackGroundType::Factory);
        EXPECT_TRUE(music->isPlaying());
        EXPECT_FLOAT_EQ(music->time(), 0.0f) << "the track starts from its beginning";
        seen.insert(music->clip->name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Mission1", "Mission2", "Mission3"}));
}

TEST_F(AudioSettings, PlaySoundClipHonoursTheCheckAndThePitch) {
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    auto other = engine::AudioClip::Create("Other", 1.0f);
    engine::AudioSource* click = Channel(rig.manager, "BtnClick");

    // With the third argument true a channel that is already playing is left alone. This call
    // still takes effect because the channel is idle; the next one, made 0.2 s into the clip, must
    // change neither clip nor position.
    rig.manager->PlaySound_Clip("BtnClick", other, true, 1.5f);
    EXPECT_EQ(click->clip, other);
    EXPECT_FLOAT_EQ(click->pitch, 1.5f);
    world.StepSeconds(0.2);
    const float playedFor = click->time();
    rig.manager->PlaySound_Clip("BtnClick", rig.manager->ErrorSound, true, 2.0f);
    EXPECT_EQ(click->clip, other) << "already playing: left alone";
    EXPECT_FLOAT_EQ(click->time(), playedFor);
    // With the check off the channel restarts even while playing: the pitch is the new one and the
    // time is back at 0, although there is no new clip.
    rig.manager->PlaySound_Clip("BtnClick", nullptr, false, 0.5f);
    EXPECT_EQ(click->clip, other) << "no clip keeps the old one";
    EXPECT_FLOAT_EQ(click->pitch, 0.5f);
    EXPECT_FLOAT_EQ(click->time(), 0.0f);

    // An unknown channel must be passed over quietly, with and without the check.
    rig.manager->PlaySound_Clip("NoSuchChannel", other, false, 1.0f);
    rig.manager->PlaySound_Clip("NoSuchChannel", other, true, 1.0f);
    rig.manager->StopSound_All();
    EXPECT_FALSE(click->isPlaying());
}

TEST_F(AudioSettings, ASecondManagerRemovesItselfAndClicksGoThroughTheFirst) {
    TestWorld world;
    Rig first = MakeManager(world, "First");
    world.Step();
    Rig second = MakeManager(world, "Second");
    auto* buttonObject = world.Create("Button");
    auto* button = buttonObject->AddComponent<engine::Button>();
    buttonObject->AddComponent<Audio_OnClick>()->ClickSoundTypeIs = ClickType::ShopBuy_Video;
    // These frames let the second manager remove its whole object and the click script attach to
    // its button. After them second.manager must not be used.
    world.StepFrames(2);
    EXPECT_EQ(Audio_Manager::instance.get(), first.manager);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    button->Click();
    EXPECT_EQ(Channel(first.manager, "BtnClick")->clip->name, "Buy");
    EXPECT_TRUE(Channel(first.manager, "BtnClick")->isPlaying());
}

TEST_F(AudioSettings, ButtonsWithoutAManagerDoNothing) {
    TestWorld world;
    auto* buttonObject = world.Create("Button");
    auto* button = buttonObject->AddComponent<engine::Button>();
    buttonObject->AddComponent<Audio_OnClick>();
    auto* settings = world.Add<VolumeSettings>("Settings");
    // Only one of the four buttons is set, so the screen has to cope with missing buttons as well
    // as with the missing manager.
    settings->SoundBtnOn = world.Create("SoundOn")->AddComponent<engine::Button>();
    world.Step();
    button->Click();
    EXPECT_FALSE(button->HasListeners());
    EXPECT_TRUE(settings->SoundBtnOn->gameObject()->activeSelf());
}

TEST_F(AudioSettings, VolumeButtonsShowTheStateAndSwitchIt) {
    PlayerPrefs::SetInt("_IniAudioPref", 1);
    PlayerPrefs::SetFloat("_Music", 0.0001f);
    TestWorld world;
    Rig rig = MakeManager(world);
    world.Step();
    engine::GameObject* screen = world.Create("Settings");
    screen->SetActive(false);
    auto* settings = screen->AddComponent<VolumeSettings>();
    engine::Button* soundOn = world.Create("SoundOn")->AddComponent<engine::Button>();
    engine::Button* soundOff = world.Create("SoundOff")->AddComponent<engine::Button>();
    engine::Button* musicOn = world.Create("MusicOn")->AddComponent<engine::Button>();
    engine::Button* musicOff = world.Create("MusicOff")->AddComponent<engine::Button>();
    settings->SoundBtnOn = soundOn;
    settings->SoundBtnOff = soundOff;
    settings->MusicBtnOn = musicOn;
    settings->MusicBtnOff = musicOff;
    screen->SetActive(true);
    world.Step();
    // One digit per button, 1 for shown, in the order sound on, sound off, music on, music off. A
    // button offers the change, so the off button shows while the sound is on.
    auto shown = [&] {
        std::string s;
        for (engine::Button* b : {soundOn, soundOff, musicOn, musicOff})
            s += b->gameObject()->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "0110") << "sound on: its off button; music off: its on button";

    soundOff->Click();
    EXPECT_EQ(shown(), "1010");
    EXPECT_FLOAT_EQ(Param(rig.mixer, "SfxVolume"), -80.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Sound"), 0.0001f);

    musicOn->Click();
    EXPECT_EQ(shown(), "1001");
    // Switching on stores 1.0 and therefore sets 0 dB, not the authored -6 dB that a first start
    // leaves in place.
    EXPECT_FLOAT_EQ(Param(rig.mixer, "MusicVolume"), 0.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Music"), 1.0f);
}

}  // namespace
