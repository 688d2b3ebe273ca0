/*
 * Converts between WAV bytes and interleaved float samples. Read loads a whole file into memory
 * and hands it to Parse, which walks the RIFF chunks, takes the layout from the format chunk and
 * decodes the first data chunk with DecodeSample. Encode16 goes the other way and writes a fixed
 * 44-byte header followed by 16-bit samples from ToPcm16. Multi-byte values are assembled and
 * split byte by byte in little-endian order, so the result doesn't depend on the host's byte
 * order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Reads bits / 8 bytes at `p`, so the caller must have checked both the sample size and the
// remaining length. Integer samples are divided by half their range: 16-bit -32768 becomes -1, and
// 32767 ends just below 1.
float DecodeSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        uint32_t raw = U32(p);
        // Copying the bits avoids the undefined behaviour of reading an integer through a float
        // pointer.
        std::memcpy(&f, &raw, 4);
        return f != f ? 0.0f : std::clamp(f, -1.0f, 1.0f);  // NaN reads as silence
    }
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit PCM is unsigned
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            int32_t v = int32_t(p[0]) | (int32_t(p[1]) << 8) | (int32_t(p[2]) << 16);
            // Extends the sign of the 24-bit value by hand: bytes FF FF FF give 16777215, and
            // subtracting 16777216 leaves -1.
            if (v & 0x800000) v -= 0x1000000;
            return v / 8388608.0f;
        }
        default:
            return static_cast<int32_t>(U32(p)) / 2147483648.0f;
    }
}

}  // namespace

// `out` is meaningful only when this returns true; a failure can leave it with the fields of a
// format chunk but no samples.
bool WavFile::Parse(const uint8_t* bytes, size_t size, WavData& out, std::string& error) {
    out = WavData{};
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    uint16_t format = 0;
    // Chunks start after "RIFF", a size field and "WAVE". That size field is not consulted; the
    // real buffer length sets the limits.
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = bytes + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // Compares with the bytes that remain instead of adding chunkSize to the position, so a
        // huge declared size cannot overflow the sum. The loop condition ensures that size - body
        // doesn't wrap.
        if (chunkSize > size - body) {
            const std::string id(reinterpret_cast<const char*>(chunk), 4);
            error = (isData ? std::string("truncated data chunk") : "truncated \"" + id + "\" chunk") + " (" +
                    std::to_string(chunkSize) + " bytes declared, " + std::to_string(size - body) +
                    " present)";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) {
                error = "format chunk too short";
                return false;
            }
            const uint8_t* f = bytes + body;
            // The values are stored unchecked here and validated once the data chunk is reached,
            // when they are needed for decoding.
            format = U16(f);
            out.channels = U16(f + 2);
            out.frequency = static_cast<int>(U32(f + 4));
            out.bitsPerSample = U16(f + 14);
            if (format == kFormatExtensible) {
                if (chunkSize < 40) {
                    error = "extensible format chunk too short";
                    return false;
                }
                format = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            if (format != kFormatPcm && format != kFormatFloat) {
                error = "unsupported sample format " + std::to_string(format) + " (PCM or float only)";
                return false;
            }
            out.isFloat = format == kFormatFloat;
            const int bits = out.bitsPerSample;
            if ((out.isFloat && bits != 32) ||
                (!out.isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                error = "unsupported sample size of " + std::to_string(bits) + " bits";
                return false;
            }
            if (out.channels < 1 || out.channels > 2) {
                error =
                    "unsupported channel count " + std::to_string(out.channels) + " (mono or stereo only)";
                return false;
            }
            // A rate above the int range turns negative in the cast from U32, so the lower bound
            // rejects it too.
            if (out.frequency <= 0 || out.frequency > 384000) {
                error = "invalid sample rate " + std::to_string(out.frequency);
                return false;
            }
            // A frame holds one sample per channel. 16-bit stereo has 4-byte frames, so a 10-byte
            // data chunk leaves 2 bytes over and is refused.
            const size_t frameBytes = size_t(bits / 8) * out.channels;
            if (chunkSize % frameBytes != 0) {
                error = "data chunk ends inside a sample frame";
                return false;
            }
            // Counts samples over all channels, not frames: 8 bytes of 16-bit stereo are 4 samples
            // in 2 frames.
            const size_t count = chunkSize / (bits / 8);
            out.samples.resize(count);
            const uint8_t* d = bytes + body;
            for (size_t i = 0; i < count; ++i)
                out.samples[i] = DecodeSample(d + i * (bits / 8), bits, out.isFloat);
            if (out.samples.empty()) {
                error = "no samples";
                return false;
            }
            // Parsing ends with the first data chunk; whatever follows it is ignored.
            return true;
        }
        // A chunk of 5 bytes is followed by a pad byte that its size doesn't count, so the next
        // header is 6 bytes after the body. Without this step, later chunk ids would be read one
        // byte off.
        pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool WavFile::Read(const std::string& fullPath, WavData& out, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + fullPath;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes.data(), bytes.size(), out, error);
}

// The buffer is sized up front and `p` moves through it, so the writes below must add up to
// exactly 44 + dataBytes. Each sample takes 2 bytes.
std::vector<uint8_t> WavFile::Encode16(const std::vector<float>& interleaved, int channels, int frequency) {
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<uint8_t> b(44 + size_t(dataBytes));
    uint8_t* p = b.data();
    auto put16 = [&](uint32_t v) {
        *p++ = uint8_t(v);
        *p++ = uint8_t(v >> 8);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) {
        std::memcpy(p, t, 4);
        p += 4;
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data. Four
    // samples make 8 data bytes, a size of 44 and a buffer of 52 bytes.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(kFormatPcm);
    put16(static_cast<uint32_t>(channels));
    put32(static_cast<uint32_t>(frequency));
    put32(static_cast<uint32_t>(frequency * channels * 2));
    put16(static_cast<uint32_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (float s : interleaved) put16(static_cast<uint16_t>(ToPcm16(s)));
    return b;
}

// Scales by 32767 so that 1 still fits into 16 bits; -1 becomes -32767, and -32768 is not
// produced. Because decoding divides by 32768, full scale reads back slightly below 1.
int16_t WavFile::ToPcm16(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace engine
