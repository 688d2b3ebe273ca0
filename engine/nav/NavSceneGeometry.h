#pragma once

#include "engine/core/Layers.h"
#include "engine/nav/NavMeshSourceGeometry.h"

namespace engine {

class Scene;

// The scene's static colliders as mesh source: enabled colliders of active objects on the given
// layers that have no body or a kinematic one. Non-trigger colliders are surfaces (those on the
// "Water" layer walk as the "Water" area); triggers on the "Water" layer mark the surface inside
// them as "Water"; other triggers are ignored.
NavMeshSourceGeometry GatherStaticColliders(Scene& scene, LayerMask staticLayers);

// GatherStaticColliders on the layers whose colliders are ground, walls and water ("Default",
// "Terrain", "ComplexStaticObject", "SimpleStaticObject", "Water"), resolved by name when called.
NavMeshSourceGeometry GatherSceneGeometry(Scene& scene);

}  // namespace engine
