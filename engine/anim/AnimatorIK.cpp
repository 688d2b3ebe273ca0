/*
 * Keeps the animator's IK goals in range and solves them on the bone transforms. The setters clamp
 * each weight to 0..1; SolveLookAt and SolveLimb read the stored goals through owner_ and turn
 * bones in world space. Both start from the pose the bones hold when called, so the animated pose
 * must already be written. Each turn moves the bones below it, which is why positions and
 * rotations are read again between steps.
 */
#include "engine/anim/AnimatorIK.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

// The solvers rely on this clamping: a clampWeight within 0..1 keeps SolveLookAt's angle limit
// between 0 and 180 degrees.
void AnimatorIKGoals::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                                      float clampWeight) {
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    lookAt_.headWeight = Mathf::Clamp01(headWeight);
    lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

void AnimatorIKGoals::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = Mathf::Clamp01(weight);
}

void AnimatorIKGoals::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = Mathf::Clamp01(weight);
}

// Overall and limb weights go back to 0, so both solvers return early until a goal is set again.
void AnimatorIKGoals::ResetIKGoals() {
    lookAt_ = LookAt{};
    goals_ = {};
}

namespace {

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
// would spoil the bone's rotation.
float SafeAcos(float x) {
    return std::acos(std::clamp(x, -1.0f, 1.0f));
}

struct Limb {
    HumanBodyBones upper, lower, end;
    bool leg;
};

Limb LimbOf(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot:
            return {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot,
                    true};
        case AvatarIKGoal::RightFoot:
            return {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
                    true};
        case AvatarIKGoal::LeftHand:
            return {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
                    false};
        case AvatarIKGoal::RightHand:
            break;
    }
    return {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, false};
}

}  // namespace

// Turns spine, chest, neck and head in turn, each by its share of what is left between the head's
// facing and the target, so that a full head weight ends with the head on the target.
void AnimatorRuntime::SolveLookAt() {
    const Animator::LookAt& la = owner_.lookAt_;
    if (la.weight <= 0) return;
    Transform* head = human_[static_cast<size_t>(HumanBodyBones::Head)].Get();
    if (!head) return;
    const Vector3 headAxis = lookAxis_[static_cast<size_t>(HumanBodyBones::Head)];
    std::vector<std::pair<Transform*, float>> chain;
    std::vector<Transform*> body;
    for (HumanBodyBones b : {HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::UpperChest})
        if (Transform* t = human_[static_cast<size_t>(b)].Get()) body.push_back(t);
    const float m = static_cast<float>(body.size());
    for (size_t k = 0; k < body.size(); ++k) {
        // Each body bone closes its part of the angle still open. With bodyWeight 0.6 and three
        // bones the shares are 0.2, 0.2/0.8 = 0.25 and 0.2/0.6 = 0.33, which leaves 0.8 * 0.75 *
        // 0.67 = 0.4 of the angle open.
        const float done = static_cast<float>(k) * la.bodyWeight / m;
        chain.emplace_back(body[k], done < 1 ? (la.bodyWeight / m) / (1 - done) : 0.0f);
    }
    if (Transform* neck = human_[static_cast<size_t>(HumanBodyBones::Neck)].Get())
        chain.emplace_back(neck, la.headWeight * 0.5f);
    chain.emplace_back(head, la.headWeight);

    const Vector3 forward = owner_.GetTransform()->Forward();
    // The limit is measured from the animator's forward, not from where the head points in the
    // animation.
    const float maxAngle = 180.0f * (1 - la.clampWeight);
    for (auto& [bone, share] : chain) {
        // Worked out again for each bone, since turning the one before has moved the head.
        Vector3 desired = (la.position - head->Position()).Normalized();
        // A target at the head's own position gives no direction to turn to.
        if (desired.Equals(Vector3::Zero())) return;
        if (Vector3::Angle(forward, desired) > maxAngle)
            desired = Vector3::RotateTowards(forward, desired, maxAngle * Mathf::Deg2Rad, 0);
        const Vector3 facing = head->Rotation() * headAxis;
        const Quaternion full = Quaternion::FromToRotation(facing, desired);
        const Quaternion part =
            Quaternion::Slerp(Quaternion::Identity(), full, Mathf::Clamp01(share * la.weight));
        // Multiplying on the left turns the bone in world space, and the head is carried along
        // with it.
        bone->SetRotation(part * bone->Rotation());
    }
}

// Analytic two-bone solve: bend both joints in the limb's current plane until the end is as far
// from the root as the target, then swing the chain onto the target.
void AnimatorRuntime::SolveLimb(AvatarIKGoal goal) {
    const Animator::LimbGoal& g = owner_.goals_[static_cast<size_t>(goal)];
    if (g.positionWeight <= 0 && g.rotationWeight <= 0) return;
    const Limb limb = LimbOf(goal);
    Transform* a = human_[static_cast<size_t>(limb.upper)].Get();
    Transform* b = human_[static_cast<size_t>(limb.lower)].Get();
    Transform* c = human_[static_cast<size_t>(limb.end)].Get();
    if (!a || !b || !c) return;
    if (g.positionWeight > 0) {
        const Vector3 A = a->Position(), B = b->Position(), C = c->Position();
        // A partial weight aims between the animated end and the goal: 0.5 aims halfway.
        const Vector3 T = Vector3::Lerp(C, g.position, g.positionWeight);
        const float lab = (B - A).Magnitude(), lcb = (C - B).Magnitude();
        // A bone of no length has no direction and would make the cosines below divide by zero.
        if (lab > 1e-5f && lcb > 1e-5f) {
            const float eps = 1e-4f;
            // Keeps the triangle solvable. With two bones of 0.4 and a target 1.0 away, the limb
            // reaches 0.7999 and stays a hair short of straight.
            const float lat = std::clamp((T - A).Magnitude(), eps, lab + lcb - eps);
            const Vector3 ac = (C - A).Normalized(), ab = (B - A).Normalized();
            const float acab0 = SafeAcos(Vector3::Dot(ac, ab));
            const float babc0 = SafeAcos(Vector3::Dot((A - B).Normalized(), (C - B).Normalized()));
            // Law of cosines for the wanted angles at the upper and lower joint. With both bones
            // and the distance at 0.5, each is acos(0.5) = 60 degrees.
            const float acab1 = SafeAcos((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat));
            const float babc1 = SafeAcos((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb));
            Vector3 axis0 = Vector3::Cross(C - A, B - A).Normalized();
            if (axis0.Equals(Vector3::Zero())) {
                // A straight limb: knees bend forwards, elbows backwards.
                const Vector3 f = owner_.GetTransform()->Forward();
                axis0 = Vector3::Cross(C - A, limb.leg ? f : f * -1.0f).Normalized();
            }
            // Both joints turn about the bend plane's normal, which the first turn leaves in place.
            a->SetRotation(Quaternion::AngleAxis((acab1 - acab0) * Mathf::Rad2Deg, axis0) * a->Rotation());
            b->SetRotation(Quaternion::AngleAxis((babc1 - babc0) * Mathf::Rad2Deg, axis0) * b->Rotation());
            // The end is read again because both bends moved it; A still holds, as a joint's own
            // turn does not move it.
            a->SetRotation(Quaternion::FromToRotation(c->Position() - A, T - A) * a->Rotation());
        }
    }
    // Comes last because turning the upper bones also turns the end.
    if (g.rotationWeight > 0) c->SetRotation(Quaternion::Slerp(c->Rotation(), g.rotation, g.rotationWeight));
}

}  // namespace engine
