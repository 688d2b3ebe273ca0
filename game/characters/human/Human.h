#pragma once

#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Character {

// The damageable humanoid, base of the player.
class Human : public HitEntity {
  public:
    // Driven from elsewhere: the registry's player lookup skips such a human. Nothing in the game sets
    // it.
    bool Remote() const { return remote_; }
    void SetRemote(bool remote) { remote_ = remote; }

    // A human does nothing on an alarm.
    virtual void OnHitAlarm(HitEntity*) {}
    // Knocks the human over with an impulse. Until ragdolls take its place, the impulse goes to the
    // human's own rigid body.
    virtual void ReplaceOnRagdoll(bool canWakeUp, const engine::Vector3& force, bool isDrowning);

    static void Register(engine::TypeRegistry& registry);

  private:
    bool remote_ = false;
};

}  // namespace DunorGame::Character
