/*
 * Wraps an OpenGL context: it builds the shader programs, keeps GPU copies of textures, render
 * textures and meshes, and issues draws while skipping state changes that are already in place.
 * Upload and BindMesh send data only when a resource's version differs from the one stored beside
 * its GL names, and those names count only while their context number equals the device's serial.
 * Init has to succeed before drawing. Callers then pick a program with Use, set uniforms through
 * the locations it returns, bind textures and meshes, and draw.
 */
#include "engine/render/gl/Device.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

namespace {

// Number of the live device, 0 when there is none. A new context can hand out the same GL names
// again, so cached names are used only when tagged with this number.
uint32_t g_serial = 0;
// Keeps counting across devices: a second device gets 2, so resources still tagged 1 are
// recognised as stale.
uint32_t g_nextSerial = 0;

// Returns the shader's name, or 0 with the driver's log in error. A failed shader is deleted here,
// so the caller has nothing to free.
uint32_t Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLint WrapOf(TextureWrapMode w) {
    switch (w) {
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        // OpenGL 3.3 core has no mirror-once mode, so this keeps mirroring, the same as Mirror.
        case TextureWrapMode::MirrorOnce:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_REPEAT;
    }
}

// Describes one float attribute of the interleaved vertex. The offset is in bytes and refers to
// the buffer bound to GL_ARRAY_BUFFER at the time of the call.
void VertexAttribute(GLuint index, GLint components, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<void*>(offset));
}

// A vertex array over a fresh vertex/index buffer pair in the StreamVertex layout; left bound.
void CreateVertexArray(uint32_t& vao, uint32_t& vbo, uint32_t& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array has to be bound first: it records the index buffer binding, and each
    // attribute records the vertex buffer bound at that moment. Later draws then need only the
    // vertex array.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    VertexAttribute(0, 3, offsetof(StreamVertex, position));
    VertexAttribute(1, 3, offsetof(StreamVertex, normal));
    VertexAttribute(2, 4, offsetof(StreamVertex, color));
    VertexAttribute(3, 2, offsetof(StreamVertex, uv));
}

}  // namespace

Device::Device() {
    g_serial = ++g_nextSerial;
    current_ = this;
}

