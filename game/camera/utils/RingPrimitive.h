#pragma once

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace DunorGame::CameraSystem {

// A flat elliptic ring, for debug markers on the ground.
class RingPrimitive {
  public:
    // A new "DebugRing" object with the ring mesh and a "VertexLit" material in the colour, turned
    // 180 degrees about the world right axis.
    static engine::GameObject* Create(float radiusA, float radiusB, float thickness, int segments,
                                      const engine::Color& color);
    // Segments 3..100; radii and thickness 0..100. Radius A runs along x, B along z.
    static void GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness,
                                 int segments);
};

}  // namespace DunorGame::CameraSystem
