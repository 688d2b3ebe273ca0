/*
 * Hands an animator's root motion to its rigid body: a dynamic body is steered by velocity and
 * rotation, a kinematic one is moved to the root pose, and a false result tells the animator that
 * no body took the motion.
 */
#include "engine/anim/RigidbodyRootMotion.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void InstallRigidbodyRootMotion() {
    Animator::SetRootMotionHandler([](Animator& animator) {
        Rigidbody* body = animator.GetComponent<Rigidbody>();
        if (!body) return false;
        // Nothing moved: a zero step must not wipe the body's velocity.
        if (Time::DeltaTime() <= 0 && animator.updateMode != AnimatorUpdateMode::UnscaledTime) return true;
        if (body->IsKinematic()) {
            body->MovePosition(animator.RootPosition());
            body->MoveRotation(animator.RootRotation());
            return true;
        }
        Vector3 v = animator.Velocity();
        // A clip moving at (2, 0, 1) on a body falling at -3 sets (2, -3, 1).
        if (std::fabs(v.y) < 1e-6f) v.y = body->Velocity().y;  // gravity keeps the vertical
        body->SetVelocity(v);
        body->SetRotation(animator.RootRotation());
        return true;
    });
}

}  // namespace engine