Device::~Device() {
    // These deletes act on the current GL context, so the device must be destroyed before its
    // context is.
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
    if (streamIbo_) glDeleteBuffers(1, &streamIbo_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    // Names of meshes and textures die with the context; their serial no longer matches.
    if (current_ == this) current_ = nullptr;
    g_serial = 0;
}

uint32_t Device::Serial() { return current_ ? g_serial : 0; }

uint32_t Device::TakeError() {
    if (!current_) return 0;
    const GLenum first = glGetError();
    // Drains the remaining errors so that the next call reports only new ones. The limit of 16
    // ends the loop even if a broken context keeps returning errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
}

// Compiles and links one program variant, then stores its uniform locations. On failure it returns
// false with the log in error, and the entry in programs_ stays as it was.
bool Device::BuildProgram(ProgramId id, const char* defines, std::string& error) {
    const bool sky = id == ProgramId::Sky;
    // GLSL requires the version directive first, so the defines follow it. Both stages share this
    // header, which keeps MAX_LIGHTS equal to the C++ constant.
    std::string header = "#version 330 core\n#define MAX_LIGHTS " + std::to_string(shaders::kMaxLights) + "\n";
    header += defines;
    const uint32_t vs = Compile(GL_VERTEX_SHADER, header + (sky ? shaders::kSkyVertex : shaders::kSurfaceVertex), error);
    if (!vs) return false;
    const uint32_t fs =
        Compile(GL_FRAGMENT_SHADER, header + (sky ? shaders::kSkyFragment : shaders::kSurfaceFragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof(log) - 1, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(prog);
        return false;
    }
    ProgramInfo& p = programs_[static_cast<int>(id)];
    p.id = prog;
    // A uniform that a variant does not use gets location -1, which glUniform calls silently
    // ignore, so one ProgramInfo layout fits every program.
    auto loc = [prog](const char* n) { return glGetUniformLocation(prog, n); };
    p.model = loc("u_model");
    p.viewProj = loc("u_viewProj");
    p.normalMatrix = loc("u_normalMatrix");
    p.color = loc("u_color");
    p.texST = loc("u_texST");
    p.mainTex = loc("u_mainTex");
    p.emission = loc("u_emission");
    p.ambient = loc("u_ambient");
    p.lightCount = loc("u_lightCount");
    p.lightPos = loc("u_lightPos");
    p.lightColor = loc("u_lightColor");
    p.lightSpot = loc("u_lightSpot");
    p.cameraPos = loc("u_cameraPos");
    p.fogMode = loc("u_fogMode");
    p.fogColor = loc("u_fogColor");
    p.fogParams = loc("u_fogParams");
    p.progress = loc("u_progress");
    p.projector = loc("u_projector");
    p.projectorDir = loc("u_projectorDir");
    p.invViewProj = loc("u_invViewProj");
    p.skyTint = loc("u_skyTint");
    p.skyRotation = loc("u_skyRotation");
    p.hasTex = loc("u_hasTex");
    p.exposure = loc("u_exposure");
    p.horizon = loc("u_horizon");
    // Uniform values stay with the program, so the sampler is pointed at unit 0 just once. This
    // binding bypasses currentProgram_, which the InvalidateState at the end of Init sets right.
    glUseProgram(prog);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    glUseProgram(0);
    return true;
}

// Stops at the first program that fails; those already built stay in programs_ until the
// destructor deletes them.
bool Device::Init(std::string& error) {
    if (!BuildProgram(ProgramId::Lit, "#define LIT\n", error)) return false;
    if (!BuildProgram(ProgramId::Unlit, "", error)) return false;
    if (!BuildProgram(ProgramId::Sky, "", error)) return false;
    if (!BuildProgram(ProgramId::LineProgress, "#define PROGRESS\n", error)) return false;
    if (!BuildProgram(ProgramId::Projector, "#define PROJECTOR\n", error)) return false;

    CreateVertexArray(streamVao_, streamVbo_, streamIbo_);
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao_);

    glFrontFace(GL_CW);  // our front faces wind clockwise on screen
    glCullFace(GL_BACK);
    InvalidateState();
    return true;
}

// Deletes the names only if they belong to the live context, because under another serial the same
// numbers could name unrelated objects. The record is cleared either way, so a second call does
// nothing.
void Device::ReleaseTexture(GpuTexture& gpu) {
    if (current_ && gpu.context == g_serial) {
        if (gpu.texture) glDeleteTextures(1, &gpu.texture);
        if (gpu.framebuffer) glDeleteFramebuffers(1, &gpu.framebuffer);
        if (gpu.depthBuffer) glDeleteRenderbuffers(1, &gpu.depthBuffer);
    }
    gpu = GpuTexture{};
}

void Device::ReleaseMesh(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.gpu_;
    if (current_ && g.context == g_serial) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ibo) glDeleteBuffers(1, &g.ibo);
    }
    g = Mesh::Gpu{};
}

// Binds the program unless it is already the current one. Code that binds a program by other means
// must call InvalidateState, or this comparison would leave the wrong one in use.
const ProgramInfo& Device::Use(ProgramId program) {
    const int i = static_cast<int>(program);
    if (currentProgram_ != i) {
        glUseProgram(programs_[i].id);
        currentProgram_ = i;
    }
    return programs_[i];
}

// Expects the texture to be bound on the active unit, since glTexParameteri acts on that binding.
// Nothing is sent when the filter, wrap and base level match the cached values.
void Device::ApplySampler(const Texture& texture, GpuTexture& gpu, bool mipmaps) {
    const int filter = static_cast<int>(texture.filterMode);
    const int wrap = static_cast<int>(texture.wrapMode);
    // The limit skips the largest levels, so it applies only where a mip chain exists: a limit of
    // 1 samples a 1024-texel texture from its 512 level.
    const int base = mipmaps ? std::max(0, QualitySettings::Current().masterTextureLimit) : 0;
    if (gpu.filter == filter && gpu.wrap == wrap && gpu.baseLevel == base) return;
    GLint minF = GL_LINEAR, magF = GL_LINEAR;
    if (texture.filterMode == FilterMode::Point) minF = magF = GL_NEAREST;
    if (mipmaps) {
        minF = texture.filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
               : texture.filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                            : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrapMode));
    if (mipmaps) {
        int levels = 1;
        // Counts the levels down to one texel, to keep the base inside the chain: 256x64 has 9
        // levels, so the base is at most 8.
        for (int s = std::max(texture.Width(), texture.Height()); s > 1; s >>= 1) ++levels;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(base, levels - 1));
    }
    gpu.filter = filter;
    gpu.wrap = wrap;
    gpu.baseLevel = base;
}

