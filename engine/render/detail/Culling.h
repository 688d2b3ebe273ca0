#pragma once

// Which renderers a camera sees, shared by the drawing pass and the on-demand visibility of
// headless runs.

#include <array>
#include <vector>

#include "engine/core/Plane.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace engine::render_detail {

// One camera's frustum and cut-off distances, worked out once per pass.
class CameraCull {
  public:
    explicit CameraCull(const Camera& camera);
    // Enabled renderers on active objects in the camera's culling mask whose bounds touch its
    // frustum, without those too small to see at the quality preset's LOD bias and particles,
    // lines and trails beyond its shadow distance.
    bool Sees(const Renderer& r) const;

  private:
    const Camera& camera_;
    std::array<Plane, 6> planes_;
    Vector3 eye_;
    float minAngle_ = 0;
    float effectDistance_ = 0;
};

std::vector<Renderer*> VisibleRenderers(const Camera& camera, const std::vector<Renderer*>& candidates);

// True when any enabled camera sees the renderer now.
bool AnyCameraSees(const Renderer& r);

}  // namespace engine::render_detail
