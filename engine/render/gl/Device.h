#pragma once

// GPU resources of the one context: programs, mesh and texture uploads, render targets and a
// streaming buffer. Renderer-internal; game code never includes it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {
class Mesh;
}

namespace engine::gl {

struct StreamVertex {
    Vector3 position;
    Vector3 normal{0, 1, 0};
    Color color = Color::White();
    Vector2 uv;
};

enum class ProgramId { Lit, Unlit, Sky, LineProgress, Projector, Count };

struct ProgramInfo {
    uint32_t id = 0;
    int model = -1, viewProj = -1, normalMatrix = -1, color = -1, texST = -1, mainTex = -1, emission = -1;
    int ambient = -1, lightCount = -1, lightPos = -1, lightColor = -1, lightSpot = -1, cameraPos = -1;
    int fogMode = -1, fogColor = -1, fogParams = -1, progress = -1, projector = -1, projectorDir = -1;
    int invViewProj = -1, skyTint = -1, skyRotation = -1, hasTex = -1, exposure = -1, horizon = -1;
};

enum class BlendMode { Off, Alpha, Additive };

class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Compiles the programs; false with the reason (the window then closes again).
    bool Init(std::string& error);
    // Null without a context.
    static Device* Current() { return current_; }
    // Changes with every context, so uploads tagged with an older one are redone; 0 without one.
    static uint32_t Serial();
    static void ReleaseTexture(GpuTexture& gpu);
    static void ReleaseMesh(const Mesh& mesh);

    const ProgramInfo& Use(ProgramId program);
    const ProgramInfo& Program(ProgramId program) const { return programs_[static_cast<int>(program)]; }

    uint32_t Upload(const Texture2D& texture);
    bool Prepare(const RenderTexture& target);
    bool ReadPixels(const RenderTexture& target, Texture2D& into);
    // Binds the texture (white when null) to a unit.
    void BindTexture(const Texture* texture, int unit = 0);

    // Uploads when needed; false for an empty mesh.
    bool BindMesh(const Mesh& mesh);
    // After BindMesh.
    void DrawSubMesh(const Mesh& mesh, int subMesh);
    // Triangles (or lines) from the CPU, through the streaming buffer.
    void DrawStream(const std::vector<StreamVertex>& vertices, const std::vector<uint32_t>& indices, bool lines);
    void DrawFullscreenTriangle();

    void SetBlend(BlendMode mode);
    void SetDepth(bool test, bool write);
    void SetCull(bool cull);
    // Forgets cached state after someone else (the GUI) drew.
    void InvalidateState();

    // Off-screen scene target with MSAA (0 or 1 sample: none). Returns the framebuffer to draw into
    // (0 for the window).
    uint32_t SceneTarget(int width, int height, int samples);
    // Resolves the scene target into the window's framebuffer.
    void ResolveSceneTarget(int width, int height);
    // Reads the bound read framebuffer (bottom row first).
    std::vector<uint8_t> ReadFramebuffer(uint32_t framebuffer, int width, int height);

    // The first OpenGL error since the last call (0 for none); clears the rest.
    static uint32_t TakeError();

    int drawCalls = 0;

private:
    bool BuildProgram(ProgramId id, const char* defines, std::string& error);
    void ApplySampler(const Texture& texture, GpuTexture& gpu, bool mipmaps);

    static inline Device* current_ = nullptr;
    ProgramInfo programs_[static_cast<int>(ProgramId::Count)];
    int currentProgram_ = -1;
    uint32_t streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
    size_t streamVboSize_ = 0, streamIboSize_ = 0;
    uint32_t emptyVao_ = 0;
    uint32_t msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int msaaW_ = 0, msaaH_ = 0, msaaSamples_ = 0;
    BlendMode blend_ = BlendMode::Off;
    int depthTest_ = -1, depthWrite_ = -1, cull_ = -1;
};

}  // namespace engine::gl