uint32_t Device::Upload(const Texture2D& texture) {
    GpuTexture& gpu = texture.gpu_;
    // Names from an earlier context are dropped without a delete, as they went with it.
    if (gpu.context != g_serial) gpu = GpuTexture{};
    if (!gpu.texture) {
        glGenTextures(1, &gpu.texture);
        gpu.context = g_serial;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    const bool mips = texture.MipChain();
    if (gpu.version != texture.Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int w = std::max(1, texture.Width());
        const int h = std::max(1, texture.Height());
        const auto& px = texture.GetPixels32();
        static const Color32 kEmpty{0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     px.empty() ? static_cast<const void*>(&kEmpty) : static_cast<const void*>(px.data()));
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        gpu.version = texture.Version();
        // Makes the cached comparison in ApplySampler fail, so the base level is worked out again
        // for what may be a new size.
        gpu.filter = -1;
    }
    ApplySampler(texture, gpu, mips);
    return gpu.texture;
}

// Builds the framebuffer on first use or after a size change, and otherwise only rebinds the
// texture and refreshes its sampler. On success the colour texture is left bound on unit 0; the
// framebuffer itself is not left bound.
bool Device::Prepare(const RenderTexture& target) {
    GpuTexture& gpu = target.gpu_;
    if (gpu.context != g_serial) gpu = GpuTexture{};
    // For render textures the version field holds the size, so changing either dimension triggers
    // a rebuild: 1x2 gives 0x100000002.
    const uint64_t sizeKey = (static_cast<uint64_t>(target.Width()) << 32) | static_cast<uint32_t>(target.Height());
    if (gpu.framebuffer && gpu.version == sizeKey) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        ApplySampler(target, gpu, false);
        return true;
    }
    ReleaseTexture(gpu);
    glGenTextures(1, &gpu.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler(target, gpu, false);
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
    if (target.Depth() > 0) {
        glGenRenderbuffers(1, &gpu.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.Width(), target.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu.depthBuffer);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The tag must be set before the failure branch, since ReleaseTexture deletes names only when
    // the context matches and would otherwise just forget them.
    gpu.context = g_serial;
    gpu.version = sizeKey;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture " + std::to_string(target.Width()) + "x" + std::to_string(target.Height()) +
                   " is incomplete");
        ReleaseTexture(gpu);
        return false;
    }
    return true;
}

// Returns four bytes per pixel with the bottom row first, as OpenGL orders them. The read
// framebuffer is 0 afterwards, whatever was bound before.
std::vector<uint8_t> Device::ReadFramebuffer(uint32_t framebuffer, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The back buffer's contents are undefined after a swap, so the window has to be read before
    // it.
    if (framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return rgba;
}

bool Device::ReadPixels(const RenderTexture& target, Texture2D& into) {
    if (!Prepare(target)) return false;
    std::vector<uint8_t> rgba = ReadFramebuffer(target.gpu_.framebuffer, target.Width(), target.Height());
    into.Resize(target.Width(), target.Height(), TextureFormat::RGBA32, into.MipChain());
    std::vector<Color32> px(static_cast<size_t>(target.Width()) * target.Height());
    // Relies on Color32 being four packed bytes in RGBA order, the layout glReadPixels wrote.
    std::memcpy(px.data(), rgba.data(), rgba.size());
    into.SetPixels32(px);
    into.Apply();
    return true;
}

void Device::BindTexture(const Texture* texture, int unit) {
    const Texture* t = texture ? texture : Texture2D::WhiteTexture();
    // The name is fetched before the unit is selected, because Upload and Prepare switch to unit 0
    // and bind there.
    const uint32_t name = t->NativeHandle();
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
}

// Returns false for a mesh without vertices, and binds nothing then. Otherwise its vertex array is
// left bound for DrawSubMesh.
bool Device::BindMesh(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.gpu_;
    if (g.context != g_serial) g = Mesh::Gpu{};
    if (mesh.VertexCount() == 0) return false;
    if (!g.vao) {
        CreateVertexArray(g.vao, g.vbo, g.ibo);
        g.context = g_serial;
    } else {
        glBindVertexArray(g.vao);
    }
    if (g.version != mesh.Version()) {
        const auto& v = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& c = mesh.Colors();
        const auto& uv = mesh.UV();
        // Where normals, colours or UVs are shorter than the positions, the remaining vertices
        // keep the StreamVertex defaults.
        std::vector<StreamVertex> data(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            data[i].position = v[i];
            if (i < n.size()) data[i].normal = n[i];
            if (i < c.size()) data[i].color = c[i];
            if (i < uv.size()) data[i].uv = uv[i];
        }
        std::vector<uint32_t> indices;
        g.ranges.clear();
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            // Stores the start and count of each submesh in the joint index buffer: submeshes of 6
            // and 3 indices give (0, 6) and (6, 3).
            g.ranges.emplace_back(static_cast<int>(indices.size()), static_cast<int>(tris.size()));
            indices.insert(indices.end(), tris.begin(), tris.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(StreamVertex)), data.data(),
                     GL_STATIC_DRAW);
        // No bind is needed for the index buffer, because the vertex array bound above carries it.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        g.version = mesh.Version();
    }
    return true;
}

