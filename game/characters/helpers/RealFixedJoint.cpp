/*
 * Solves the arm in world rotations after the animation, then blends the result with the rotations
 * the bones had on entry. Start builds two helper transforms, one the child of the other, and
 * measures the bones; Aim uses that pair to turn one bone, first the upper arm and then the
 * forearm. The root is held at fixed angles during the solve and gets its own rotation back
 * whether or not the solve succeeds.
 */
#include "game/characters/helpers/RealFixedJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace DunorGame::GlobalComponent {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void RealFixedJoint::Start() {
    engine::Scene* scene = GetGameObject()->GetScene();
    armIK = engine::GameObject::Create("JointStart", scene)->GetTransform();
    armRotation = engine::GameObject::Create("JointEnd", scene)->GetTransform();
    armRotation->SetParent(armIK.Get(), false);
    Transform* upper = GetTransform();
    // The lengths are taken once, from the pose at start, so a later change of scale goes
    // unnoticed.
    if (Forearm) upperArmLength = Vector3::Distance(upper->Position(), Forearm->Position());
    if (Forearm && Hand) forearmLength = Vector3::Distance(Forearm->Position(), Hand->Position());
    armLength = upperArmLength + forearmLength;
}

void RealFixedJoint::Aim(Transform* bone, const Transform* toward) {
    armIK->SetPosition(bone->Position());
    armIK->LookAt(toward);
    // The child takes the bone's world rotation while the parent looks along the bone; turning the
    // parent to the target then carries that rotation along, so these steps cannot change places.
    armRotation->SetPosition(bone->Position());
    armRotation->SetRotation(bone->Rotation());
    armIK->LookAt(Target.Get());
    bone->SetRotation(armRotation->Rotation());
}

void RealFixedJoint::LateUpdate() {
    Transform* upper = GetTransform();
    Transform* forearm = Forearm.Get();
    Transform* root = RooTransform.Get();
    if (!forearm || !Hand || !Target || !root || !armIK || !armRotation) return;
    const Quaternion upperWas = upper->Rotation();
    const Quaternion forearmWas = forearm->Rotation();
    const Quaternion rootWas = root->Rotation();

    root->SetRotation(Quaternion::Identity());
    root->SetEulerAngles(OfsetRotation);

    Aim(upper, forearm);

    // Stopping 0.1 short of full reach keeps the elbow slightly bent for far targets; at full
    // length the cosine below would be exactly 1. Bones of 3 and 4 with the target at 5 give (9 -
    // 16 + 25) / 10 / 3 = 0.6, about 53 degrees.
    const float d = std::min(Vector3::Distance(upper->Position(), Target->Position()), armLength - 0.1f);
    const float a = std::acos((upperArmLength * upperArmLength - forearmLength * forearmLength + d * d) /
                              (2 * d) / upperArmLength) *
                    engine::Mathf::Rad2Deg;
    if (std::isnan(a)) {
        // A target inside the reach's dead zone: show the animated pose, not a half-solved arm under a
        // root left at the offset angles, which the next frame would remember as the animated pose.
        upper->SetRotation(upperWas);
        forearm->SetRotation(forearmWas);
        root->SetRotation(rootWas);
        return;
    }
    upper->RotateAround(upper->Position(), upper->Forward(), -a);

    Aim(forearm, Hand.Get());

    // The elbow circles the shoulder-to-target line, so its distance from both ends stays as it
    // was.
    upper->RotateAround(upper->Position(), Target->Position() - upper->Position(), elbowAngle);

    Transition = engine::Mathf::Clamp01(Transition);
    upper->SetRotation(Quaternion::Slerp(upperWas, upper->Rotation(), Transition));
    forearm->SetRotation(Quaternion::Slerp(forearmWas, forearm->Rotation(), Transition));

    // Added after the blend, so even a Transition of 0 shows the animated pose plus these two
    // offsets.
    forearm->SetLocalEulerAngles(forearm->LocalEulerAngles() + ForearmOfsetRotation);
    upper->SetLocalEulerAngles(upper->LocalEulerAngles() + HandOfsetRotation);

    root->SetRotation(rootWas);
}

void RealFixedJoint::Register(engine::TypeRegistry& r) {
    using J = RealFixedJoint;
    r.Type<J>("DunorGame.GlobalComponent.RealFixedJoint")
        .Base<engine::Behaviour>()
        .Field("Debug", &J::Debug)
        .Field("Forearm", &J::Forearm)
        .Field("Hand", &J::Hand)
        .Field("Target", &J::Target)
        .Field("RooTransform", &J::RooTransform)
        .Field("OfsetRotation", &J::OfsetRotation)
        .Field("ForearmOfsetRotation", &J::ForearmOfsetRotation)
        .Field("HandOfsetRotation", &J::HandOfsetRotation)
        .Field("Transition", &J::Transition)
        .Field("elbowAngle", &J::elbowAngle);
}

}  // namespace DunorGame::GlobalComponent
