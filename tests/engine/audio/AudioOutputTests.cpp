/*
 * Measures the signal the audio module renders through a loopback device, so that play, pause,
 * volume and destruction are checked by their sound and not only by their state. Level() is the
 * common probe: it ticks the runtime, renders, and returns a loudness that tests compare with
 * silence or with an earlier reading. Since it ticks, each reading also moves playback and the
 * audio clock on by 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

using audio_test::AudioFixture;
using audio_test::ToneClip;

// What reaches the speakers, rendered through OpenAL's loopback device: proves that the simulated
// state is what the device plays.
class OutputTest : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        InstallAudio(AudioOutput::Loopback);
        // Skipping in SetUp also skips the test body, so tests can rely on a device being there.
        if (!module_->HasDevice()) GTEST_SKIP() << "no OpenAL loopback device";
        // The rate is known only after the install; making the tone at that same rate avoids
        // resampling.
        rate_ = AudioSettings::OutputSampleRate();
        tone_ = ToneClip("tone", 2.0, rate_, 441.0f);
    }
    // RMS of a tenth of a second, after the device has had a frame to take the new state and a
    // short while to ramp its gains.
    double Level() {
        Tick(0.02);
        // Two interleaved channels of rate_ / 10 frames each, while RenderLoopback counts in
        // frames.
        std::vector<float> out(2 * rate_ / 10);
        // This block holds the gain ramp and is thrown away: the second render overwrites it
        // before the sum is taken.
        module_->RenderLoopback(out.data(), rate_ / 10);
        module_->RenderLoopback(out.data(), rate_ / 10);
        double sum = 0;
        for (float v : out) sum += double(v) * v;
        return std::sqrt(sum / out.size());
    }

    int rate_ = 0;
    AudioClip* tone_ = nullptr;
};

TEST_F(OutputTest, DeviceRunsAtTheLoopbackRate) {
    EXPECT_EQ(rate_, AudioModule::kLoopbackFrequency);
    EXPECT_FALSE(module_->DeviceName().empty());
}

TEST_F(OutputTest, PlayingIsHeardAndStoppingSilences) {
    AudioSource* s = MakeSource(tone_);
    s->loop = true;
    EXPECT_LT(Level(), 1e-6);
    s->Play();
    const double full = Level();
    EXPECT_GT(full, 0.05);
    s->Stop();
    EXPECT_LT(Level(), 1e-6);
}

TEST_F(OutputTest, VolumeMuteAndGroupScaleTheSignal) {
    AudioSource* s = MakeSource(tone_);
    s->loop = true;
    s->Play();
    // Later readings are divided by this one, so the test does not depend on the device's absolute
    // output level.
    const double full = Level();
    s->volume = 0.5f;
    EXPECT_NEAR(Level() / full, 0.5, 0.02);
    AudioListener::SetVolume(0.5f);
    // Source and listener volume multiply: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Level() / full, 0.25, 0.02);
    s->mute = true;
    EXPECT_LT(Level(), 1e-6);
    // Mute silences the signal but the source still counts as playing.
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(OutputTest, PauseAndListenerPauseSilenceUntilResumed) {
    AudioSource* s = MakeSource(tone_);
    s->loop = true;
    s->Play();
    const double full = Level();
    s->Pause();
    EXPECT_LT(Level(), 1e-6);
    s->UnPause();
    EXPECT_NEAR(Level() / full, 1.0, 0.02);
    AudioListener::SetPause(true);
    EXPECT_LT(Level(), 1e-6);
    AudioListener::SetPause(false);
    EXPECT_NEAR(Level() / full, 1.0, 0.02);
}

TEST_F(OutputTest, OneShotsAndScheduledStartsAreHeardWhenDue) {
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(tone_, 0.5f);
    EXPECT_GT(Level(), 0.02);
    s->Stop();
    EXPECT_LT(Level(), 1e-6);
    s->SetClip(tone_);
    s->PlayDelayed(0.1f);
    EXPECT_LT(Level(), 1e-6) << "still waiting for its start";
    // The Level() call above used 0.02 s of the 0.1 s delay; these five ticks bring it to 0.12 s,
    // past the start.
    Ticks(5, 0.02);
    EXPECT_GT(Level(), 0.05);
}

TEST_F(OutputTest, DestroyingASourceOrItsClipSilencesIt) {
    AudioSource* s = MakeSource(tone_);
    s->loop = true;
    s->Play();
    EXPECT_GT(Level(), 0.05);
    Destroy(s->GetGameObject());
    EXPECT_LT(Level(), 1e-6);

    AudioClip* other = ToneClip("other", 1.0, rate_, 300.0f);
    AudioSource* t = MakeSource(other, "Other");
    t->loop = true;
    t->Play();
    EXPECT_GT(Level(), 0.05);
    // Here the source stays alive and only its clip goes, which must silence it as well.
    Destroy(other);
    EXPECT_LT(Level(), 1e-6);
}

}  // namespace
}  // namespace engine
