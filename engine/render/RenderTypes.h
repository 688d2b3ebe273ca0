#pragma once

namespace engine {

// Registers the render module's components, assets, records and enums, and the asset loaders for
// materials, textures, sprites and meshes. Idempotent.
void RegisterRenderTypes();

}  // namespace engine
