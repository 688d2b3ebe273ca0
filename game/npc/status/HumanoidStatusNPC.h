#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/BaseStatusNPC.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace DunorGame::Character {
class CharacterWaterSensor;
}

namespace DunorGame::Enemy {

// The damage entity of a humanoid NPC: faction reports on the player's attacks and kills, drowning,
// and the pooled ragdoll that stands in for its animated body, pose copied bone by bone.
class HumanoidStatusNPC : public BaseStatusNPC {
  public:
    static constexpr float DeductedHpForDrowning = 12;
    static constexpr float VelocityTreshold = 30;
    static constexpr float VelocityReduction = 5;
    static constexpr const char* HipsPath = "metarig/hips";

    static inline int SmallDynamicLayerNumber = -1;

    engine::Ref<Character::CharacterWaterSensor> WaterSensor;
    bool Ragdollable = true;
    engine::Ref<engine::GameObject> Ragdoll;
    // Seconds before a dead ragdoll goes back to the pool; 0 or less: it stays.
    float RagdollDestroyTime = 0;
    // Empty for NPCs that never get up.
    engine::Ref<engine::GameObject> RagdollWakeUper;
    bool IsTransformer = false;
    float LastWaterHeight = 0;
    // The animated body whose pose the ragdoll takes; the first animated child when unset.
    engine::Ref<engine::GameObject> RootModel;

    void Awake() override;

    void Drowning(float waterHight, float drowningDamageCounter) override;
    void OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector) override;
    void OnDie() override;
    void Init() override;
    void DeInit() override;
    void OnCollisionSpecific(const engine::Collision* collision) override;

    virtual void ReplaceOnRagdoll(bool canWakeUp);
    // The force goes as an impulse to the ragdoll's hips.
    virtual void ReplaceOnRagdoll(bool canWakeUp, const engine::Vector3& forceVector);
    // Gets up when health > 0, and then with that health.
    virtual void ReplaceOnRagdoll(float health, engine::GameObject*& initedRagdoll);
    // Throws when the pool cannot provide the ragdoll; the NPC then stays animated.
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initedRagdoll);

    engine::Transform* GetRagdollHips() const;
    void CopyTransformRecurse(engine::Transform* mainModelTransform, engine::GameObject* ragdoll);

    engine::GameObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    Enemy::RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper.Get(); }
    const engine::Vector3& RagdollStartVelocity() const { return ragdollStartVelocity; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void Replace(bool canWakeUp, float wakeUpHealth, engine::GameObject*& initedRagdoll);
    engine::GameObject* Model();

    engine::Ref<engine::GameObject> currentRagdoll;
    engine::Ref<Enemy::RagdollWakeUper> currentWakeUper;
    engine::Vector3 ragdollStartVelocity;
};

}  // namespace DunorGame::Enemy
