/*
 * Looks for something to vault or climb by casting two rays and turning their hits into an
 * Obstacle. FindObstacle casts forward for a steep solid face, then down from above and just
 * behind it for the top, and passes that top to GetType. GetType checks the headroom first and
 * then the height over the feet. A miss on either ray gives an empty Obstacle.
 */
#include "game/characters/obstacles/ObstacleHelper.h"

#include <optional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace DunorGame::Character::CharacterController {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

namespace {

// Front faces are steeper than about 78 degrees.
constexpr float kMaxFaceUpDot = 0.2f;
constexpr float kSearchRise = 0.5f;
// How far past the face the downward ray starts, so that it lands on the top rather than on the
// edge.
constexpr float kProbeBehindFace = 0.25f;

template <class Accept>
std::optional<RaycastHit> Nearest(const std::vector<RaycastHit>& hits, Accept accept) {
    // Stays empty until a hit is accepted. On equal distances the earlier hit is kept, as the
    // comparison is strict.
    std::optional<RaycastHit> best;
    for (const RaycastHit& h : hits)
        if (accept(h) && (!best || ObstacleHelper::RayHitComparer()(h, *best))) best = h;
    return best;
}

}  // namespace

Obstacle ObstacleHelper::FindObstacle(const Vector3& pos, const Vector3& dir, float maxDistance,
                                      float maxHeight, engine::LayerMask layerMask) {
    const Vector3 d = dir.Normalized();
    // A zero direction has no front to search.
    if (d == Vector3::Zero()) return {};
    const Vector3 start = pos + Vector3::Up() * kSearchRise;
    const std::optional<RaycastHit> face =
        Nearest(Physics::RaycastAll(start, d, maxDistance, layerMask, QueryTriggerInteraction::Collide),
                [](const RaycastHit& h) {
                    return !h.collider->IsTrigger() && Vector3::Dot(h.normal, Vector3::Up()) < kMaxFaceUpDot;
                });
    if (!face) return {};

    // With a level direction, maxHeight 3 and a top 1.2 above pos, the probe starts 3.5 up and
    // meets the top after 2.3. Height is then 2.3, while GetType measures 1.2 and answers
    // ObstacleMedium.
    const Vector3 probe = face->point + d * kProbeBehindFace + Vector3::Up() * maxHeight;
    const std::optional<RaycastHit> top =
        Nearest(Physics::RaycastAll(probe, Vector3::Down(), maxHeight, Physics::kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide),
                [](const RaycastHit& h) { return !h.collider->IsTrigger(); });
    if (!top) return {};

    Obstacle o;
    o.Type = GetType(pos, top->point);
    o.WallPoint = top->point;
    o.WallNormal = face->normal;
    o.Height = top->distance;
    o.Distance = face->distance;
    return o;
}

ObstacleType ObstacleHelper::GetType(const Vector3& ground, const Vector3& wall) {
    // Only solid things take the room above the top: a trigger volume over a crate (a sound zone, a
    // camera zone) must not stop the vault.
    RaycastHit above;
    if (Physics::Raycast(wall, Vector3::Up(), above, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore) &&
        above.distance < HeightCharacter)
        return ObstacleType::None;
    // The bounds are exclusive: exactly 1.0 is already medium, and 3.0 is None.
    const float h = wall.y - ground.y;
    if (h < HeightObstacleLow) return ObstacleType::ObstacleLow;
    if (h < HeightObstacleMid) return ObstacleType::ObstacleMedium;
    if (h < HeightObstacleHigh) return ObstacleType::ObstacleHigh;
    return ObstacleType::None;
}

}  // namespace DunorGame::Character::CharacterController
