#pragma once

#include <array>

#include "engine/anim/AnimEnums.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// The look-at and limb goals that components set from OnAnimatorIK. The animator solves them after
// the callbacks of each IK pass: the look-at turns spine, chest, neck and head; each goal bends its
// limb with a two-bone solver. Values stay until changed.
class AnimatorIKGoals {
  public:
    // Weights 0..1: overall, share of the body (spine, chest), of the head (neck, head), eyes, and
    // how much the turn is clamped (0 free, 1 none allowed, 0.5 up to 90 degrees).
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(const Vector3& position) { lookAt_.position = position; }
    const Vector3& GetLookAtPosition() const { return lookAt_.position; }
    float GetLookAtWeight() const { return lookAt_.weight; }

    void SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

  protected:
    struct LookAt {
        Vector3 position;
        float weight = 0, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
    };
    struct LimbGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0;
    };
    LimbGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<size_t>(g)]; }
    const LimbGoal& Goal(AvatarIKGoal g) const { return goals_[static_cast<size_t>(g)]; }
    void ResetIKGoals();

    LookAt lookAt_;
    std::array<LimbGoal, 4> goals_{};
};

}  // namespace engine
