/*
 * Casts one ray down per check and sorts its hits into water and ground, keeping the highest
 * surface of each kind. The trigger count inherited from the water sensor decides whether the
 * water hits matter at all.
 */
#include "game/characters/sensing/SurfaceSensor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace DunorGame::Character {

void SurfaceSensor::Awake() {
    WaterSensor::Awake();
    // Both heights start from the same value, far below the scene by default, until a ray finds
    // ground.
    groundHeight = waterHeight;
}

void SurfaceSensor::FixedUpdate() {
    CheckSurface();
}

void SurfaceSensor::CheckSurface() {
    SurfaceStatePack& s = currSurfaceStatePack;
    s.InWater = waterTriggersCount > 0;
    const engine::Vector3 origin = GetTransform()->Position() + TransformPositionOffset;
    surfaceRaycastHits =
        engine::Physics::RaycastAll(origin, engine::Vector3::Down(), CheckingRayLenght, SurfaceLayerMask);
    // Only the flags are cleared. A check without a hit keeps the old heights, so read a height
    // together with its flag.
    s.AboveGround = false;
    s.AboveWater = false;
    for (const engine::RaycastHit& hit : surfaceRaycastHits) {
        const float y = hit.point.y;
        if (IsWater(hit.collider)) {
            // Inside a volume its own surface holds; the ray cannot see the volume it starts in.
            if (s.InWater) continue;
            // The first water hit replaces the height of the previous check, later ones can only
            // raise it: a remembered 9 with hits at 2 and 5 gives 5.
            waterHeight = s.AboveWater ? std::max(waterHeight, y) : y;
            s.AboveWater = true;
        } else {
            groundHeight = s.AboveGround ? std::max(groundHeight, y) : y;
            s.AboveGround = true;
        }
    }
    if (s.InWater) s.AboveWater = false;
}

void SurfaceSensor::Register(engine::TypeRegistry& r) {
    r.Type<SurfaceSensor>("DunorGame.Character.SurfaceSensor")
        .Base<WaterSensor>()
        .Field("PSS_DebugLog", &SurfaceSensor::PSS_DebugLog)
        .Field("SurfaceLayerMask", &SurfaceSensor::SurfaceLayerMask)
        .Field("TransformPositionOffset", &SurfaceSensor::TransformPositionOffset)
        .Field("CheckingRayLenght", &SurfaceSensor::CheckingRayLenght);
}

}  // namespace DunorGame::Character
