/*
 * Casts two forward rays, one from a top point and one from a bottom point, and turns the pair of
 * hits into a wall flag and a climb-to-top flag. Results carry over between checks: a lost wall is
 * still reported for a limited number of checks, unless too much time has passed since the last
 * one. A jump off the wall switches the sensors off until a delayed call restores them.
 */
#include "game/characters/obstacles/ClimbingSensors.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"

namespace DunorGame::Character::CharacterController {

namespace {
// A new climb never inherits the grace of an old one.
constexpr float kForgetAfter = 0.5f;  // seconds
}  // namespace

void ClimbingSensors::CheckWall(bool& hasWall, bool& shouldClimbToTop) {
    const float now = engine::Time::GameTime();
    // A check 0.6 s after the previous one drops the remembered wall, while one 0.1 s after keeps
    // it.
    if (now - lastCheckTime > kForgetAfter) prevHasWall = false;
    if (disabled) {
        hasWall = false;
        shouldClimbToTop = false;
        // Forgetting the wall here means the first check after re-enabling needs real hits to
        // report one.
        prevHasWall = false;
        return;
    }
    const engine::Transform* player = playerTransform.Get();
    const engine::Transform* top = TopPoint.Get();
    const engine::Transform* bottom = BottomPoint.Get();
    bool topHit = false, bottomHit = false;
    if (player && top && bottom) {
        const engine::Vector3 forward = player->Forward();
        topHit = engine::Physics::Raycast(top->Position(), forward, RaycastLength, HookLayerMask);
        bottomHit = engine::Physics::Raycast(bottom->Position(), forward, RaycastLength, HookLayerMask);
    }
    // Only the lower ray hitting means the wall ends between the two points.
    shouldClimbToTop = bottomHit && !topHit;
    hasWall = topHit && bottomHit;
    // With maxNoWallTick at 2 and timer at 0, two misses in a row still report a wall and the
    // third reports none and resets the timer. The climb-to-top flag is left as the rays gave it,
    // so both outputs can be true together.
    if (!hasWall && prevHasWall) {
        if (timer < maxNoWallTick) {
            ++timer;
            hasWall = true;
        } else {
            timer = 0;
        }
    }
    // Stores the result after the grace, which is what lets the next miss count as a continuation.
    prevHasWall = hasWall;
    lastCheckTime = now;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
    disabled = true;
    // The call is made by name, so the string has to match the one registered for EnableSensors.
    Invoke("EnableSensors", disableTime);
}

void ClimbingSensors::EnableSensors() {
    disabled = false;
}

void ClimbingSensors::OnDrawGizmos() {
    if (!DrawDebug) return;
    engine::Gizmos::color = engine::Color::Green();
    for (const engine::Transform* p : {TopPoint.Get(), BottomPoint.Get()})
        if (p) engine::Gizmos::DrawSphere(p->Position(), 0.1f);
}

void ClimbingSensors::Register(engine::TypeRegistry& r) {
    r.Type<ClimbingSensors>("DunorGame.Character.CharacterController.ClimbingSensors")
        .Base<engine::Behaviour>()
        .Field("RaycastLength", &ClimbingSensors::RaycastLength)
        .Field("DrawDebug", &ClimbingSensors::DrawDebug)
        .Field("TopPoint", &ClimbingSensors::TopPoint)
        .Field("BottomPoint", &ClimbingSensors::BottomPoint)
        .Field("playerTransform", &ClimbingSensors::playerTransform)
        .Field("HookLayerMask", &ClimbingSensors::HookLayerMask)
        .Field("maxNoWallTick", &ClimbingSensors::maxNoWallTick)
        .Field("disableTime", &ClimbingSensors::disableTime)
        .Method("DisableSensorsForJumpOffTheWall", &ClimbingSensors::DisableSensorsForJumpOffTheWall)
        .Method("EnableSensors", &ClimbingSensors::EnableSensors);
}

}  // namespace DunorGame::Character::CharacterController
