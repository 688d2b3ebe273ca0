// The persistent music source, its menu playlist and time-quest music, and the vehicle radio.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputModule.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/RadioManager.h"
#include "tests/game/core/sound/SoundFixture.h"

using DunorGame::GlobalComponent::AudioSeams;
using DunorGame::GlobalComponent::BackgroundMusic;
using DunorGame::GlobalComponent::BaseProfile;
using DunorGame::GlobalComponent::RadioManager;
using engine::AudioClip;
using engine::AudioSource;

namespace sound_test {
namespace {

// Replaces scenes by hand to test what survives a load. Music made with Music() moves itself to
// the persistent scene, so it outlives the following Load calls and receives their event.
class MusicTest : public SoundTest {
  protected:
    // What a scene load does for these components: the old scene goes, the new one is active, and
    // the scene-loaded event reaches the survivors.
    engine::Scene* Load(const std::string& name) {
        // Scenes of another kind, such as the persistent one, are left alone. The new scene is
        // made active before the event is sent, so listeners that ask for the active scene see the
        // new one.
        for (engine::Scene* s : Rt().LiveScenes())
            if (s->Kind() == engine::SceneKind::Normal) Rt().UnloadScene(s);
        engine::Scene* scene = Rt().CreateScene(name, ++buildIndex_);
        Rt().SetActiveScene(scene);
        engine::SceneManager::sceneLoaded.Invoke(scene);
        return scene;
    }
    BackgroundMusic* Music(std::vector<AudioClip*> clips, AudioClip* timeQuest = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("BackgroundMusic");
        // Inactive until the source, the clips and the quest clip are there, so the component
        // wakes with all of them in place.
        go->SetActive(false);
        Source(go);
        auto* m = go->AddComponent<BackgroundMusic>();
        for (AudioClip* c : clips) m->Clips.emplace_back(c);
        m->TimeQuestClip = timeQuest;
        go->SetActive(true);
        return m;
    }
    static void SetDetected(bool detected) { BaseProfile::StoreValue(detected, "PerformanceDetected"); }

