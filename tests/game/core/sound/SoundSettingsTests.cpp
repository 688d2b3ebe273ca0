// Volumes and mutes of SoundManager and the components bound to them.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/sound/BaseSoundController.h"
#include "game/core/sound/LocalSoundManager.h"
#include "game/core/sound/SoundButtonToggle.h"
#include "game/core/sound/SoundSliderController.h"
#include "tests/game/core/sound/SoundFixture.h"

using DunorGame::GlobalComponent::BaseSoundController;
using DunorGame::GlobalComponent::LocalSoundManager;
using DunorGame::GlobalComponent::SoundButtonToggle;
using DunorGame::GlobalComponent::SoundSliderController;
using engine::AudioSource;
using Type = SoundManager::SoundType;

namespace sound_test {
namespace {

// The last value each channel sent, if any.
struct Heard {
    // An empty optional means the callback has not run, which keeps a sent 0 apart from nothing
    // sent at all.
    std::optional<float> sound, game, music;
};

// Adds a recorder for what the three channels send and a factory for controllers, so that tests
// can compare the announced values with the volumes that end up on real audio sources.
class SoundSettingsTest : public SoundTest {
  protected:
    // Listeners owned by a live object, as components add them.
    void Listen(Heard& heard) {
        // The callbacks keep a reference to the caller's Heard, so it has to outlive the volume
        // changes that follow. The owner ties them to a live object, since listeners of a
        // destroyed owner are skipped.
        owner_ = engine::GameObject::Create("Listener");
        Sounds().SoundChanged.Add([&heard](float v) { heard.sound = v; }, owner_);
        Sounds().GameSoundChanged.Add([&heard](float v) { heard.game = v; }, owner_);
        Sounds().MusicChanged.Add([&heard](float v) { heard.music = v; }, owner_);
    }
    // Builds one object with a source and a controller. VolumeEffect scales what the channel
    // sends: an effect of 0.5 at volume 0.8 puts 0.4 on the source.
    BaseSoundController* Controller(const char* name, bool inGame, float effect) {
        engine::GameObject* go = engine::GameObject::Create(name);
        Source(go);
        // Fields come from scene data before creation; AddComponent creates at once, so set the
        // fields on an inactive object first.
        go->SetActive(false);
        auto* c = go->AddComponent<BaseSoundController>();
        c->IsInGameSound = inGame;
        c->VolumeEffect = effect;
        // Activation creates the controller with both fields already set. Its starting volume can
        // be read as soon as this returns, without a frame in between.
        go->SetActive(true);
        return c;
    }
    static float VolumeOf(const BaseSoundController* c) { return c->GetComponent<AudioSource>()->volume; }

    engine::GameObject* owner_ = nullptr;
};

TEST_F(SoundSettingsTest, VolumesAreStoredWithTheirOwnNumberTypesAndComeBackAfterARestart) {
    // With nothing stored yet, both volumes read as full.
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 1.0f);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 1.0f);
    Sounds().SetSoundValue(0.7f);
    Sounds().SetMusicValue(0.4f);
    SaveCycle();
    // The check is on the stored text. Sound is written as a double and music as a single, so
    // giving both the same number type in the manager would change the saved form and fail here.
    EXPECT_NE(Stored("SoundVolume").find("\"$type\":\"System.Double\""), std::string::npos)
        << Stored("SoundVolume");
    EXPECT_NE(Stored("MusicVolume").find("\"$type\":\"System.Single\""), std::string::npos)
        << Stored("MusicVolume");

    Restart();
    // Dropping the manager makes the next Sounds() call build a new one, so the values below have
    // to come from the profile and not from the old object's memory.
    SoundManager::ResetInstance();
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.7f);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.4f);
    // A mute is never stored: a restart comes back unmuted at the stored volume.
    Sounds().SetGameSoundMuted(true);
    SaveCycle();
    Restart();
    SoundManager::ResetInstance();
    EXPECT_FALSE(Sounds().GameSoundMuted());
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.7f);
}

// One mute setter with the values expected on each channel. A filled music field also tells the
// test body that this is the music case and which volume to change.
struct MuteCase {
    const char* name;
    // A pointer to member lets one test body drive three different setters.
    void (SoundManager::*mute)(bool);
    Heard whileMuted;  // what each channel sent when muted (nothing: not called)
};
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes.
void PrintTo(const MuteCase& k, std::ostream* os) {
    *os << k.name;
}

