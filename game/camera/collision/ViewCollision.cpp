/*
 * Measures free space for the camera with physics queries. Three algorithms cast a ray, a sphere
 * or a bundle of four rays backwards from the target and pass their hits to the shared Resolve,
 * which turns them into one allowed distance and fades see-through objects on the way.
 * TargetCollision separately checks the stretch from the head to the camera target and answers
 * with a fraction. All of them sort colliders into the same classes by trigger flag, marker
 * component and tag.
 */
#include "game/camera/collision/ViewCollision.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/config/Config.h"

namespace DunorGame::CameraSystem {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
Vector3 Unit(const Vector3& v) {
    return v.Normalized();
}
}  // namespace

// The order of the tests decides: a trigger is never an obstacle, and an object marked both
// ignored and transparent counts as ignored, so it is not faded. The collider must not be null.
ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const engine::Collider* coll,
                                                               const std::string& ignoreTag,
                                                               const std::string& transparentTag) {
    if (coll->IsTrigger()) return CollisionClass::Trigger;
    const engine::GameObject* go = coll->GetGameObject();
    if (go->GetComponent<IgnoreCollision>() || go->CompareTag(ignoreTag)) return CollisionClass::Ignore;
    if (go->GetComponent<TransparentCollision>() || go->CompareTag(transparentTag))
        return CollisionClass::IgnoreTransparent;
    return CollisionClass::Collision;
}

// The first see-through hit may create the manager.
void ViewCollision::UpdateTransparency(const engine::Collider* coll) {
    TransparencyManager::Instance()->UpdateObject(coll->GetGameObject());
}

float ViewCollision::Param(const char* name) const {
    return config_->GetFloat(name);
}
std::string ViewCollision::IgnoreTag() const {
    return config_->GetString("IgnoreCollisionTag").value_or("");
}
std::string ViewCollision::TransparentTag() const {
    return config_->GetString("TransparentCollisionTag").value_or("");
}

// With distance 5, tolerance 0.2 and the nearest blocker at 3, the result is 2.8. The hits are
// sorted in place.
float ViewCollision::Resolve(std::vector<RaycastHit>& hits, float distance, float tolerance) const {
    std::sort(hits.begin(), hits.end(), RayHitComparer());
    const std::string ignoreTag = IgnoreTag();
    const std::string transparentTag = TransparentTag();
    float result = distance;
    bool blocked = false;
    // The walk goes on past the first blocker, so see-through objects behind it are faded too.
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const CollisionClass kind = GetCollisionClass(hit.collider, ignoreTag, transparentTag);
        if (kind == CollisionClass::Collision && !blocked) {
            result = hit.distance - tolerance;
            blocked = true;
        } else if (kind == CollisionClass::IgnoreTransparent) {
            UpdateTransparency(hit.collider);
        }
    }
    const float minDistance = Param("MinDistance");
    // The minimum is applied last and wins over both the blocker and the requested distance: a
    // blocker at 0.3 gives 0.1 with tolerance 0.2, which a MinDistance of 0.5 raises to 0.5.
    return std::max(std::min(result, distance), minDistance);
}

float SimpleCollision::Process(const Vector3& cameraTarget, const Vector3& dir, float distance) {
    const float tolerance = Param("RaycastTolerance");
    // The ray reaches one tolerance beyond the camera, so a wall just behind it still keeps its
    // gap: at distance 5 and tolerance 0.2, a wall at 5.1 gives 4.9.
    hits_ =
        Physics::RaycastAll(cameraTarget, Unit(-dir), distance + tolerance, Physics::kDefaultRaycastLayers);
    return Resolve(hits_, distance, tolerance);
}

