#pragma once

// Draws the world for every camera into its target, then debug lines; renderer-internal.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Plane.h"
#include "engine/render/detail/Streams.h"
#include "engine/render/gl/Device.h"

namespace engine {
class Camera;
class Light;
class Material;
class Mesh;
class Renderer;
}  // namespace engine

namespace engine::gl {

struct FrameCounters {
    int cameras = 0;
    int visibleRenderers = 0;
};

class SceneRenderer {
public:
    explicit SceneRenderer(Device& device) : device_(device) {}

    // Every camera by depth (render-texture cameras first), then debug lines and gizmos, leaving
    // the image in the window's back buffer. Headless callers never get here.
    void RenderFrame(FrameCounters& counters);
    // The window's back buffer as a PNG, scaled superSize times; false with the reason logged.
    bool WriteScreenshot(const std::string& path, int superSize);

private:
    enum class ItemKind { Mesh, Limbs, Stream };
    struct Item {
        Renderer* renderer;
        Material* material;
        int subMesh;
        int queue;
        float distance;
        bool transparent;
        ItemKind kind;
    };
    struct View {
        Camera* camera;
        Matrix4x4 viewProj;
        Vector3 eye, right, up;
        uint32_t programsReady = 0;  // per-view uniforms set, one bit per program
    };

    void DrawCamera(Camera& camera, uint32_t framebuffer, int targetWidth, int targetHeight);
    void Clear(Camera& camera);
    void CollectItems(const std::vector<Renderer*>& visible, const View& view, std::vector<Item>& items);
    void DrawItem(const Item& item, View& view);
    void DrawSky(View& view);
    void DrawProjectors(const std::vector<Item>& opaque, View& view);
    void DrawDebug(View& view);
    const ProgramInfo& BindMaterial(const Material& material, View& view, bool stream);
    void SetViewUniforms(const ProgramInfo& p, ProgramId id, View& view);
    void SetModel(const ProgramInfo& p, const Matrix4x4& model);
    void ChooseLights(const Renderer* renderer, const ProgramInfo& p);
    void DrawMesh(const Mesh& mesh, int subMesh, const Matrix4x4& model, const ProgramInfo& p);
    Material* DefaultStreamMaterial(const Renderer& renderer);

    Device& device_;
    std::vector<Light*> lights_;
    std::vector<Light*> chosenLights_;
    // What the programs hold already within one camera pass, to skip repeated uploads.
    const Material* boundMaterial_ = nullptr;
    ProgramId boundProgram_ = ProgramId::Count;
    std::vector<Light*> uploadedLights_[static_cast<int>(ProgramId::Count)];
    bool lightsUploaded_[static_cast<int>(ProgramId::Count)] = {};
    int maxLocalLights_ = 0;
    int appliedSamples_ = -1;
    int targetWidth_ = 0, targetHeight_ = 0;
    uint32_t sceneTarget_ = 0;
    render_detail::StreamBatch batch_;
};

}  // namespace engine::gl
