/*
 * Tests WAV parsing, encoding and clip loading without any stored sample files. Small helpers
 * assemble a file byte by byte from chunks, which lets the tables describe both valid files and
 * precisely damaged ones. Two parameterised tests feed those tables to the parser, comparing
 * decoded samples or the reported reason. The loader tests write such bytes into a temporary asset
 * root, so the process-wide root has to be swapped before a load and restored afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Appends the low bytes of v, lowest first, as WAV requires: 22050 (0x5622) in 4 bytes becomes 22
// 56 00 00. At most 4 bytes may be asked for, since shifting a 32-bit value by 32 is undefined.
void Put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Writes exactly four characters and no terminator, so shorter names need padding, as in "fmt ".
void Tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// The default for declared means "use the real size"; another value makes the header disagree with
// the body, which is how a truncated chunk is made.
Bytes Chunk(const char* tag, const Bytes& body, uint32_t declared = 0xFFFFFFFF) {
    Bytes b;
    Tag(b, tag);
    Put(b, declared == 0xFFFFFFFF ? uint32_t(body.size()) : declared, 4);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the size: a 3-byte body
    // declares 3 but occupies 4.
    if (body.size() & 1) b.push_back(0);
    return b;
}

// Builds a 16-byte format body, or 40 bytes for the extensible tag 0xFFFE, where the real sample
// format moves into extensibleSub.
Bytes Format(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t extensibleSub = 0) {
    Bytes f;
    Put(f, format, 2);
    Put(f, channels, 2);
    Put(f, rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
    Put(f, rate * channels * bits / 8, 4);
    Put(f, channels * bits / 8, 2);
    Put(f, bits, 2);
    if (format == 0xFFFE) {
        Put(f, 22, 2);    // extension size
        Put(f, bits, 2);  // valid bits
        Put(f, 0, 4);     // channel mask
        // The sub-format GUID starts with the 2-byte format code; the fixed tail completes its 16
        // bytes.
        Put(f, extensibleSub, 2);
        const uint8_t guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        f.insert(f.end(), guidTail, guidTail + 14);
    }
    return Chunk("fmt ", f);
}

Bytes Riff(const std::vector<Bytes>& chunks, const char* kind = "WAVE") {
    Bytes body;
    Tag(body, kind);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF size covers the kind tag and the chunks, but not the 8 bytes of "RIFF" and the size
    // itself.
    Put(b, uint32_t(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Samples16(std::initializer_list<int16_t> values) {
    Bytes b;
    for (int16_t v : values) Put(b, uint16_t(v), 2);
    return b;
}

Bytes SamplesFloat(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        uint32_t raw;
        // Copies the bit pattern; a cast would convert the number instead. 0.5f is stored as 00 00
        // 00 3F.
        std::memcpy(&raw, &v, 4);
        Put(b, raw, 4);
    }
    return b;
}

// --- Files that read --------------------------------------------------------------------------

struct GoodCase {
    const char* name;
    // A function, so the bytes are built when the test runs rather than during static
    // initialisation.
    std::function<Bytes()> make;
    int channels;
    int frequency;
    // Expected values in file order, with the channels interleaved: left, right, left, right.
    std::vector<float> samples;
};
// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

const GoodCase kGood[] = {
    {"Pcm16Mono",
     [] {
         // Samples are scaled by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
         return Riff({Format(1, 1, 22050, 16), Chunk("data", Samples16({0, 16384, -32768}))});
     },
     1,
     22050,
     {0.0f, 0.5f, -1.0f}},
    {"Pcm16Stereo",
     [] {
         return Riff({Format(1, 2, 44100, 16), Chunk("data", Samples16({16384, -16384, 0, 8192}))});
     },
     2,
     44100,
     {0.5f, -0.5f, 0.0f, 0.25f}},
    {"Float32Mono",
     [] {
         // The last value, 2.0, lies outside the sample range and must come back clamped to 1.0.
         return Riff({Format(3, 1, 48000, 32), Chunk("data", SamplesFloat({0.25f, -0.75f, 2.0f}))});
     },
     1,
     48000,
     {0.25f, -0.75f, 1.0f}},
    {"Pcm8IsUnsigned",
     [] {
         // 8-bit samples have their zero at 128: 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1.
         return Riff({Format(1, 1, 8000, 8), Chunk("data", Bytes{128, 192, 0})});
     },
     1,
     8000,
     {0.0f, 0.5f, -1.0f}},
    {"Pcm24",
     [] {
         // Low byte first, the two samples are 0x400000 and 0xC00000. The second has its sign bit
         // set, so it must be sign-extended from 24 bits to give -0.5.
         return Riff({Format(1, 1, 22050, 24), Chunk("data", Bytes{0, 0, 0x40, 0, 0, 0xC0})});
     },
     1,
     22050,
     {0.5f, -0.5f}},
    {"ExtensibleFloat",
     [] {
         // Sub-format 3 marks float samples; reading these 32 bits as integers would give a
         // different value.
         return Riff({Format(0xFFFE, 1, 22050, 32, 3), Chunk("data", SamplesFloat({0.5f}))});
     },
     1,
     22050,
     {0.5f}},
    {"OddChunkBeforeDataIsSkipped",
     [] {
         // The 3-byte chunk is followed by a pad byte. A parser that skipped only 3 bytes would
         // look for the "data" header one byte too early.
         return Riff(
             {Format(1, 1, 22050, 16), Chunk("LIST", Bytes{1, 2, 3}), Chunk("data", Samples16({16384}))});
     },
     1,
     22050,
     {0.5f}},
};

class WavGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavGoodTest, DecodesToFloats) {
    const GoodCase& c = GetParam();
    const Bytes bytes = c.make();
    WavData wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(bytes.data(), bytes.size(), wav, error)) << error;
    EXPECT_EQ(wav.channels, c.channels);
    EXPECT_EQ(wav.frequency, c.frequency);
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the
    // expected count.
    ASSERT_EQ(wav.samples.size(), c.samples.size());
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(wav.samples[i], c.samples[i], 1e-4) << i;
}

// The generator puts the case name into the test name, so names must be unique and hold only
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Wav, WavGoodTest, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavFile, EncodeThenParseRoundTrips) {
    const std::vector<float> in = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.123f};
    const Bytes bytes = WavFile::Encode16(in, 2, 22050);
    WavData wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(bytes.data(), bytes.size(), wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.bitsPerSample, 16);
    ASSERT_EQ(wav.samples.size(), in.size());
    // The tolerance is two 16-bit steps. It is needed because 1.0 has no exact 16-bit form: the
    // largest value, 32767, reads back as 32767 / 32768.
    for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(wav.samples[i], in[i], 1.0 / 16384) << i;
}

// --- Files that must be refused, each with its reason -----------------------------------------

struct BadCase {
    const char* name;
    std::function<Bytes()> make;
    // Only a part of the message needs to match, so the parser may add words around it.
    const char* error;
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

const BadCase kBad[] = {
    {"Empty", [] { return Bytes{}; }, "not a WAV file"},
    {"NotRiff", [] { return Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; }, "not a WAV file"},
    {"NotWave", [] { return Riff({Format(1, 1, 22050, 16)}, "AVI "); }, "not a WAV file"},
    {"NoFormat",
     [] {
         return Riff({Chunk("LIST", Bytes{1, 2})});
     },
     "no format chunk"},
    {"NoData", [] { return Riff({Format(1, 1, 22050, 16)}); }, "no data chunk"},
    {"DataBeforeFormat",
     [] {
         // Both chunks are present; the order alone is the error, since the samples cannot be
         // interpreted before the format is known.
         return Riff({Chunk("data", Samples16({1})), Format(1, 1, 22050, 16)});
     },
     "data chunk before the format chunk"},
    {"ShortFormat",
     [] {
         // The body has 4 bytes where a plain format chunk has 16.
         return Riff({Chunk("fmt ", Bytes{1, 0, 1, 0}), Chunk("data", Samples16({1}))});
     },
     "format chunk too short"},
    {"Compressed",
     [] {
         return Riff({Format(2, 1, 22050, 4), Chunk("data", Bytes{1, 2})});
     },
     "unsupported sample format 2"},
    {"OddBits",
     [] {
         return Riff({Format(1, 1, 22050, 12), Chunk("data", Bytes{1, 2})});
     },
     "unsupported sample size of 12 bits"},
    {"ThreeChannels",
     [] {
         return Riff({Format(1, 3, 22050, 16), Chunk("data", Samples16({1, 2, 3}))});
     },
     "unsupported channel count 3"},
    {"ZeroRate",
     [] {
         return Riff({Format(1, 1, 0, 16), Chunk("data", Samples16({1}))});
     },
     "invalid sample rate 0"},
    {"TruncatedData",
     [] {
         // Four samples make 8 bytes, and the data chunk comes last, so cutting 3 bytes off the
         // file leaves 5 of them.
         Bytes b = Riff({Format(1, 1, 22050, 16), Chunk("data", Samples16({1, 2, 3, 4}))});
         b.resize(b.size() - 3);
         return b;
     },
     "truncated data chunk (8 bytes declared, 5 present)"},
    {"TruncatedOtherChunk",
     [] {
         // The chunk declares 100 bytes and holds 2. There is no data chunk either, but the
         // truncation is the reason that must be reported.
         return Riff({Format(1, 1, 22050, 16), Chunk("LIST", Bytes{1, 2}, 100)});
     },
     "truncated \"LIST\" chunk"},
    {"HalfAFrame",
     [] {
         // Three 16-bit samples are 6 bytes, while a stereo frame takes 4, so the data ends after
         // one and a half frames.
         return Riff({Format(1, 2, 22050, 16), Chunk("data", Samples16({1, 2, 3}))});
     },
     "data chunk ends inside a sample frame"},
    {"EmptyData",
     [] {
         // The chunk exists but is empty, which is reported differently from having no data chunk.
         return Riff({Format(1, 1, 22050, 16), Chunk("data", Bytes{})});
     },
     "no samples"},
};

class WavBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavBadTest, IsRefusedWithItsReason) {
    const BadCase& c = GetParam();
    const Bytes bytes = c.make();
    WavData wav;
    std::string error;
    EXPECT_FALSE(WavFile::Parse(bytes.data(), bytes.size(), wav, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A refused file must leave no partly decoded samples behind.
    EXPECT_TRUE(wav.samples.empty());
}

INSTANTIATE_TEST_SUITE_P(Wav, WavBadTest, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Loading clips as assets -------------------------------------------------------------------

class ClipLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAudioTypes();
        std::string pattern = (fs::temp_directory_path() / "dunor-wav-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "sounds" / "ui");
        oldRoot_ = Assets::Root();
        Assets::SetRoot(root_.string());
    }
    // Puts the old root back so that later tests load from the usual assets. The error code
    // overload keeps a failed clean-up from throwing.
    void TearDown() override {
        Assets::SetRoot(oldRoot_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Binary mode keeps the bytes unchanged, and the stream closes on return, so the file is
    // complete before a load. The target folder must already exist.
    void Write(const std::string& relative, const Bytes& bytes) {
        std::ofstream out(root_ / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path root_;
    std::string oldRoot_;
};

TEST_F(ClipLoaderTest, ClipIsNamedAfterItsFileAndKnowsItsLength) {
    // 22050 values in 2 channels are 11025 frames, or half a second at 22050 Hz. The mixed-case
    // extension must be accepted as well.
    Write("sounds/ui/click.Wav", WavFile::Encode16(std::vector<float>(2 * 11025, 0.25f), 2, 22050));
    AudioClip* clip = Assets::Load<AudioClip>("sounds/ui/click.Wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "click");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Samples(), 11025);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/ui/click.Wav"), clip) << "loaded once";
}

TEST_F(ClipLoaderTest, BrokenFilesAreErrorsNamingTheFile) {
    Bytes truncated = WavFile::Encode16(std::vector<float>(100, 0.1f), 1, 22050);
    truncated.resize(truncated.size() - 10);
    Write("sounds/truncated.wav", truncated);
    Write("sounds/text.wav", Bytes{'h', 'e', 'l', 'l', 'o'});
    Write("sounds/song.mp3", Bytes{1, 2, 3});
    LogCapture log;
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/truncated.wav"), nullptr);
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/text.wav"), nullptr);
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/missing.wav"), nullptr);
    EXPECT_EQ(Assets::Load<AudioClip>("sounds/song.mp3"), nullptr);
    const auto entries = log.Entries();
    // One error per failed load, in the order of the loads; the loop below relies on both when it
    // pairs entries with expectations.
    ASSERT_EQ(entries.size(), 4u);
    const char* expected[][2] = {{"sounds/truncated.wav", "truncated data chunk"},
                                 {"sounds/text.wav", "not a WAV file"},
                                 {"sounds/missing.wav", "cannot open"},
                                 {"sounds/song.mp3", ".wav files only"}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, LogLevel::Error);
        EXPECT_NE(entries[i].text.find(expected[i][0]), std::string::npos) << entries[i].text;
        EXPECT_NE(entries[i].text.find(expected[i][1]), std::string::npos) << entries[i].text;
    }
}

TEST(AudioClipData, CreatedClipsTakeAndGiveSamples) {
    AudioClip* clip = AudioClip::Create("made", 4, 2, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_FLOAT_EQ(clip->Length(), 0.0005f);
    // The offset counts frames, not values: four values are two stereo frames and fill frames 2
    // and 3.
    EXPECT_TRUE(clip->SetData({0.5f, -0.5f, 2.0f, -2.0f}, 2));
    // Two frames from offset 3 would need frame 4, but the clip ends at frame 3.
    EXPECT_FALSE(clip->SetData({0.1f, 0.1f, 0.1f, 0.1f}, 3)) << "does not fit";
    EXPECT_FALSE(clip->SetData({0.1f}, 0)) << "half a frame";
    std::vector<float> out;
    ASSERT_TRUE(clip->GetData(out, 2));
    // The stored 2.0 and -2.0 come back clamped to the range -1 to 1.
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f, 1.0f, -1.0f}));
    EXPECT_FALSE(clip->GetData(out, 5));
    // Capture starts here, so the count below covers just the two refused creations: zero frames,
    // then three channels.
    LogCapture log;
    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 3, 8000), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine
