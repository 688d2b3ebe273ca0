/*
 * Checks how loud a source ends up: the distance rolloff, the product of source, mixer group and
 * listener volumes, and the loading of mixer groups from JSON settings. Two tables drive
 * parameterized tests that set up one source per row and compare the computed gain, with no output
 * device needed. Listener volume and pause are global, and InstallAudio resets them, so a test
 * that changes them for its own use must do so after installing. The asset tests swap the asset
 * root for a temporary directory and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using audio_test::AudioFixture;
using audio_test::ToneClip;

// --- Distance attenuation ---------------------------------------------------------------------

struct DistanceCase {
    const char* name;
    AudioRolloffMode mode;
    // 0 ignores distance, 1 applies the rolloff in full, and values between mix the two.
    float blend;
    float minDistance;
    float maxDistance;
    float distance;
    float expectGain;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the row's name instead of raw bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

// Logarithmic gain is min / distance, so min 5 at distance 20 gives 0.25; beyond max it holds the
// value at max, 1 / 10 = 0.1. Linear gain is (max - distance) / (max - min): (11 - 6) / 10 = 0.5.
// A half blend averages flat and positioned gain: (1 + 0.5) / 2 = 0.75. The last row has min equal
// to max, where the linear formula would divide by zero.
const DistanceCase kDistances[] = {
    {"FlatIgnoresDistance", AudioRolloffMode::Logarithmic, 0.0f, 1, 500, 100, 1.0f},
    {"LogInsideMinIsFull", AudioRolloffMode::Logarithmic, 1.0f, 1, 500, 0.5f, 1.0f},
    {"LogHalvesAtTwiceMin", AudioRolloffMode::Logarithmic, 1.0f, 1, 500, 2, 0.5f},
    {"LogScalesWithMin", AudioRolloffMode::Logarithmic, 1.0f, 5, 500, 20, 0.25f},
    {"LogHoldsBeyondMax", AudioRolloffMode::Logarithmic, 1.0f, 1, 10, 1000, 0.1f},
    {"LinearHalfway", AudioRolloffMode::Linear, 1.0f, 1, 11, 6, 0.5f},
    {"LinearSilentBeyondMax", AudioRolloffMode::Linear, 1.0f, 1, 11, 20, 0.0f},
    {"CustomActsLinear", AudioRolloffMode::Custom, 1.0f, 1, 11, 6, 0.5f},
    {"HalfBlendMixesFlatAndPositioned", AudioRolloffMode::Logarithmic, 0.5f, 1, 500, 2, 0.75f},
    {"LinearWithEmptyRangeCutsAtMin", AudioRolloffMode::Linear, 1.0f, 3, 3, 4, 0.0f},
};

class DistanceTest : public AudioFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceTest, GainFollowsTheRolloff) {
    const DistanceCase& c = GetParam();
    InstallAudio(AudioOutput::None);
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->rolloffMode = c.mode;
    s->spatialBlend = c.blend;
    s->minDistance = c.minDistance;
    s->maxDistance = c.maxDistance;
    s->GetTransform()->SetPosition({0, 0, c.distance});
    // Asked directly for a listener at the origin; the check below must arrive at the same gain
    // through the whole volume chain.
    EXPECT_NEAR(s->DistanceGain(Vector3::Zero()), c.expectGain, 1e-5);
    EXPECT_NEAR(s->EffectiveVolume(), c.expectGain, 1e-5) << "no listener: heard from the origin";
}

// The row names become test names, so they must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Audio, DistanceTest, ::testing::ValuesIn(kDistances),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, TheFirstEnabledListenerIsTheEars) {
    InstallAudio(AudioOutput::None);
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->spatialBlend = 1.0f;
    s->GetTransform()->SetPosition({10, 0, 0});
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<AudioListener>();
    camera->GetTransform()->SetPosition({8, 0, 0});
    GameObject* spare = GameObject::Create("Spare");
    spare->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), camera->GetComponent<AudioListener>());
    // The camera at x = 8 is 2 units from the source at x = 10, giving 1 / 2.
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.5f);
    // Disabling the camera hands over to the spare listener, which stands at the origin 10 units
    // away: 1 / 10.
    camera->SetActive(false);
    EXPECT_EQ(AudioListener::Active(), spare->GetComponent<AudioListener>());
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.1f);
}

// --- Volume chain: source, mixer group, listener ----------------------------------------------

struct VolumeCase {
    const char* name;
    float volume;
    bool mute;
    float groupVolume;  // negative: no group
    float listenerVolume;
    bool ignoreListenerVolume;
    float expect;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

// For example, "ListenerScales" is 0.8 * 0.5 * 0.5 = 0.2, and ignoring the listener drops the last
// factor, leaving 0.4. The out-of-range row would multiply to 6 but must come out as 1.
const VolumeCase kVolumes[] = {
    {"Plain", 0.8f, false, -1, 1, false, 0.8f},
    {"Muted", 0.8f, true, 1, 1, false, 0.0f},
    {"GroupScales", 0.8f, false, 0.5f, 1, false, 0.4f},
    {"GroupAtZeroSilences", 1.0f, false, 0.0f, 1, false, 0.0f},
    {"ListenerScales", 0.8f, false, 0.5f, 0.5f, false, 0.2f},
    {"IgnoringTheListener", 0.8f, false, 0.5f, 0.5f, true, 0.4f},
    {"OutOfRangeIsClamped", 2.0f, false, 3.0f, 1, false, 1.0f},
};

class VolumeTest : public AudioFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, EffectiveVolumeMultipliesTheChain) {
    const VolumeCase& c = GetParam();
    InstallAudio(AudioOutput::None);
    AudioSource* s = MakeSource(ToneClip("clip", 1.0));
    s->volume = c.volume;
    s->mute = c.mute;
    s->ignoreListenerVolume = c.ignoreListenerVolume;
    if (c.groupVolume >= 0) {
        // Groups are shared by name, so each row uses its own name to keep one row's volume from
        // reaching another.
        AudioMixerGroup* g = AudioMixerGroup::Get(std::string("Test") + c.name);
        ASSERT_NE(g, nullptr);
        g->volume = c.groupVolume;
        s->outputAudioMixerGroup = g;
    }
    // Has to follow InstallAudio, which sets the listener volume back to 1.
    AudioListener::SetVolume(c.listenerVolume);
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Audio, VolumeTest, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, InstallingTheModuleResetsListenerGlobals) {
    // Both globals are changed before the install, standing for what an earlier run left behind.
    AudioListener::SetVolume(0.3f);
    AudioListener::SetPause(true);
    InstallAudio(AudioOutput::None);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AudioListener::Pause());
}

// --- Mixer groups as assets --------------------------------------------------------------------

class MixerAssetTest : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "dunor-mixers-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the directory, so it needs the string's
        // own writable buffer; the finished path is read back from it.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "mixers");
        // Saved before the switch, since the root is global and TearDown has to restore it for
        // other tests.
        oldRoot_ = Assets::Root();
        Assets::SetRoot(root_.string());
        InstallAudio(AudioOutput::None);
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot_);
        std::error_code ec;
        // The error_code overload reports a failed removal through `ec` instead of throwing out of
        // TearDown.
        fs::remove_all(root_, ec);
        AudioFixture::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads it. Its directory must already exist.
        std::ofstream(root_ / relative) << text;
    }

    fs::path root_;
    std::string oldRoot_;
};

TEST_F(MixerAssetTest, GroupsAreSharedByNameAndReadTheirSettings) {
    Write("mixers/Music.json", R"({"volume": 0.25, "mixer": "Main"})");
    AudioMixerGroup* music = AudioMixerGroup::Get("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetName(), "Music");
    EXPECT_EQ(music->volume, 0.25f);
    ASSERT_TRUE(music->audioMixer);
    EXPECT_EQ(music->audioMixer->GetName(), "Main");
    // Loading by path without the extension yields the very same object, so a volume change
    // through one route is seen through the other.
    EXPECT_EQ(Assets::Load<AudioMixerGroup>("mixers/Music"), music);

    // No such file was written: the group is still created, with full volume and no mixer.
    AudioMixerGroup* effects = AudioMixerGroup::Get("Effects");
    ASSERT_NE(effects, nullptr) << "a group needs no file";
    EXPECT_EQ(effects->volume, 1.0f);
    EXPECT_FALSE(effects->audioMixer);
}

TEST_F(MixerAssetTest, ABrokenSettingsFileIsAnErrorNamingIt) {
    // One file is malformed JSON and the other is valid JSON with a value of the wrong type.
    // Unlike a missing file, both give null rather than a default group.
    Write("mixers/Broken.json", "{ volume: ");
    Write("mixers/Wrong.json", R"({"volume": "loud"})");
    LogCapture log;
    EXPECT_EQ(AudioMixerGroup::Get("Broken"), nullptr);
    EXPECT_EQ(AudioMixerGroup::Get("Wrong"), nullptr);
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 2);
    // Entries are in the order of the two Get calls above.
    EXPECT_NE(log.Entries()[0].text.find("mixers/Broken.json"), std::string::npos) << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[1].text.find("mixers/Wrong"), std::string::npos) << log.Entries()[1].text;
}

}  // namespace
}  // namespace engine
