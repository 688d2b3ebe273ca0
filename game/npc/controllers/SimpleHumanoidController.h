#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/npc/base/BaseControllerNPC.h"

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Enemy {

class BaseStatusNPC;
class DummyNPCSensor;
class SmartHumanoidController;

// A quiet NPC that stands, or walks to a point. It only turns the NPC and tells the animator to walk:
// the walk's root motion carries the body. A hit or an alarm turns it into a combat NPC.
class SimpleHumanoidController : public BaseControllerNPC {
  public:
    // Metres: the NPC stands this close to its point.
    float StoppingDistance = 1;
    float RotateSpeed = 1;
    engine::Ref<DummyNPCSensor> ObstacleSensor;
    engine::Vector3 MovePoint;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void Update() override;

    void SetMovePoint(const engine::Vector3& point) { MovePoint = point; }
    void MoveToPoint(const engine::Vector3& point);
    void StayOnPosition();
    bool IsMoving() const { return isMoving; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    bool SensorCanMove() const;
    void BecomeSmartOnHit();
    void BecomeSmartOnAlarm(Character::HitEntity* disturber);
    // Null when the NPC has no combat brain or the pool gave none.
    SmartHumanoidController* BecomeSmart();

    bool isMoving = false;

  private:
    void SetWalk(bool walk);
    void Unsubscribe();

    // The status whose events this controller listens to.
    engine::Ref<BaseStatusNPC> subscribed_;
};

}  // namespace DunorGame::Enemy
