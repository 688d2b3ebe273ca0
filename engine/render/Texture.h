#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace engine {

namespace gl {
class Device;
}

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
// CPU copies are always 8 bits per channel; the format says which channels matter.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

// GL names of one uploaded resource, tagged with the context that made them so that a resource
// outliving its context is uploaded again instead of using dead names.
struct GpuTexture {
    uint32_t texture = 0;
    uint32_t framebuffer = 0;
    uint32_t depthBuffer = 0;
    uint32_t context = 0;
    uint64_t version = 0;
    int filter = -1, wrap = -1, baseLevel = -1;  // sampler state last applied
};

class Texture : public Asset {
public:
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 TexelSize() const { return {width_ ? 1.0f / width_ : 0.0f, height_ ? 1.0f / height_ : 0.0f}; }

    // Changes reach the GPU copy on its next use.
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // The GL texture name, uploading first when needed; 0 headless.
    virtual uint32_t NativeHandle() const = 0;

protected:
    friend class gl::Device;
    int width_ = 0;
    int height_ = 0;
    mutable GpuTexture gpu_;
};

// A texture with a CPU copy: pixels are read and written here and Apply() uploads them. Row 0 is
// the bottom of the image, as texture coordinates run.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    // A texture owned by the renderer (freed when the process ends or it is destroyed).
    static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                             bool mipChain = false);
    // 1×1 textures the renderer shares.
    static Texture2D* WhiteTexture();
    static Texture2D* BlackTexture();

    TextureFormat Format() const { return format_; }
    bool MipChain() const { return mipChain_; }
    // Reallocates; the pixels become transparent black.
    void Resize(int width, int height);
    void Resize(int width, int height, TextureFormat format, bool mipChain);

    // Coordinates outside the texture follow wrapMode.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    // Outside the texture: ignored.
    void SetPixel(int x, int y, const Color& color);
    std::vector<Color> GetPixels() const;
    // Row by row from the bottom-left corner of the block. Throws ArgumentException when the block
    // leaves the texture.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // The whole texture; throws ArgumentException when the array is too small.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    void SetPixels32(const std::vector<Color32>& colors);
    // Fills the whole texture.
    void Fill(const Color& color);

    // Marks the CPU copy for upload (at once when a context exists).
    void Apply(bool updateMipmaps = true);
    // Decodes PNG (or any stb_image format) bytes, replacing size and pixels; false when the bytes
    // are not an image (the texture is left as it was).
    bool LoadImage(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const;
    bool LoadFromFile(const std::string& fullPath, std::string& error);

    uint32_t NativeHandle() const override;
    uint64_t Version() const { return version_; }

private:
    void CheckBlock(int x, int y, int w, int h, const char* what) const;
    int WrapCoordinate(int c, int size) const;

    std::vector<Color32> pixels_;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    uint64_t version_ = 1;
};

// A GPU colour target with a depth buffer that cameras render into and the UI can show.
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth = 24);
    ~RenderTexture() override;

    static RenderTexture* Create(int width, int height, int depth = 24);

    int Depth() const { return depth_; }
    void SetSize(int width, int height);
    // GPU storage is made lazily; Create makes it now (false headless).
    bool Create();
    void Release();
    bool IsCreated() const;

    // Copies the GPU image into a CPU texture of the same size; false headless.
    bool ReadPixels(Texture2D& into) const;

    uint32_t NativeHandle() const override;
    uint32_t Framebuffer() const;

private:
    int depth_ = 24;
};

}  // namespace engine