    int buildIndex_ = 0;
};

TEST_F(MusicTest, OneCopySurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
    Load("Menu");
    BackgroundMusic* first = Music({Clip("a", 5)});
    EXPECT_EQ(BackgroundMusic::instance(), first);
    EXPECT_EQ(first->GetGameObject()->GetScene(), Rt().PersistentScene());

    Load("Game");
    Load("Menu");
    BackgroundMusic* second = Music({Clip("b", 5)});
    // The second copy is gone as soon as it is activated, without a tick, and the first stays the
    // instance.
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(BackgroundMusic::instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<BackgroundMusic>().size(), 1u);
}

struct PlaylistCase {
    const char* name;
    const char* scene;
    bool detected;
    bool plays;
};
void PrintTo(const PlaylistCase& k, std::ostream* os) {
    *os << k.name;
}

// Both conditions are needed: the menu scene and a finished performance check. Each of the two
// silent cases breaks just one of them.
class PlaylistTest : public MusicTest, public ::testing::WithParamInterface<PlaylistCase> {};

TEST_P(PlaylistTest, ThePlaylistRunsOnlyInTheMenuAfterTheFirstRunCheck) {
    const PlaylistCase& k = GetParam();
    SetDetected(k.detected);
    Load(k.scene);
    AudioClip* a = Clip("a", 5);
    AudioClip* b = Clip("b", 5);
    BackgroundMusic* m = Music({a, b});
    Ticks(3);
    AudioSource* s = m->GetAudioSource();
    EXPECT_EQ(m->PlayClips(), k.plays);
    EXPECT_EQ(s->IsPlaying(), k.plays);
    if (k.plays) {
        EXPECT_TRUE(s->Clip() == a || s->Clip() == b);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlaylistTest,
                         ::testing::Values(PlaylistCase{"MenuAfterCheck", "Menu", true, true},
                                           PlaylistCase{"MenuOnFirstRun", "Menu", false, false},
                                           PlaylistCase{"Game", "Game", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clips last 30 s, so silence after a few ticks can come only from the scene load and not from
// the end of a clip.
TEST_F(MusicTest, EverySceneLoadStopsTheMusicAndTheMenuStartsItAgain) {
    SetDetected(true);
    Load("Menu");
    BackgroundMusic* m = Music({Clip("a", 30), Clip("b", 30)});
    Ticks(2);
    ASSERT_TRUE(m->GetAudioSource()->IsPlaying());
    Load("Game");
    EXPECT_FALSE(m->GetAudioSource()->IsPlaying());
    Ticks(5);
    EXPECT_FALSE(m->GetAudioSource()->IsPlaying());
    Load("Menu");
    Ticks(2);
    EXPECT_TRUE(m->GetAudioSource()->IsPlaying());
}

TEST_F(MusicTest, NoClipPlaysTwiceInARow) {
    SetDetected(true);
    Load("Menu");
    BackgroundMusic* m = Music({Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)});
    std::vector<const AudioClip*> played;
    // 200 ticks are 4 s, room for about 40 clips of 0.1 s. The list grows only when the clip on
    // the source changes, so the limit of 15 leaves time for gaps between clips.
    for (int i = 0; i < 200; ++i) {
        Tick();
        const AudioClip* c = m->GetAudioSource()->Clip();
        if (played.empty() || played.back() != c) played.push_back(c);
    }
    // Every new clip is a change of clip: a repeat would show as fewer, longer runs.
    EXPECT_GE(played.size(), 15u);
    EXPECT_EQ(std::set<const AudioClip*>(played.begin(), played.end()).size(), 3u);
}

TEST_F(MusicTest, TwoClipsAlternate) {
    SetDetected(true);
    Load("Menu");
    AudioClip* a = Clip("a", 0.1f);
    AudioClip* b = Clip("b", 0.1f);
    BackgroundMusic* m = Music({a, b});
    std::vector<const AudioClip*> starts;
    bool wasPlaying = false;
    for (int i = 0; i < 100; ++i) {
        Tick();
        AudioSource* s = m->GetAudioSource();
        // A start is a playing source that was silent on the tick before or now has another clip.
        // A clip that begins again after a silent tick is therefore recorded twice in a row and
        // caught by the comparison below.
        if (s->IsPlaying() && (!wasPlaying || starts.empty() || starts.back() != s->Clip()))
            starts.push_back(s->Clip());
        wasPlaying = s->IsPlaying();
    }
    ASSERT_GE(starts.size(), 6u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NE(starts[i], starts[i - 1]) << i;
}

TEST_F(MusicTest, TheSourceStartsAtTheStoredVolumeAndThenFollowsItsFactor) {
    Sounds().SetMusicValue(0.8f);
    Load("Menu");
    BackgroundMusic* m = Music({Clip("a", 5)});
    // The stored value is taken over unscaled at the start. After a change the source's factor of
    // 0.5 applies: 0.6 gives 0.3.
    EXPECT_FLOAT_EQ(m->GetAudioSource()->volume, 0.8f);
    Sounds().SetMusicValue(0.6f);
    EXPECT_FLOAT_EQ(m->GetAudioSource()->volume, 0.3f);
    Sounds().SetMusicMuted(true);
    EXPECT_FLOAT_EQ(m->GetAudioSource()->volume, 0.0f);
}

// A game scene with the music object and a radio of the given stations; each station is a list of
// clip lengths in seconds.
class RadioTest : public MusicTest {
  protected:
    void SetUp() override {
        MusicTest::SetUp();
        // The playlist stays silent in the Game scene, so what the source plays in these tests
        // comes from the radio or the quest music. The music object is made before the radio,
        // which plays through its source.
        Load("Game");
        music = Music({}, Clip("time_quest", 60));
        engine::GameObject* go = engine::GameObject::Create("Radio");
        // Inactive until the panel, the name text and the logo are assigned. The stations are
        // added later, by Stations(), when the radio is already awake.
        go->SetActive(false);
        radio = go->AddComponent<RadioManager>();
        panel = engine::GameObject::Create("RadioPanel");
        panel->SetActive(false);
        radio->RadioPanel = panel;
        radio->RadioNameText = panel->AddComponent<engine::Text>();
        radio->RadioLogoImage = panel->AddComponent<engine::Image>();
        go->SetActive(true);
        // Stands in for the game's controls: a test sets axis and the radio reads it on its next
        // tick. Other axis names read 0.
        AudioSeams::ControlsGetAxis = [this](std::string_view name) { return name == "Radio" ? axis : 0.0f; };
    }
    void TearDown() override {
        // Virtual axes are static state, so one registered by a test would otherwise carry over
        // into the next.
        engine::VirtualInput::Clear();
        MusicTest::TearDown();
    }
    // Names are built from the position: the second clip of the first station is "Station 0/1". An
    // empty inner list makes a station with a name but no clips.
    void Stations(std::vector<std::vector<float>> stations) {
        int n = 0;
        for (const auto& lengths : stations) {
            RadioManager::RadioStation s;
            s.Name = "Station " + std::to_string(n);
            int i = 0;
            for (float len : lengths)
                s.AudioClips.emplace_back(Clip(s.Name + "/" + std::to_string(i++), len));
            radio->RadioStations.push_back(std::move(s));
            ++n;
        }
    }
    RadioManager::RadioStation& Current() { return radio->RadioStations[radio->currentRadioIndex]; }
    // The source of the music object, which the radio shares. Inside this class the name hides the
    // helper that takes a game object.
    AudioSource* Source() { return music->GetAudioSource(); }
    AudioClip* ClipOf(int station, int index) {
        return radio->RadioStations[station].AudioClips[index].Get();
    }

    BackgroundMusic* music = nullptr;
    RadioManager* radio = nullptr;
    engine::GameObject* panel = nullptr;
    float axis = 0;
};

// Station and clip are random, so the expected values are read through Current() after the radio
// has chosen.
TEST_F(RadioTest, GettingIntoAVehiclePlaysARandomStationAndShowsIt) {
    Stations({{60, 60}, {60, 60}, {60, 60}});
    radio->EnableRadio();
    EXPECT_TRUE(radio->isPlay);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(radio->RadioNameText->text, Current().Name);
    EXPECT_TRUE(Source()->IsPlaying());
    EXPECT_EQ(Source()->Clip(), Current().AudioClips[Current().CurrentClipIndex].Get());

    radio->DisableRadio();
    EXPECT_FALSE(radio->isPlay);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(Source()->IsPlaying());
}

TEST_F(RadioTest, TheStationNameGoesToTheHudLog) {
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
    (void)pool;
    engine::GameObject* sample = engine::GameObject::Create("Line", Rt().AssetScene());
    sample->AddComponent<engine::Text>();
    engine::GameObject* logObject = engine::GameObject::Create("Log");
    logObject->SetActive(false);
    auto* log = logObject->AddComponent<DunorGame::GlobalComponent::InGameLogManager>();
    log->TextSample = sample->GetComponent<engine::Text>();
    logObject->SetActive(true);
    // With a single station the random choice is certain to be "Station 0". The log is already
    // active when the radio announces the name.
    Stations({{60}});
    radio->EnableRadio();
    ASSERT_EQ(log->WaitingLines().size(), 1u);
    EXPECT_EQ(log->WaitingLines()[0]->GetComponent<engine::Text>()->text,
              log->MessageText(DunorGame::GlobalComponent::MessageType::RadioName, "Station 0"));
}

struct ResumeCase {
    const char* name;
    float away;      // seconds of physics time on the other station
    bool sameClip;   // back in the clip that was left
    float resumeAt;  // its position then (only for the same clip)
};
void PrintTo(const ResumeCase& k, std::ostream* os) {
    *os << k.name;
}

class ResumeTest : public RadioTest, public ::testing::WithParamInterface<ResumeCase> {};

// Leaving a station stores the physics time and the clip position. On return the time away is
// added to that position, and if the result is too close to the end of the clip, another clip
// plays. Here the clip is left at 60 of 180 s, so 30 s away resume at 90.
TEST_P(ResumeTest, AStationComesBackAsIfItHadKeptPlaying) {
    const ResumeCase& k = GetParam();
    Stations({{180, 180}, {300}});
    radio->EnableRadio();
    // EnableRadio picks at random, so the state is set by hand: station 0, its second clip, marked
    // as already visited and 60 s in. Without the mark a visit would follow the first-visit rules
    // instead.
    radio->currentRadioIndex = 0;  // leave station 0 whichever came first
    radio->RadioStations[0].CurrentClipIndex = 1;
    radio->RadioStations[0].StationEnabled = true;
    Source()->SetClip(ClipOf(0, 1));
    Source()->SetTime(60);
    // No tick runs between this reading and NextStation, so the recorded time has to equal it.
    const float left = engine::Time::FixedTime();
    radio->NextStation();
    EXPECT_FLOAT_EQ(radio->RadioStations[0].LastTime, left);
    EXPECT_NEAR(radio->RadioStations[0].LastClipTime, 60.0f, 0.01f);
    ASSERT_EQ(Source()->Clip(), ClipOf(1, 0));

    // Goes by physics time, the clock in which the radio measures the absence. The run may end
    // slightly past the target, so the precise check uses back - left and the one against the
    // table has a wider tolerance.
    RunUntilPhysicsTime(left + k.away);
    const float back = engine::Time::FixedTime();
    radio->PrevStation();
    ASSERT_EQ(radio->currentRadioIndex, 0);
    if (k.sameClip) {
        EXPECT_EQ(Source()->Clip(), ClipOf(0, 1));
        EXPECT_NEAR(Source()->Time(), 60.0f + (back - left), 0.011f);
        EXPECT_NEAR(Source()->Time(), k.resumeAt, 0.05f);
    } else {
        EXPECT_EQ(Source()->Clip(), ClipOf(0, 0));
        // Wherever the other clip starts, it must have at least ClipOffset, 1.5 s, left to play:
        // at most 178.5 for a clip of 180 s.
        EXPECT_LE(Source()->Time(), 180.0f - RadioManager::ClipOffset);
    }
    EXPECT_TRUE(Source()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Away, ResumeTest,
                         ::testing::Values(ResumeCase{"HalfAMinute", 30, true, 90},
                                           // 120 + 1.5 is not below the 120 s left in the clip
                                           ResumeCase{"TwoMinutes", 120, false, 0},
                                           ResumeCase{"JustInside", 118.4f, true, 178.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FirstVisitCase {
    const char* name;
    float physicsTime;   // when the station is first heard
    float otherLength;   // the clip it then plays (its first clip is 180 s)
    float minAt, maxAt;  // where that clip starts
};
void PrintTo(const FirstVisitCase& k, std::ostream* os) {
    *os << k.name;
}

class FirstVisitTest : public RadioTest, public ::testing::WithParamInterface<FirstVisitCase> {};

// With two clips the second one plays, at the offset the first would have reached by now. At 20 s
// that is 20. A clip of 10 s is entered at 10 - 1.5 = 8.5 at the latest, and one of 1 s at 0,
// since 1 - 1.5 is negative. At 200 s the first clip of 180 s is over, and the position is random
// between 0 and 60 - 1.5 = 58.5.
TEST_P(FirstVisitTest, AFirstVisitPlaysAnotherClipFromAPositionInsideIt) {
    const FirstVisitCase& k = GetParam();
    Stations({{180, k.otherLength}});
    RunUntilPhysicsTime(k.physicsTime);
    radio->EnableRadio();
    EXPECT_EQ(Source()->Clip(), ClipOf(0, 1));
    EXPECT_TRUE(Current().StationEnabled);
    EXPECT_GE(Source()->Time(), k.minAt);
    EXPECT_LE(Source()->Time(), k.maxAt);
}

INSTANTIATE_TEST_SUITE_P(Offsets, FirstVisitTest,
                         ::testing::Values(FirstVisitCase{"AtThePhysicsTime", 20, 60, 19.98f, 20.02f},
                                           // the first clip's offset would run past the other clip's end
                                           FirstVisitCase{"ClampedShortOfTheEnd", 20, 10, 8.49f, 8.51f},
                                           FirstVisitCase{"ClipShorterThanTheMargin", 20, 1, 0, 0},
                                           FirstVisitCase{"RandomWhenTheFirstClipIsOver", 200, 60, 0, 58.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Changing the station stores time and position, but switching the radio off does not. Both clocks
// are well past 0 by then, so the zeros show that nothing was written.
TEST_F(RadioTest, LeavingTheRadioDoesNotRecordTheStation) {
    Stations({{180, 180}});
    RunUntilPhysicsTime(1);
    radio->EnableRadio();
    RunUntilPhysicsTime(5);
    radio->DisableRadio();
    EXPECT_EQ(Current().LastTime, 0.0f);
    EXPECT_EQ(Current().LastClipTime, 0.0f);
}

// The radio goes on by itself when a clip ends. 200 ticks are 4 s, twice the clip length. The
// follower must begin near 0, unlike a first visit, which starts inside the clip.
TEST_F(RadioTest, AFinishedClipIsFollowedByAnotherOfTheStationFromItsStart) {
    Stations({{2, 2, 2}});
    radio->EnableRadio();
    const AudioClip* first = Source()->Clip();
    for (int i = 0; i < 200 && Source()->Clip() == first; ++i) Tick();
    ASSERT_NE(Source()->Clip(), first);
    EXPECT_TRUE(Source()->IsPlaying());
    EXPECT_LT(Source()->Time(), 0.1f);
}

struct AxisCase {
    const char* name;
    float pressed;
    int move;  // station index change on release
};
void PrintTo(const AxisCase& k, std::ostream* os) {
    *os << k.name;
}

// Holding the control changes nothing, however long; the release moves by one station. A light
// press of 0.3 counts as a full one.
class RadioAxisTest : public RadioTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(RadioAxisTest, TheStationChangesOnceWhenTheControlIsReleased) {
    const AxisCase& k = GetParam();
    Stations({{60}, {60}, {60}});
    radio->EnableRadio();
    const int before = radio->currentRadioIndex;
    axis = k.pressed;
    Ticks(10);
    EXPECT_EQ(radio->currentRadioIndex, before);
    axis = 0;
    Ticks(10);
    // Adding 3 keeps the sum from going negative: down from station 0 gives (0 - 1 + 3) % 3 = 2,
    // the last station.
    EXPECT_EQ(radio->currentRadioIndex, (before + k.move + 3) % 3);
    EXPECT_EQ(radio->RadioNameText->text, Current().Name);
}

INSTANTIATE_TEST_SUITE_P(Directions, RadioAxisTest,
                         ::testing::Values(AxisCase{"Up", 1, 1}, AxisCase{"Down", -1, -1},
                                           AxisCase{"Light", 0.3f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioTest, WithoutAControlsFacadeTheEnginesRadioAxisIsRead) {
    // Removes the seam set by the fixture, so the radio falls back to the engine's input. That
    // needs the input module and a registered axis.
    AudioSeams::ControlsGetAxis = nullptr;
    engine::InputModule::Install(Rt());
    engine::VirtualInput::RegisterAxis("Radio");
    Stations({{60}, {60}});
    radio->EnableRadio();
    const int before = radio->currentRadioIndex;
    engine::VirtualInput::SetAxis("Radio", 1);
    Ticks(3);
    engine::VirtualInput::SetAxis("Radio", 0);
    Ticks(3);
    // With two stations, the next one is always the other one: 1 - before.
    EXPECT_EQ(radio->currentRadioIndex, 1 - before);
}

// Without stations the calls are harmless and the radio counts as on, though silent. With one
// empty station NextStation wraps round to it: its name is shown, and the leftover clip must be
// stopped because there is nothing to replace it.
TEST_F(RadioTest, EmptyStationsStaySilentAndNoStationsChangeNothing) {
    radio->EnableRadio();
    radio->NextStation();
    radio->PrevStation();
    Ticks(3);
    EXPECT_TRUE(radio->isPlay);
    EXPECT_FALSE(Source()->IsPlaying());

    Stations({{}});
    Source()->SetClip(Clip("leftover", 30));
    Source()->Play();
    radio->NextStation();
    Ticks(3);
    EXPECT_FALSE(Source()->IsPlaying());
    EXPECT_EQ(radio->RadioNameText->text, "Station 0");
}

// The quest music takes over the shared source in a loop and blocks the radio, so EnableRadio has
// no effect until the quest ends. Stopping it lifts the block, clears the loop and asks the seam
// whether the player sits in a vehicle with a radio: if so, the radio comes on again, otherwise
// the source falls silent.
TEST_F(RadioTest, ATimedMissionSilencesAndBlocksTheRadioUntilItEnds) {
    bool inCarWithRadio = true;
    AudioSeams::PlayerInVehicleWithRadio = [&] { return inCarWithRadio; };
    Stations({{60, 60}});
    radio->EnableRadio();
    music->PlayTimeQuestClip();
    EXPECT_FALSE(radio->isPlay);
    EXPECT_TRUE(radio->BlockRadio);
    EXPECT_EQ(Source()->Clip(), music->TimeQuestClip.Get());
    EXPECT_TRUE(Source()->loop);
    EXPECT_TRUE(Source()->IsPlaying());

    radio->EnableRadio();  // getting into a car during the mission
    EXPECT_FALSE(radio->isPlay);
    EXPECT_EQ(Source()->Clip(), music->TimeQuestClip.Get());

    music->StopTimeQuestClip();
    EXPECT_FALSE(radio->BlockRadio);
    EXPECT_FALSE(Source()->loop);
    EXPECT_TRUE(radio->isPlay);
    EXPECT_NE(Source()->Clip(), music->TimeQuestClip.Get());

    // The second round starts with the radio off and ends with the player outside a vehicle, so
    // nothing may switch it on.
    radio->DisableRadio();
    music->PlayTimeQuestClip();
    inCarWithRadio = false;
    music->StopTimeQuestClip();
    EXPECT_FALSE(radio->isPlay);
    EXPECT_FALSE(Source()->IsPlaying());
}

TEST_F(RadioTest, TheTimedMissionMusicPlaysWithoutARadioOrAPlayer) {
    engine::Destroy(radio->GetGameObject());
    // Acts like a game without a player, where the query throws. An exception escaping from
    // PlayTimeQuestClip or StopTimeQuestClip would fail the test, and the music still has to stop.
    AudioSeams::PlayerInVehicleWithRadio = []() -> bool {
        throw engine::InvalidOperationException("PlayerInteractionsManager is not initialized");
    };
    music->PlayTimeQuestClip();
    EXPECT_TRUE(Source()->IsPlaying());
    music->StopTimeQuestClip();
    EXPECT_FALSE(Source()->IsPlaying());
}

}  // namespace
}  // namespace sound_test
