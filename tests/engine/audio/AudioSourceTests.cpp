/*
 * Checks the playback state of AudioSource: its time, scheduling, one-shots, pausing, clip
 * changes, destruction and copying. Nearly all tests run twice, once without an output device and
 * once asking for the default one, because state and timing must come out the same either way. The
 * usual path is to install audio, make a source from a generated tone, start it, advance real time
 * with Tick or Ticks, and compare its time and playing flag. The last tests cover the log message
 * without a device and the clock without the module.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

using audio_test::AudioFixture;
using audio_test::ToneClip;

// Gives the suffix of the parameterized test names. Default reads as "Device" even on a machine
// where none can be opened.
const char* OutputName(AudioOutput o) {
    return o == AudioOutput::None ? "NoDevice" : "Device";
}

// --- Playback timeline: the same state and timing with and without an output device ----------

struct TimelineCase {
    const char* name;
    bool loop;
    float pitch;
    float startAt;  // time set before Play
    int ticks;
    double dt;
    // Clip time is startAt + ticks * dt * pitch: seven ticks of 0.25 at pitch 0.5 give 0.875.
    // Looping wraps it, so 0.8 + 0.3 becomes 0.1; without looping, passing the end stops the
    // source and rewinds it to 0.
    double expectTime;
    bool expectPlaying;
};
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

// All on a 1 s clip.
const TimelineCase kTimelines[] = {
    {"MidClip", false, 1.0f, 0.0f, 2, 0.25, 0.5, true},
    {"EndsAndRewinds", false, 1.0f, 0.0f, 5, 0.25, 0.0, false},
    {"LoopWraps", true, 1.0f, 0.0f, 5, 0.25, 0.25, true},
    {"DoublePitch", false, 2.0f, 0.0f, 1, 0.25, 0.5, true},
    {"DoublePitchEndsEarly", false, 2.0f, 0.0f, 3, 0.25, 0.0, false},
    {"HalfPitch", false, 0.5f, 0.0f, 7, 0.25, 0.875, true},
    {"StartsAtSetTime", false, 1.0f, 0.8f, 1, 0.1, 0.9, true},
    {"SetTimeNearEndFinishes", false, 1.0f, 0.8f, 1, 0.3, 0.0, false},
    {"LoopFromSetTime", true, 1.0f, 0.8f, 1, 0.3, 0.1, true},
    {"ZeroPitchHolds", false, 0.0f, 0.3f, 4, 0.25, 0.3, true},
    {"LongFrameIsHeardInFull", false, 1.0f, 0.0f, 1, 0.6, 0.6, true},
};

// Each row is paired with each output, so one expected value has to hold for both.
class TimelineTest : public AudioFixture,
                     public ::testing::WithParamInterface<std::tuple<TimelineCase, AudioOutput>> {};

TEST_P(TimelineTest, AdvancesWithRealTimeAndPitch) {
    const auto& [c, output] = GetParam();
    InstallAudio(output);
    AudioSource* s = MakeSource(ToneClip("second", 1.0));
    s->loop = c.loop;
    s->pitch = c.pitch;
    // Set while stopped, so Play starts from here instead of from 0.
    s->SetTime(c.startAt);
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    Ticks(c.ticks, c.dt);
    EXPECT_NEAR(s->Time(), c.expectTime, 1e-4);
    EXPECT_EQ(s->IsPlaying(), c.expectPlaying);
    // The clip has 1000 samples per second. The small addition keeps a product such as 899.9999
    // from rounding down to the sample before.
    EXPECT_EQ(s->TimeSamples(), static_cast<int>(std::floor(c.expectTime * 1000 + 1e-3)));
}

INSTANTIATE_TEST_SUITE_P(Audio, TimelineTest,
                         ::testing::Combine(::testing::ValuesIn(kTimelines),
                                            ::testing::Values(AudioOutput::None, AudioOutput::Default)),
                         [](const auto& info) {
                             // Yields names such as "MidClip_NoDevice".
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    OutputName(std::get<1>(info.param));
                         });

// --- Behaviours that must not depend on the output either ------------------------------------

class SourceTest : public AudioFixture, public ::testing::WithParamInterface<AudioOutput> {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        InstallAudio(GetParam());
    }
};

TEST_P(SourceTest, ScheduledPlaybackWaitsForTheAudioClock) {
    // Moves the clock off zero first, so a start time mistaken for a delay would be noticed.
    Tick(0.1);
    AudioSource* s = MakeSource(ToneClip("beat", 1.0));
    const double start = AudioSettings::DspTime() + 0.25;
    s->PlayScheduled(start);
    EXPECT_TRUE(s->IsPlaying())
        << "a scheduled source counts as playing, so callers do not schedule it again";
    // The clock goes from 0.1 to 0.3 and the start is at 0.35, so the source still waits at time
    // 0.
    Ticks(2, 0.1);
    EXPECT_LT(AudioSettings::DspTime(), start);
    EXPECT_EQ(s->Time(), 0.0f);
    Tick(0.1);  // the clock passes the start 0.05 s into this frame
    EXPECT_NEAR(s->Time(), 0.05, 1e-6);
    Tick(0.1);
    EXPECT_NEAR(s->Time(), 0.15, 1e-6);
}

TEST_P(SourceTest, DelayedAndPastSchedulesStartFromTheirOwnMoment) {
    AudioSource* late = MakeSource(ToneClip("late", 1.0), "Late");
    AudioSource* past = MakeSource(ToneClip("past", 1.0), "Past");
    // Both sources are started with the clock at 0.5, so the delayed one is due at 0.8 on the
    // clock.
    Tick(0.5);
    late->PlayDelayed(0.3f);
    past->PlayScheduled(AudioSettings::DspTime() - 10.0);
    Tick(0.2);
    EXPECT_EQ(late->Time(), 0.0f);
    EXPECT_NEAR(past->Time(), 0.2, 1e-6) << "a start in the past plays at once, not from the past";
    // The clock goes from 0.7 to 0.9, which is 0.1 past the delayed start.
    Tick(0.2);
    EXPECT_NEAR(late->Time(), 0.1, 1e-6);
}

TEST_P(SourceTest, PlayCancelsASchedule) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->PlayDelayed(5.0f);
    // Replaces the pending 5 s delay; if the schedule survived, the time would still be 0 after
    // the tick.
    s->Play();
    Tick(0.2);
    EXPECT_NEAR(s->Time(), 0.2, 1e-6);
}

TEST_P(SourceTest, OneShotPlaysOverTheMainClipWithoutStoppingIt) {
    AudioSource* s = MakeSource(ToneClip("music", 2.0));
    s->loop = true;
    s->Play();
    Tick(0.3);
    s->PlayOneShot(ToneClip("blip", 0.25), 0.5f);
    s->PlayOneShot(ToneClip("blip2", 0.5));
    EXPECT_EQ(s->ActiveOneShotCount(), 2);
    // 0.3 s outlasts the first one-shot but not the second, which ends within the next tick at 0.6
    // s. Neither moves the main clip's own time.
    Tick(0.3);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.6, 1e-6);
    EXPECT_EQ(s->ActiveOneShotCount(), 1) << "the 0.25 s one-shot has ended";
    Tick(0.3);
    EXPECT_EQ(s->ActiveOneShotCount(), 0);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.9, 1e-6);
}

TEST_P(SourceTest, OneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    // With no main clip, the playing flag depends on the one-shot alone.
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(ToneClip("shot", 0.3));
    EXPECT_TRUE(s->IsPlaying());
    Tick(0.2);
    EXPECT_TRUE(s->IsPlaying());
    Tick(0.2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_P(SourceTest, StopEndsMainClipAndOneShotsAndRewinds) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->Play();
    s->PlayOneShot(ToneClip("shot", 1.0));
    Tick(0.4);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    EXPECT_EQ(s->ActiveOneShotCount(), 0);
    // One more tick shows that nothing left over starts the source again.
    Tick(0.1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_P(SourceTest, KeepsPlayingAtTimeScaleZero) {
    // Game time stands still while audio follows real time, so sounds go on while the game is
    // frozen.
    Time::SetTimeScale(0.0f);
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->Play();
    Ticks(5, 0.1);
    EXPECT_EQ(Time::GameTime(), 0.0f);
    EXPECT_NEAR(s->Time(), 0.5, 1e-6);
    EXPECT_NEAR(AudioSettings::DspTime(), 0.5, 1e-9);
    // 5 + 6 ticks of 0.1 s make 1.1 s, past the end of the 1 s clip.
    Ticks(6, 0.1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_P(SourceTest, MuteAndVolumeSilenceWithoutStoppingTime) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->Play();
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.5f);
    s->mute = true;
    Tick(0.3);
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.3, 1e-6);
    s->mute = false;
    // Zero volume is tried apart from mute, because neither may be treated as a stop: time has to
    // reach 0.6.
    s->volume = 0.0f;
    Tick(0.3);
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
    EXPECT_NEAR(s->Time(), 0.6, 1e-6);
}

TEST_P(SourceTest, PauseFreezesTimeUntilUnpaused) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->Play();
    Tick(0.2);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // These 0.6 s must not count. After UnPause the time goes on from 0.2, so one more tick gives
    // 0.4.
    Ticks(3, 0.2);
    EXPECT_NEAR(s->Time(), 0.2, 1e-6);
    s->UnPause();
    Tick(0.2);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.4, 1e-6);
    s->Pause();
    // Play, unlike UnPause, does not resume from the held position.
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f) << "Play on a paused source starts over";
}

TEST_P(SourceTest, ListenerPauseFreezesAllButSourcesThatIgnoreIt) {
    AudioSource* world = MakeSource(ToneClip("world", 1.0), "World");
    AudioSource* menu = MakeSource(ToneClip("menu", 1.0), "Menu");
    menu->ignoreListenerPause = true;
    world->Play();
    menu->Play();
    // Set after both sources have started, so it must hold one that is already playing.
    AudioListener::SetPause(true);
    Tick(0.3);
    EXPECT_EQ(world->Time(), 0.0f);
    EXPECT_NEAR(menu->Time(), 0.3, 1e-6);
    AudioListener::SetPause(false);
    // The world source begins from 0 here, as the paused 0.3 s were not added to it.
    Tick(0.3);
    EXPECT_NEAR(world->Time(), 0.3, 1e-6);
}

TEST_P(SourceTest, ChangingTheClipStopsButTheSameClipDoesNot) {
    AudioClip* a = ToneClip("a", 1.0);
    AudioSource* s = MakeSource(a);
    s->Play();
    Tick(0.3);
    // Assigning the clip it already has must not interrupt playback; a different clip stops the
    // source and rewinds it.
    s->SetClip(a);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.3, 1e-6);
    s->SetClip(ToneClip("b", 1.0));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    s->SetTime(0.5f);
    s->Play();
    Tick(0.1);
    EXPECT_NEAR(s->Time(), 0.6, 1e-6) << "a stopped source starts where its time was set";
    s->Play();
    EXPECT_EQ(s->Time(), 0.0f) << "Play on a playing source starts over";
}

TEST_P(SourceTest, TimeIsClampedIntoTheClip) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    // Times beyond the end are held at the clip length and negative ones at 0.
    s->SetTime(5.0f);
    EXPECT_FLOAT_EQ(s->Time(), 1.0f);
    s->SetTime(-1.0f);
    EXPECT_EQ(s->Time(), 0.0f);
    s->SetTimeSamples(250);
    EXPECT_FLOAT_EQ(s->Time(), 0.25f);
    EXPECT_EQ(s->TimeSamples(), 250);
    s->SetClip(nullptr);
    // Without a clip there is no range to move in, so the time stays 0.
    s->SetTime(0.5f);
    EXPECT_EQ(s->Time(), 0.0f);
    s->Play();
    EXPECT_FALSE(s->IsPlaying()) << "nothing to play";
}

TEST_P(SourceTest, ClipAtPointIsCleanedUpAfterTheClip) {
    Time::SetTimeScale(0.0f);  // real time decides, not game time
    AudioSource* s = AudioSource::PlayClipAtPoint(ToneClip("boom", 0.45), {3, 0, 4}, 0.7f);
    ASSERT_NE(s, nullptr);
    // A Ref can be tested after the object is destroyed. The raw pointer `s` may be used only
    // while this is still true.
    Ref<GameObject> go = s->GetGameObject();
    EXPECT_EQ(go->GetName(), "One shot audio");
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(3, 0, 4));
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->volume, 0.7f);
    // 0.4 s is short of the 0.45 s clip; the next tick reaches 0.5 s and must remove the object.
    Ticks(4, 0.1);
    ASSERT_TRUE(go);
    EXPECT_TRUE(s->IsPlaying());
    Tick(0.1);
    EXPECT_FALSE(go) << "destroyed once the clip has played";
    Tick(0.1);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1.0f), nullptr);
}

TEST_P(SourceTest, DestroyingAPlayingSourceForgetsIt) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->loop = true;
    s->Play();
    s->PlayOneShot(ToneClip("shot", 1.0));
    Tick(0.1);
    Ref<AudioSource> ref = s;
    Destroy(s->GetGameObject());
    // The object is gone as soon as Destroy returns, with no tick needed, and the list of sources
    // must drop it at once.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(AudioSource::AllSources().empty());
    // Runs the module after the removal, and then with a new source, to show that no state of the
    // destroyed one is still updated or picked up.
    Ticks(3, 0.1);
    AudioSource* other = MakeSource(ToneClip("other", 1.0));
    other->Play();
    Tick(0.1);
    EXPECT_NEAR(other->Time(), 0.1, 1e-6);
}

TEST_P(SourceTest, DestroyingTheClipStopsItsSources) {
    AudioClip* clip = ToneClip("doomed", 1.0);
    AudioSource* s = MakeSource(clip);
    s->Play();
    Tick(0.1);
    Destroy(clip);
    // The source outlives its clip; after this tick it has stopped and its clip reads as null.
    Tick(0.1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Clip(), nullptr);
}

TEST_P(SourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    // Set after the component was already enabled, so it does not start the source by itself; that
    // takes the next enable.
    s->playOnAwake = true;
    s->Play();
    Tick(0.3);
    s->GetGameObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    {
        // The capture lives only in this block, so it sees just the messages from playing a
        // disabled source. Play must warn and change nothing.
        LogCapture log;
        s->Play();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));
        EXPECT_FALSE(s->IsPlaying());
    }
    s->GetGameObject()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    // Re-enabling starts the clip from the beginning, not from the 0.3 s reached before.
    EXPECT_EQ(s->Time(), 0.0f);
    s->playOnAwake = false;
    // Switching the component off and on, rather than the object, must not start playback while
    // playOnAwake is off.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_P(SourceTest, CopiesKeepTheirSettingsAndPlayOnAwake) {
    AudioClip* clip = ToneClip("clip", 1.0);
    AudioSource* s = MakeSource(clip);
    s->volume = 0.25f;
    s->pitch = 1.5f;
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->maxDistance = 42.0f;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->playOnAwake = true;
    // Changing the settings on the original did not start it, but the copy is enabled with
    // playOnAwake already true, so only the copy plays.
    GameObject* copy = Instantiate(s->GetGameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Clip(), clip);
    EXPECT_EQ(c->volume, 0.25f);
    EXPECT_EQ(c->pitch, 1.5f);
    EXPECT_TRUE(c->loop);
    EXPECT_EQ(c->maxDistance, 42.0f);
    EXPECT_EQ(c->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_FALSE(s->IsPlaying());
}

TEST_P(SourceTest, PlayingLogsNoWarningsOrErrors) {
    LogCapture log;
    AudioSource* s = MakeSource(ToneClip("clip", 0.3));
    s->Play();
    s->PlayOneShot(ToneClip("shot", 0.2));
    AudioSource::PlayClipAtPoint(ToneClip("point", 0.2), {1, 2, 3});
    // 0.5 s is longer than all three sounds, so their endings and the cleanup of the temporary
    // object are covered too.
    Ticks(10, 0.05);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceTest, ::testing::Values(AudioOutput::None, AudioOutput::Default),
                         [](const auto& info) { return std::string(OutputName(info.param)); });

// --- Running without a device -----------------------------------------------------------------

TEST_F(AudioFixture, WithoutADeviceSaysSoOnceAsInformation) {
    LogCapture log;
    InstallAudio(AudioOutput::None);
    // The second call asks for another output, yet it must return the first module and open no
    // device.
    EXPECT_EQ(AudioModule::Install(Rt(), AudioOutput::Default), module_)
        << "installing twice keeps the first";
    EXPECT_FALSE(module_->HasDevice());
    EXPECT_EQ(AudioSettings::OutputSampleRate(), 0);
    // Many frames without a device, to show that the message is not repeated per tick.
    Ticks(20, 0.05);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text,
              "Audio: running without an output device (output disabled); sounds play silently");
}

TEST_F(AudioFixture, DspTimeIsZeroWithoutTheModule) {
    // AudioFixture does not install audio by itself, so the clock has nothing to advance it and
    // reads 0.
    Tick(0.5);
    EXPECT_EQ(AudioSettings::DspTime(), 0.0);
}

}  // namespace
}  // namespace engine