// Draws from the bound vertex array, so BindMesh must have succeeded for this mesh just before.
// Out-of-range and empty submeshes are skipped and not counted in drawCalls.
void Device::DrawSubMesh(const Mesh& mesh, int subMesh) {
    const Mesh::Gpu& g = mesh.gpu_;
    if (subMesh < 0 || subMesh >= static_cast<int>(g.ranges.size())) return;
    const auto [first, count] = g.ranges[static_cast<size_t>(subMesh)];
    if (count <= 0) return;
    // The start is passed as a byte offset, four bytes to an index: first = 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<size_t>(first) * 4));
    ++drawCalls;
}

// Overwrites the shared stream buffers from the start on each call, so a batch is uploaded and
// drawn at once. It leaves the stream vertex array bound, and a mesh has to be bound again
// afterwards.
void Device::DrawStream(const std::vector<StreamVertex>& vertices, const std::vector<uint32_t>& indices, bool lines) {
    if (vertices.empty() || indices.empty()) return;
    glBindVertexArray(streamVao_);
    const size_t vbytes = vertices.size() * sizeof(StreamVertex);
    const size_t ibytes = indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    if (vbytes > streamVboSize_) {
        // Growing to at least double makes reallocation rare when sizes creep up: from 1000 bytes,
        // a need for 1100 allocates 2000. The buffer never shrinks.
        streamVboSize_ = std::max(vbytes, streamVboSize_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVboSize_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    if (ibytes > streamIboSize_) {
        streamIboSize_ = std::max(ibytes, streamIboSize_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIboSize_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    glDrawElements(lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
}

void Device::DrawFullscreenTriangle() {
    auto corner = [](float x, float y) {
        StreamVertex v;
        v.position = {x, y, 0};
        return v;
    };
    // The corners at 3 lie outside the -1..1 clip range, so after clipping this one triangle fills
    // the viewport without a diagonal seam.
    static const std::vector<StreamVertex> kTriangle = {corner(-1, -1), corner(3, -1), corner(-1, 3)};
    static const std::vector<uint32_t> kIndices = {0, 1, 2};
    DrawStream(kTriangle, kIndices, false);
}

void Device::SetBlend(BlendMode mode) {
    if (mode == blend_) return;
    if (mode == BlendMode::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors: Alpha mode accumulates coverage in the target, while the
        // additive branch leaves the target's alpha unchanged.
        if (mode == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    blend_ = mode;
}

void Device::SetDepth(bool test, bool write) {
    // The cached value is -1 after InvalidateState, which equals neither 0 nor 1, so the next call
    // is sure to reach GL.
    if (depthTest_ != int(test)) {
        test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        depthTest_ = test;
    }
    // The mask also governs glClear, so the depth buffer can be cleared only while writing is on.
    if (depthWrite_ != int(write)) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite_ = write;
    }
}

void Device::SetCull(bool cull) {
    if (cull_ == int(cull)) return;
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    cull_ = cull;
}

// Needed after code outside this class has changed GL state. The program and blending are put into
// a known state, while depth and culling are marked unknown so that their next setter applies
// them.
void Device::InvalidateState() {
    currentProgram_ = -1;
    glUseProgram(0);
    glDisable(GL_BLEND);
    blend_ = BlendMode::Off;
    depthTest_ = depthWrite_ = cull_ = -1;
    // Equal depths pass, so a second pass over the same geometry is not rejected.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
}

// Returns a multisampled framebuffer of the given size, or 0, the default framebuffer, when
// multisampling is not wanted or not available. Callers can therefore bind the result either way.
uint32_t Device::SceneTarget(int width, int height, int samples) {
    if (samples <= 1) return 0;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The reuse test below compares the clamped count, so asking for 8 on a driver that offers 4
    // still finds the existing target.
    samples = std::min(samples, static_cast<int>(maxSamples));
    if (samples <= 1) return 0;
    if (msaaFbo_ && msaaW_ == width && msaaH_ == height && msaaSamples_ == samples) return msaaFbo_;
    if (!msaaFbo_) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("multisampling unavailable; drawing without it");
        return 0;
    }
    msaaW_ = width;
    msaaH_ = height;
    msaaSamples_ = samples;
    return msaaFbo_;
}

// Averages the samples of the colour buffer into the default framebuffer; depth is not copied.
// Call it only when SceneTarget returned a nonzero name, and with the same size, because a
// multisample blit cannot scale.
void Device::ResolveSceneTarget(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
