/*
 * Contact refills a one-second countdown that Update drains each frame, so blocking ends by itself
 * without an event for leaving the trigger.
 */
#include "game/npc/controllers/DummyNPCSensor.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace DunorGame::Enemy {

void DummyNPCSensor::OnTriggerStay(engine::Collider*) {
    counter = 1;
}

void DummyNPCSensor::Update() {
    if (counter > 0) counter -= engine::Time::DeltaTime();
}

void DummyNPCSensor::Register(engine::TypeRegistry& r) {
    r.Type<DummyNPCSensor>("DunorGame.Enemy.DummyNPCSensor").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Enemy
