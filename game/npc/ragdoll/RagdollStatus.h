#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/damage/HitEntity.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace DunorGame::Character {
class CharacterWaterSensor;
}

namespace DunorGame::Enemy {

class RagdollDamageReciever;

// The damage entity of a lying ragdoll, on the object of its wake-uper: it holds the health copied
// from the character, forwards hits and death to it, and tells the wake-uper when the bones rest.
class RagdollStatus : public Character::HitEntity {
  public:
    // Metres per second.
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
    static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
    // Seconds.
    static constexpr float BeginCheckWakeUpAbilityTime = 1;
    static constexpr float CheckWakeUpAbilityPeriod = 1;
    static constexpr float HeadDamageMultiplier = 5;
    static constexpr float DefaultDamageMultiplier = 1;
    static constexpr const char* HeadName = "head";
    static constexpr float ToSpecificBodyForceCounter = 1.5f;
    static constexpr std::array<const char*, 7> SourcedBonesNames = {
        "hips", "head", "chest", "shoulder.L", "shoulder.R", "shin.L", "shin.R"};

    // Placed on every receiving bone for the episode; may be empty.
    engine::Ref<engine::GameObject> BoneSource;
    engine::Ref<Character::CharacterWaterSensor> WaterSensor;

    void Start() override {}
    void Drowning(float waterDepth, float drowningDamageCounter) override;
    void OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector) override;
    void OnDie() override;

    void Init(float maxHp, float currentHp, engine::GameObject* rootObject, Character::Faction newFaction);
    void DeInit();
    // Starts watching the bones until they rest; nothing while the object is inactive.
    void CheckWakeUpAbility();
    // A velocity change on every body of the ragdoll, stronger on the part that was struck.
    void ApplyForce(engine::Rigidbody* appliedBodyPart, const engine::Vector3& force);

    RagdollWakeUper* WakeUper() const { return wakeUper.Get(); }
    engine::GameObject* MainRootObject() const { return mainRootObject.Get(); }
    float CanNotWakeUpSpeed() const { return canNotWakeUpSpeed; }
    const std::vector<engine::Ref<RagdollDamageReciever>>& DamageRecievers() const { return damageRecievers; }

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Routine RestCheck();
    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies();

    engine::Ref<RagdollWakeUper> wakeUper;
    std::vector<engine::Ref<RagdollDamageReciever>> damageRecievers;
    float canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
    engine::Ref<engine::GameObject> mainRootObject;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    bool rigidbodiesCached_ = false;
    engine::RoutineHandle restCheck_;
};

}  // namespace DunorGame::Enemy