class MuteTest : public SoundSettingsTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteTest, AMuteSilencesOnlyItsOwnChannelAndKeepsTheStoredVolume) {
    const MuteCase& k = GetParam();
    Sounds().SetSoundValue(0.7f);
    Sounds().SetMusicValue(0.4f);
    Heard heard;
    // Listening starts after the volumes are set, so the recorder is still empty when the mute is
    // applied.
    Listen(heard);

    (Sounds().*k.mute)(true);
    // Comparing optionals also checks emptiness: a channel left out of the case must not have been
    // called. Muting music, for instance, has to leave both sound and game empty.
    EXPECT_EQ(heard.sound, k.whileMuted.sound);
    EXPECT_EQ(heard.game, k.whileMuted.game);
    EXPECT_EQ(heard.music, k.whileMuted.music);
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.7f);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.4f);

    // A volume change while muted reaches the muted channel as 0.
    if (k.whileMuted.music) {
        Sounds().SetMusicValue(0.5f);
        EXPECT_EQ(heard.music, 0.0f);
    } else {
        // One sound volume feeds two channels. With in-game sound muted, the sound channel hears
        // 0.6 while the game channel hears 0.
        Sounds().SetSoundValue(0.6f);
        EXPECT_EQ(heard.sound, k.whileMuted.sound == 0.0f ? 0.0f : 0.6f);
        EXPECT_EQ(heard.game, k.whileMuted.game == 0.0f ? 0.0f : 0.6f);
    }

    // Forgets the earlier values, so whatever is recorded from here on was sent by the unmute.
    heard = {};
    (Sounds().*k.mute)(false);
    if (k.whileMuted.music) {
        // Unmuting sends the volume set during the mute, 0.5, and not the 0.4 that was current
        // when the mute began.
        EXPECT_EQ(heard.music, 0.5f);
        EXPECT_FALSE(heard.sound);
    } else {
        EXPECT_EQ(heard.sound, 0.6f);
        EXPECT_EQ(heard.game, 0.6f);
        EXPECT_FALSE(heard.music);
    }
}

