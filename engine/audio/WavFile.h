#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The sample formats we read: 8/16/24/32-bit integer PCM and 32-bit float, plain or extensible
// headers, one or two channels.
struct WavData {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    std::vector<float> samples;  // interleaved, -1..1
};

class WavFile {
  public:
    // False with `error` set (no exception) on anything malformed or truncated.
    static bool Parse(const uint8_t* bytes, size_t size, WavData& out, std::string& error);
    static bool Read(const std::string& fullPath, WavData& out, std::string& error);

    // 16-bit PCM, for tools and tests.
    static std::vector<uint8_t> Encode16(const std::vector<float>& interleaved, int channels, int frequency);
    // One sample as 16-bit PCM, clamped to -1..1.
    static int16_t ToPcm16(float sample);
};

}  // namespace engine
