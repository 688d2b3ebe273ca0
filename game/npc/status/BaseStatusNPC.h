#pragma once

#include "engine/core/Event.h"
#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Enemy {

// The damage entity of an NPC.
class BaseStatusNPC : public Character::HitEntity {
  public:
    using Alarm = engine::Event<Character::HitEntity*>;

    // The NPC's quiet controllers listen to it and turn on the disturber.
    Alarm OnHitAlarmEvent;

    virtual void OnHitAlarm(Character::HitEntity* disturber) {
        if (!OnHitAlarmEvent.Empty()) OnHitAlarmEvent.Invoke(disturber);
    }

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