// The braces list sound, game and music in that order. Muting either sound channel makes both of
// them send, the other one repeating 0.7, while music stands apart. The last argument turns each
// case name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Channels, MuteTest,
    ::testing::Values(MuteCase{"InGameSound", &SoundManager::SetGameSoundMuted, {0.7f, 0.0f, {}}},
                      MuteCase{"Sound", &SoundManager::SetSoundMuted, {0.0f, 0.7f, {}}},
                      MuteCase{"Music", &SoundManager::SetMusicMuted, {{}, {}, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two ways a listener can lose its target: the whole object goes, or the controller stays
// alive and only its AudioSource is gone.
TEST_F(SoundSettingsTest, ListenersOfDestroyedObjectsOrSourcesAreSkipped) {
    BaseSoundController* kept = Controller("Kept", false, 0.5f);
    BaseSoundController* gone = Controller("Gone", false, 1.0f);
    BaseSoundController* sourceless = Controller("Sourceless", false, 1.0f);
    engine::Destroy(gone->GetGameObject());
    engine::DestroyImmediate(sourceless->GetComponent<AudioSource>());
    Tick();  // frees the destroyed object's memory

    Sounds().SetSoundValue(0.6f);
    // The surviving controller still gets the change despite its broken neighbours: 0.6 * 0.5 =
    // 0.3.
    EXPECT_FLOAT_EQ(VolumeOf(kept), 0.3f);
    EXPECT_EQ(Sounds().SoundChanged.LiveCount(), 2u);  // the sourceless one stays, harmlessly
}

TEST_F(SoundSettingsTest, ControllerStartsAtTheStoredVolumeEvenWhilePausedAndFollowsItsChannel) {
    Sounds().SetSoundValue(0.8f);
    // The mute is set before either controller exists, so neither of them hears it being
    // announced.
    Sounds().SetGameSoundMuted(true);
    BaseSoundController* inGame = Controller("Engine", true, 0.5f);
    BaseSoundController* ui = Controller("Click", false, 0.5f);
    EXPECT_FLOAT_EQ(VolumeOf(inGame), 0.4f);  // the mute waits for the next change
    EXPECT_FLOAT_EQ(VolumeOf(ui), 0.4f);

    Sounds().SetSoundValue(0.6f);
    // The change sends 0 on the game channel and 0.6 on the sound channel. The controllers
    // therefore part here: 0 * 0.5 = 0 and 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(VolumeOf(inGame), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(ui), 0.3f);
    Sounds().SetGameSoundMuted(false);
    EXPECT_FLOAT_EQ(VolumeOf(inGame), 0.3f);
    Sounds().SetMusicValue(0.1f);
    EXPECT_FLOAT_EQ(VolumeOf(ui), 0.3f);
}

TEST_F(SoundSettingsTest, TypeLookupsTreatAnyOtherValueAsSound) {
    Sounds().SetSoundValue(0.7f);
    Sounds().SetMusicValue(0.4f);
    // A value the lookups have no case for. Reading and writing fall back to the sound volume and
    // leave music alone.
    const Type outOfRange = static_cast<Type>(5);
    EXPECT_FLOAT_EQ(Sounds().GetValueByType(Type::Music), 0.4f);
    // In-game sound has no volume of its own and reads the sound volume; only its mute is
    // separate.
    EXPECT_FLOAT_EQ(Sounds().GetValueByType(Type::GameSound), 0.7f);
    EXPECT_FLOAT_EQ(Sounds().GetValueByType(outOfRange), 0.7f);

    Sounds().SetValueByType(0.2f, outOfRange);
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.2f);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.4f);

    // With an unknown type nothing is subscribed, as the zero count shows, yet the call still
    // returns a reference to SoundChanged. The returned event is therefore no proof that the
    // callback was added.
    SoundManager::ValueChanged& returned = Sounds().AddValueChangeByType(outOfRange, [](float) {});
    EXPECT_EQ(&returned, &Sounds().SoundChanged);
    EXPECT_EQ(Sounds().SoundChanged.LiveCount() + Sounds().GameSoundChanged.LiveCount() +
                  Sounds().MusicChanged.LiveCount(),
              0u);
    Sounds().AddValueChangeByType(Type::GameSound, [](float) {});
    EXPECT_EQ(Sounds().GameSoundChanged.LiveCount(), 1u);
    EXPECT_EQ(&Sounds().AddValueChangeByType(Type::Music, [](float) {}), &Sounds().SoundChanged);
}

// The settings screen: a toggle and a slider per channel, bound as scene data binds them.
class SettingsWidgetTest : public SoundSettingsTest {
  protected:
    // Stores the volume first and wires the widgets under an inactive root, so that they are
    // created complete and find the value already in place.
    void Build(Type type, float storedVolume) {
        Sounds().SetValueByType(storedVolume, type);
        engine::GameObject* root = engine::GameObject::Create("Settings");
        root->SetActive(false);
        local = root->AddComponent<LocalSoundManager>();
        engine::GameObject* sliderObject = engine::GameObject::Create("Slider");
        sliderObject->GetTransform()->SetParent(root->GetTransform());
        slider = sliderObject->AddComponent<engine::Slider>();
        sliderObject->AddComponent<SoundSliderController>()->SoundType = type;
        // The target method is named by a string, so renaming it in the component compiles and
        // breaks only when the call is made. In-game sound uses the sound setter, as it shares
        // that volume.
        slider->onValueChanged.AddPersistentCall(
            local, type == Type::Music ? "SetMusicVolume" : "SetSoundVolume", {}, true);
        engine::GameObject* toggleObject = engine::GameObject::Create("Toggle");
        toggleObject->GetTransform()->SetParent(root->GetTransform());
        toggle = toggleObject->AddComponent<engine::Toggle>();
        button = toggleObject->AddComponent<SoundButtonToggle>();
        button->Type = type;
        // Gives the toggle the slider it has to move when it switches the volume to 0 or back on.
        button->ValueSlider = slider;
        toggle->onValueChanged.AddPersistentCall(button, "ToggleAction", {}, true);
        // Creates all the components at once. The frame after it matters too, because
        // LocalSoundManager sends the stored volumes on its first frame.
        root->SetActive(true);
        Tick();
    }

    LocalSoundManager* local = nullptr;
    engine::Slider* slider = nullptr;
    engine::Toggle* toggle = nullptr;
    SoundButtonToggle* button = nullptr;
};

// The two stored volumes followed by what the widgets should show. The toggle is on exactly when
// its channel's volume is above 0.
struct ShownCase {
    const char* name;
    Type type;
    float sound, music;
    float slider;
    bool on;
};
void PrintTo(const ShownCase& k, std::ostream* os) {
    *os << k.name;
}

class ShownTest : public SettingsWidgetTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownTest, WidgetsShowTheStoredVolumeOfTheirChannel) {
    const ShownCase& k = GetParam();
    Sounds().SetSoundValue(k.sound);
    Sounds().SetMusicValue(k.music);
    // Build stores the volume it is given, so it gets the one already set; any other number would
    // overwrite the case's setup.
    Build(k.type, k.type == Type::Music ? k.music : k.sound);
    EXPECT_FLOAT_EQ(slider->Value(), k.slider);
    EXPECT_EQ(toggle->IsOn(), k.on);
    // Showing a volume stores nothing new.
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), k.sound);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), k.music);
}

