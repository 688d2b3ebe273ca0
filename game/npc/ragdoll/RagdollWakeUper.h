#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/factions/Faction.h"

namespace engine {
class GameObject;
}

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Enemy {

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

// One knock-down episode of a character: its animated body is hidden while a pooled ragdoll lies in
// its place. Once the bones have come to rest the character stands up where the ragdoll lies.
class RagdollWakeUper : public engine::Behaviour {
  public:
    static constexpr float ForceWakeupTime = 10;
    // Bones slower than this (metres per second) count as resting.
    static constexpr float kRestSpeed = 0.4f;

    // Seconds the body lies at rest before it gets up.
    float WakeUpFromBackAnimationLength = 1.2f;
    RagdollState CurrentState = RagdollState::Ragdolled;

    virtual void Init(engine::GameObject* rootObject, float maxHp, float currentHp,
                      Character::Faction newFaction);
    // Ends the episode: the character stays dead when mainObjectDead, and its death is reported when
    // callOnDieEvent.
    virtual void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent);

    void FixedUpdate() override;

    engine::GameObject* MainObject() const { return mainObject.Get(); }
    Character::HitEntity* OriginHitEntity() const { return mainHitEntity.Get(); }

    static void Register(engine::TypeRegistry& registry);

  private:
    // The ragdoll root: the parent of a pooled wake-uper, else its own object.
    engine::GameObject* RagdollRoot() const;
    bool BonesRest() const;

    engine::Ref<engine::GameObject> mainObject;
    engine::Ref<Character::HitEntity> mainHitEntity;
    float currentHp_ = 0;
    float knockdownTime = 0;
    float restSince_ = -1;
    float ragDollDestroyTime = 0;
};

}  // namespace DunorGame::Enemy
