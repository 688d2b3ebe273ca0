/*
 * Tracks water through trigger events: enters and exits adjust a count, and an enter also records
 * the surface height. CheckSurface then publishes the count as the InWater flag, so the flag
 * follows an event only at the next check. Derived sensors read the same count and height.
 */
#include "game/characters/sensing/WaterSensor.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace DunorGame::Character {

void WaterSensor::Awake() {
    if (!sensorCollider) sensorCollider = GetComponent<engine::Collider>();
    // The layer number is static and shared by all sensors, so the lookup is skipped once one of
    // them has resolved it.
    if (WaterLayerNumber == -1) WaterLayerNumber = engine::Layers::NameToLayer("Water");
}

void WaterSensor::OnEnable() {
    if (DebugLog) engine::Log::Info("water sensor woke up", this);
    waterTriggersCount = 0;
    // The platform sends a fresh enter for every volume the sensor wakes up inside; a remembered
    // volume would swallow it and leave the sensor dry in the water.
    lastEnteredTrigger = nullptr;
}

void WaterSensor::FixedUpdate() {
    CheckSurface();
}

bool WaterSensor::IsWater(const engine::Collider* collider) {
    // While the layer number is negative nothing counts as water.
    return collider && WaterLayerNumber >= 0 && collider->GetGameObject()->Layer() == WaterLayerNumber;
}

void WaterSensor::OnTriggerEnter(engine::Collider* other) {
    // A repeated enter for the volume entered last would raise the count twice for one later exit.
    if (!IsWater(other) || lastEnteredTrigger.Get() == other) return;
    waterHeight = other->GetTransform()->Position().y;
    ++waterTriggersCount;
    lastEnteredTrigger = other;
    if (DebugLog)
        engine::Log::Info("water trigger entered, count " + std::to_string(waterTriggersCount), this);
}

void WaterSensor::OnTriggerExit(engine::Collider* other) {
    if (!IsWater(other)) return;
    // Forgetting the volume lets a later return into it count again.
    if (lastEnteredTrigger.Get() == other) lastEnteredTrigger = nullptr;
    // OnEnable and Reset zero the count, so an exit may come for a volume no longer counted. At -1
    // the next enter would only reach 0 and the sensor would stay dry.
    waterTriggersCount = std::max(0, waterTriggersCount - 1);
    if (DebugLog) engine::Log::Info("water trigger left, count " + std::to_string(waterTriggersCount), this);
}

void WaterSensor::Init() {
    CheckSurface();
}

void WaterSensor::Reset() {
    lastEnteredTrigger = nullptr;
    waterHeight = defaultSurfaceHeight;
    waterTriggersCount = 0;
    currSurfaceStatePack.Set(false, false, false);
}

void WaterSensor::CheckSurface() {
    currSurfaceStatePack.InWater = waterTriggersCount > 0;
}

void WaterSensor::Register(engine::TypeRegistry& r) {
    r.Type<WaterSensor>("DunorGame.Character.WaterSensor")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &WaterSensor::DebugLog)
        .Field("sensorCollider", &WaterSensor::sensorCollider)
        .Method("Init", &WaterSensor::Init)
        .Method("Reset", &WaterSensor::Reset);
}

}  // namespace DunorGame::Character