// The two volumes differ in every case, so a widget reading the wrong channel shows a wrong slider
// value. In-game sound has to show 0.3 and not the music's 0.9.
INSTANTIATE_TEST_SUITE_P(Channels, ShownTest,
                         ::testing::Values(ShownCase{"SoundOff", Type::Sound, 0.0f, 0.4f, 0.0f, false},
                                           ShownCase{"SoundOn", Type::Sound, 0.7f, 0.0f, 0.7f, true},
                                           ShownCase{"MusicOn", Type::Music, 0.0f, 0.4f, 0.4f, true},
                                           ShownCase{"InGameFollowsSound", Type::GameSound, 0.3f, 0.9f, 0.3f,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWidgetTest, SwitchingOffAndOnGivesZeroThenAHalfWithTheSliderFollowing) {
    Build(Type::Sound, 0.7f);
    ASSERT_TRUE(toggle->IsOn());
    ASSERT_FLOAT_EQ(slider->Value(), 0.7f);

    toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    toggle->SetIsOn(true);
    // The volume from before switching off is not remembered: 0.7 goes to 0 and comes back as 0.5.
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

TEST_F(SettingsWidgetTest, SwitchingOnKeepsAVolumeAboveZeroAndLeavesTheSliderAlone) {
    Build(Type::Music, 0.3f);
    slider->SetValueWithoutNotify(0.8f);  // out of step on purpose: only a slider at 0 is moved
    // At 0.3 the toggle is already on, so the action is called directly instead of through a
    // change of the toggle.
    button->ToggleAction(true);
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.3f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
}

TEST_F(SettingsWidgetTest, DraggingTheSliderMovesTheToggleWithoutRewritingTheVolume) {
    Heard heard;
    Listen(heard);  // a source made before the settings screen
    Build(Type::Sound, 0.0f);
    ASSERT_FALSE(toggle->IsOn());
    slider->SetValue(0.2f);
    EXPECT_TRUE(toggle->IsOn());
    // The toggle turns on as a result of the drag. Had that run its switch-on action at volume 0,
    // the result would be 0.5 and not 0.2.
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.2f);
    EXPECT_EQ(heard.sound, 0.2f);
    EXPECT_EQ(heard.game, 0.2f);
    slider->SetValue(0.0f);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(Sounds().GetSoundValue(), 0.0f);
}

TEST_F(SettingsWidgetTest, AMusicMuteShowsTheToggleOffButNeverStoresVolumeZero) {
    Build(Type::Music, 0.6f);
    Sounds().SetMusicMuted(true);  // the ads pause in the menu
    // The mute sends 0 on the music channel and the toggle follows it. It must do so without
    // running its switch-off action, which would store 0 and lose the 0.6.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.6f);
    Sounds().SetMusicMuted(false);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(Sounds().GetMusicValue(), 0.6f);
}

TEST_F(SettingsWidgetTest, TheSettingsScreenSendsTheStoredVolumesToEveryListenerOnItsFirstFrame) {
    Sounds().SetSoundValue(0.7f);
    Sounds().SetMusicValue(0.4f);
    // Set before the recorder is attached, so a 0 heard on the game channel later can come only
    // from the screen's own broadcast.
    Sounds().SetGameSoundMuted(true);
    Heard heard;
    Listen(heard);
    engine::GameObject::Create("Screen")->AddComponent<LocalSoundManager>();
    // Creating the component sends nothing yet; the values go out with the next frame.
    EXPECT_FALSE(heard.sound);
    Tick();
    EXPECT_EQ(heard.sound, 0.7f);
    // The broadcast respects the mute: the same stored 0.7 reaches the sound channel as it is and
    // the game channel as 0.
    EXPECT_EQ(heard.game, 0.0f);
    EXPECT_EQ(heard.music, 0.4f);
}

}  // namespace
}  // namespace sound_test
