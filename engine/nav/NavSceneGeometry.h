#pragma once

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/nav/NavMeshSourceGeometry.h"

namespace engine {

class Scene;

// The layers whose colliders are ground, walls and water to the navigation mesh.
std::vector<std::string> DefaultStaticLayerNames();

// The scene's static colliders as mesh source: enabled colliders of active objects on the given
// layers that have no body or a kinematic one. Non-trigger colliders are surfaces (those on the
// "Water" layer walk as the "Water" area); triggers on the "Water" layer mark the surface inside
// them as "Water"; other triggers are ignored.
NavMeshSourceGeometry GatherStaticColliders(Scene& scene, LayerMask staticLayers);

// GatherStaticColliders on the default static layers, resolved by name when called.
NavMeshSourceGeometry GatherSceneGeometry(Scene& scene);

}  // namespace engine
