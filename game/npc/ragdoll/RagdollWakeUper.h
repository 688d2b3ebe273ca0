#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/characters/factions/Faction.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
class Human;
}  // namespace DunorGame::Character

namespace DunorGame::Enemy {

class HumanoidStatusNPC;
class RagdollStatus;

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

// One knock-down episode of a character: its animated body is hidden while a pooled ragdoll lies in
// its place. Once the bones rest the ragdoll blends into a get-up animation from its back or chest,
// standing where it lies, and then hands the character back; or the character dies as a ragdoll.
class RagdollWakeUper : public engine::Behaviour {
  public:
    struct BodyPart {
        engine::Ref<engine::Transform> Transform;
        engine::Vector3 StoredPosition;
        engine::Quaternion StoredRotation;
    };

    // Seconds from the ragdoll's pose into the animation.
    float BlendTime = 0.5f;
    // What counts as ground under a rising body.
    engine::LayerMask RayLayerMask;
    // Its controller drives the ragdoll's animator during the get-up.
    engine::Ref<engine::Animator> WakeUpAnimController;
    // Seconds each get-up plays before the character takes over.
    float WakeUpFromChestAnimLength = 1.6f;
    float WakeUpFromBackAnimationLength = 2.0f;
    RagdollState CurrentState = RagdollState::Ragdolled;

    static constexpr float getUpTransTime = 0.05f;
    static constexpr float ForceWakeupTime = 10;
    static constexpr float PushRigidbodiesRadius = 10;
    static constexpr float PushForce = 500;
    static constexpr float PeriodicDamage = 10;
    static inline int BigDynamicLayerNumber = -1;

    void Awake() override;
    void LateUpdate() override;

    virtual void Init(engine::GameObject* rootObject, float maxHp, float currentHp,
                      Character::Faction newFaction);
    // false: back into the physics' hands (from Animated only); true: the get-up starts (from Ragdolled).
    void SetRagdollWakeUpStatus(bool wakeUp);
    // Ends the episode: the character stays dead when mainObjectDead, and its death is reported when
    // callOnDieEvent. A second call does nothing.
    virtual void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent);
    // The player's way out when its ragdoll will not rest.
    void TryWakeup();
    void OnHealthChange(float amount);
    void Drowning(float waterDepth);
    engine::Routine ReplaceOnNpcWithDelay(float time);

    // Marks objectForAttaching as a lying ragdoll until poolTrigger goes back to its pool.
    static void SetupRagdollMark(engine::GameObject* objectForAttaching, engine::GameObject* poolTrigger);

    bool IsPlayer() const;
    Character::HitEntity* OriginHitEntity() const { return mainHitEntity.Get(); }
    engine::GameObject* MainObject() const { return mainObject.Get(); }
    engine::Animator* Anim() const { return anim.Get(); }
    engine::Transform* RootTransform() const { return rootTransform.Get(); }
    const std::vector<BodyPart>& BodyParts() const { return bodyParts; }
    // Seconds the get-up plays before the hand-back.
    float CurrentReplaceTime() const { return currentReplaceTime; }

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Transform* LentRoot() const;
    void Blend();
    void PlaceOnGround();
    // The bones follow the animation while it drives them, and the physics while the body lies.
    void SetBonesKinematic(bool kinematic);
    // A living character takes over from its ragdoll.
    void HandBack(engine::GameObject* character);

    float rdEndTime = -100;
    engine::Vector3 rdHipPosition, rdHeadPosition, rdFeetPosition;
    std::vector<BodyPart> bodyParts;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> rootTransform;
    engine::Ref<engine::GameObject> mainObject;
    engine::Ref<Character::HitEntity> mainHitEntity;
    engine::Ref<Character::Human> mainHuman;
    engine::Ref<HumanoidStatusNPC> humanoidNPC;
    float currentReplaceTime = 0;
    engine::Ref<RagdollStatus> rdStatus;
    float ragDollDestroyTime = 0;
    float knockdownTime = 0;
    // The health the episode was given, for a wake-uper without a status to hold it.
    float givenHp_ = 0;
};

}  // namespace DunorGame::Enemy
