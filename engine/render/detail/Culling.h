#pragma once

// Which renderers a camera sees, shared by the drawing pass and the headless visibility pass.

#include <vector>

namespace engine {
class Camera;
class Renderer;
}

namespace engine::render_detail {

// Enabled renderers on active objects in the camera's culling mask whose bounds touch its
// frustum, without those too small to see at the quality preset's LOD bias and particles, lines
// and trails beyond its shadow distance.
std::vector<Renderer*> VisibleRenderers(const Camera& camera, const std::vector<Renderer*>& candidates);

}  // namespace engine::render_detail
