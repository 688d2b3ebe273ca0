/*
 * Keeps images as a bottom-up array of 8-bit pixels on the CPU and as lazily made GPU resources.
 * Pixel writes change only the array; Apply raises the version and, when a GL context is current,
 * hands the texture to the device, which does the GL work. Render textures have no CPU array, and
 * their storage is prepared by the device when a handle is asked for. Without a device, handles
 * are 0 and the CPU side keeps working.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/render/detail/Registry.h"
#include "engine/render/gl/Device.h"

namespace engine {

Texture::~Texture() { gl::Device::ReleaseTexture(gpu_); }

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) {
    Resize(width, height, format, mipChain);
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    auto* t = new Texture2D(width, height, format, mipChain);
    render_detail::Own(t);
    return t;
}

namespace {
Texture2D* SolidTexture(ObjectId& id, const Color& c, const char* name) {
    // The id is kept rather than a pointer, so a shared texture that has been destroyed is made
    // again instead of being returned dangling.
    if (auto* t = dynamic_cast<Texture2D*>(Object::FromId(id))) return t;
    Texture2D* t = Texture2D::Create(1, 1);
    t->SetName(name);
    t->Fill(c);
    t->Apply();
    id = t->Id();
    return t;
}
}  // namespace

Texture2D* Texture2D::WhiteTexture() {
    static ObjectId id;
    return SolidTexture(id, Color::White(), "White");
}

Texture2D* Texture2D::BlackTexture() {
    static ObjectId id;
    return SolidTexture(id, Color::Black(), "Black");
}

void Texture2D::Resize(int width, int height) { Resize(width, height, format_, mipChain_); }

void Texture2D::Resize(int width, int height, TextureFormat format, bool mipChain) {
    if (width < 0 || height < 0) throw ArgumentException("Texture size must not be negative.");
    width_ = width;
    height_ = height;
    format_ = format;
    mipChain_ = mipChain;
    // The cast widens the product to size_t before multiplying, so large sizes do not overflow
    // int.
    pixels_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 0});
    ++version_;
}

// Maps any coordinate into 0..size - 1 by the wrap mode, doing on the CPU what a sampler does at
// the edges.
int Texture2D::WrapCoordinate(int c, int size) const {
    if (size <= 0) return 0;
    switch (wrapMode) {
        case TextureWrapMode::Clamp:
            return std::clamp(c, 0, size - 1);
        case TextureWrapMode::Mirror: {
            const int period = 2 * size;
            // The remainder of a negative number is negative in C++, hence the second step. With
            // size 4 the period is 8: -1 becomes 7 and mirrors to 0, while 5 mirrors to 2.
            int m = ((c % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce: {
            // Reflects once about the left edge, so -1 gives 0 and -3 gives 2; whatever is still
            // outside is clamped.
            const int m = c < 0 ? -c - 1 : c;
            return std::clamp(m, 0, size - 1);
        }
        case TextureWrapMode::Repeat:
        default:
            return ((c % size) + size) % size;
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color::Clear();
    const int px = WrapCoordinate(x, width_);
    const int py = WrapCoordinate(y, height_);
    return pixels_[static_cast<size_t>(py) * width_ + px];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels_.empty()) return Color::Clear();
    // Texel centres lie at half pixels. With width 4, u = 0.5 gives 1.5, an even blend of texels 1
    // and 2; u = 0 gives -0.5, and GetPixel wraps the neighbour at -1.
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    // Floor, not a plain cast: a cast would round -0.5 up to 0 and make the blend weight negative.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

// Writes the CPU copy without raising the version; call Apply once after a batch of writes.
void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Texture2D::CheckBlock(int x, int y, int w, int h, const char* what) const {
    // An empty block passes even at the far edge, where x equals the width.
    if (w < 0 || h < 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_)
        throw ArgumentException(std::string(what) + ": the block (" + std::to_string(x) + ", " + std::to_string(y) +
                                ", " + std::to_string(w) + "×" + std::to_string(h) + ") leaves the " +
                                std::to_string(width_) + "×" + std::to_string(height_) + " texture.");
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    CheckBlock(x, y, blockWidth, blockHeight, "GetPixels");
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col)
            out.push_back(pixels_[static_cast<size_t>(y + row) * width_ + x + col]);
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    CheckBlock(x, y, blockWidth, blockHeight, "SetPixels");
    const size_t needed = static_cast<size_t>(blockWidth) * blockHeight;
    // Both checks come before the first write, so a throw leaves the pixels untouched. Surplus
    // colours are ignored.
    if (colors.size() < needed)
        throw ArgumentException("SetPixels: " + std::to_string(colors.size()) + " colours for a block of " +
                                std::to_string(needed) + " pixels.");
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col)
            pixels_[static_cast<size_t>(y + row) * width_ + x + col] =
                colors[static_cast<size_t>(row) * blockWidth + col];
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() < pixels_.size())
        throw ArgumentException("SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(pixels_.size()) + " pixels.");
    std::copy(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(pixels_.size()), pixels_.begin());
}

void Texture2D::Fill(const Color& color) { std::fill(pixels_.begin(), pixels_.end(), Color32(color)); }

void Texture2D::Apply(bool) {
    // Raised before the upload so that the device sees the new version. Without a context the
    // upload waits for a later NativeHandle call.
    ++version_;
    if (gl::Device::Current()) NativeHandle();
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    // This is a global stb_image setting, so it is set before each decode rather than relied upon.
    stbi_set_flip_vertically_on_load(1);  // our row 0 is the bottom
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    // Reached only after a successful decode, which is what keeps the old image on failure. The
    // data has four channels as requested, while channels tells how many the file had: three means
    // no alpha, and other counts are stored as RGBA32.
    Resize(w, h, channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32, mipChain_);
    for (size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = Color32{data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
    stbi_image_free(data);
    Apply();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    // PNG rows run from the top.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // In an image 4 high, PNG row 0 is taken from our row 3.
            const Color32& c = pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
            uint8_t* d = &rgba[(static_cast<size_t>(y) * width_ + x) * 4];
            d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
        }
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // Appends, so the result is right however many pieces the encoder delivers.
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

bool Texture2D::LoadFromFile(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + fullPath;
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LoadImage(bytes)) {
        error = "not an image: " + fullPath;
        return false;
    }
    return true;
}

uint32_t Texture2D::NativeHandle() const {
    gl::Device* d = gl::Device::Current();
    return d ? d->Upload(*this) : 0;
}

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    // Sizes below 1 are raised to 1, so a target is never empty. No GPU storage is made here.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    filterMode = FilterMode::Bilinear;
    wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() { Release(); }

RenderTexture* RenderTexture::Create(int width, int height, int depth) {
    auto* t = new RenderTexture(width, height, depth);
    render_detail::Own(t);
    return t;
}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size keeps the storage and its image; a real change drops both, and the next
    // use prepares storage at the new size.
    if (width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
}

bool RenderTexture::Create() {
    gl::Device* d = gl::Device::Current();
    return d && d->Prepare(*this);
}

void RenderTexture::Release() { gl::Device::ReleaseTexture(gpu_); }

// Names made by an earlier context do not count, since the same numbers may mean something else in
// the current one.
bool RenderTexture::IsCreated() const { return gpu_.framebuffer != 0 && gpu_.context == gl::Device::Serial(); }

bool RenderTexture::ReadPixels(Texture2D& into) const {
    gl::Device* d = gl::Device::Current();
    return d && d->ReadPixels(*this, into);
}

uint32_t RenderTexture::NativeHandle() const {
    gl::Device* d = gl::Device::Current();
    // Prepare makes the storage if needed, so merely asking for the handle can allocate; 0 means
    // no device or a failed Prepare.
    return d && d->Prepare(*this) ? gpu_.texture : 0;
}

uint32_t RenderTexture::Framebuffer() const {
    gl::Device* d = gl::Device::Current();
    return d && d->Prepare(*this) ? gpu_.framebuffer : 0;
}

}  // namespace engine