float SphericalCollision::Process(const Vector3& cameraTarget, const Vector3& dir, float distance) {
    const float r = Param("SphereCastRadius");
    const float tolerance = Param("SphereCastTolerance");
    const Vector3 back = Unit(-dir);
    // The sphere starts one radius ahead of the target, so its rear just touches the target point.
    // For a unit dir and a wall square to the view, the travelled length is then the wall's
    // distance from the target: with radius 0.3 and a wall 2 behind, the centre moves from 0.3
    // ahead to 1.7 behind, which is 2.
    Vector3 origin = cameraTarget + dir * r;
    const std::string ignoreTag = IgnoreTag();
    const std::string transparentTag = TransparentTag();
    bool overlapped = false;
    // Only a blocking collider forces the ray; triggers, ignored and see-through objects may
    // overlap the start.
    for (engine::Collider* c : Physics::OverlapSphere(origin, r, Physics::kDefaultRaycastLayers))
        if (GetCollisionClass(c, ignoreTag, transparentTag) == CollisionClass::Collision) {
            overlapped = true;
            break;
        }
    if (!overlapped) {
        hits_ = Physics::SphereCastAll(origin, r, back, r + distance, Physics::kDefaultRaycastLayers);
    } else {
        // Starting inside something: a sweep would miss it, so fall back to a plain ray.
        origin = origin + dir * r;
        hits_ = Physics::RaycastAll(origin, back, tolerance + (distance - r), Physics::kDefaultRaycastLayers);
    }
    return Resolve(hits_, distance, tolerance);
}

// Casts four rays that spread around the line to the wanted camera position, so an obstacle beside
// that line is noticed as well.
float VolumetricCollision::Process(const Vector3& cameraTarget, const Vector3& dir, float distance) {
    const float tolerance = Param("RaycastTolerance");
    static const Vector3 kBends[maxRays] = {{-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}};
    // The four casts append to one list, so the hits of the previous call must go first.
    hits_.clear();
    const Vector3 aim = cameraTarget - dir * distance;
    for (const Vector3& bend : kBends) {
        // Each ray aims one unit beside the wanted position along the world's x or z axis. For
        // distance 3 and dir (0, 0, 1), the bend (1, 0, 0) gives (1, 0, -3), about 3.16 long.
        const Vector3 aiming = (aim - cameraTarget) + bend;
        for (const RaycastHit& hit : Physics::RaycastAll(
                 cameraTarget, Unit(aiming), tolerance + aiming.Magnitude(), Physics::kDefaultRaycastLayers))
            hits_.push_back(hit);
    }
    // The offset is negative, so subtracting it widens the gap by 0.5: a blocker at 3 with
    // tolerance 0.2 gives 2.3.
    return Resolve(hits_, distance, tolerance - offset);
}

// With radius 0.2, a head-to-target length of 0.5 and a blocker 0.4 from the head, the answer is
// (0.4 - 0.2) / 0.5 = 0.4. A blocker closer than the radius gives 0, and one well beyond the
// target is clamped to 1.
float TargetCollision::CalculateTarget(const Vector3& targetHead, const Vector3& cameraTarget) {
    const Vector3 toTarget = cameraTarget - targetHead;
    const float length = toTarget.Magnitude();
    // Avoids dividing by a length of practically zero when head and target coincide.
    const Vector3 u = length > 0.00001f ? toTarget * (1 / length) : Vector3::Zero();
    const float radius = config_->GetFloat("TargetSphereRadius");
    hits_ = Physics::RaycastAll(targetHead, u, radius + 1, Physics::kDefaultRaycastLayers);
    std::sort(hits_.begin(), hits_.end(), RayHitComparer());
    const std::string ignoreTag = config_->GetString("IgnoreCollisionTag").value_or("");
    const std::string transparentTag = config_->GetString("TransparentCollisionTag").value_or("");
    for (const RaycastHit& hit : hits_) {
        if (!hit.collider) continue;
        // See-through objects are passed over here without being faded; fading is left to Resolve.
        if (ViewCollision::GetCollisionClass(hit.collider, ignoreTag, transparentTag) !=
            ViewCollision::CollisionClass::Collision)
            continue;
        if (length <= 0) return 0;
        return std::clamp((hit.distance - radius) / length, 0.0f, 1.0f);
    }
    return 1;
}

}  // namespace DunorGame::CameraSystem
