#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/IInitable.h"
#include "game/core/threads/SlowUpdateProc.h"

namespace engine {
class Collision;
}

namespace DunorGame::Enemy {

// The damage entity of an NPC: alarms on hits, hurts and knocks itself over on hard collisions and when
// flung too fast, drops a pick-up and goes back to its pool when it dies.
class BaseStatusNPC : public Character::HitEntity, public GlobalComponent::IInitable {
  public:
    using Alarm = engine::Event<Character::HitEntity*>;

    static constexpr float AlarmShoutRange = 30;
    static constexpr float OnBackCollisionRelativeForceCouter = 2;
    static constexpr float OnBigDynamicCollisionForceCounter = 3;
    static constexpr float OnCollisionKnockingTreshold = 10;
    static constexpr float OnCollisionDamageCounter = 1;
    // Horizontal metres per second.
    static constexpr float MinVelocityToFall = 8;
    static constexpr float CheckSpeedTime = 2;
    static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;

    static inline int bigDynamicLayerNumber = -1;

    // The NPC's quiet controllers listen to it and turn on the disturber.
    Alarm OnHitAlarmEvent;
    bool canDropEnergy = false;

    void Awake() override;
    // An NPC placed in a scene rather than taken from a pool sets itself up before its first frame.
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector) override;
    void OnDie() override;
    void Init() override;
    void DeInit() override;

    virtual void OnHitAlarm(Character::HitEntity* disturber) {
        if (!OnHitAlarmEvent.Empty()) OnHitAlarmEvent.Invoke(disturber);
    }
    // None: the knock-down comes from the speed check.
    virtual void OnCollisionSpecific(const engine::Collision*) {}
    virtual void DropPickup();

    bool IsTransformerNPC() const { return isTransformer; }
    float CheckSpeedTimer() const { return checkSpeedTimer; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    void SpeedCheck();

    bool isTransformer = false;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Vector3 lastPosition;
    float checkSpeedTimer = CheckSpeedTime;
    bool initialized_ = false;
};

}  // namespace DunorGame::Enemy
