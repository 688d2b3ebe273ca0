#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"

namespace DunorGame::Character::CharacterController {

enum class ObstacleType { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

// An obstacle in front of a character; every field zero when there is none.
struct Obstacle {
    ObstacleType Type = ObstacleType::None;
    // On the top surface, not where the front face was met.
    engine::Vector3 WallPoint;
    // Of the front face.
    engine::Vector3 WallNormal;
    // How far below the downward probe's start the top lies.
    float Height = 0;
    // From the search ray's start to the front face.
    float Distance = 0;
};

// Finds what a character could vault or climb, with one ray forward to the front face and one down
// onto the top, and classes it by the height of the top above the feet.
class ObstacleHelper {
  public:
    static constexpr float HeightObstacleLow = 1.0f;
    static constexpr float HeightObstacleMid = 1.5f;
    static constexpr float HeightObstacleHigh = 3.0f;
    // Room a character needs above a top to stand on it.
    static constexpr float HeightCharacter = 2.0f;

    // Nearest first.
    struct RayHitComparer {
        bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const {
            return a.distance < b.distance;
        }
    };

    static Obstacle FindObstacle(const engine::Vector3& pos, const engine::Vector3& dir, float maxDistance,
                                 float maxHeight, engine::LayerMask layerMask);
    // `ground` at the feet, `wall` on the top.
    static ObstacleType GetType(const engine::Vector3& ground, const engine::Vector3& wall);
};

}  // namespace DunorGame::Character::CharacterController
