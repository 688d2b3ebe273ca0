/*
 * Turns the trigger count and surface height kept by the base sensor into drowning and ripples for
 * one bound entity. A physics step first refreshes the surface state, then advances a slow timer
 * whose callback does the actual test. The timer exists only after Awake, and nothing drowns until
 * Init has bound an entity.
 */
#include "game/characters/sensing/CharacterWaterSensor.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/damage/HitEntity.h"

namespace DunorGame::Character {

HitEntity* CharacterWaterSensor::CurrentHitEntity() const {
    return currentHitEntity.Get();
}

void CharacterWaterSensor::Awake() {
    WaterSensor::Awake();
    if (!WaterEffect) WaterEffect = GetComponentInChildren<engine::ParticleSystem>(true);
    if (engine::ParticleSystem* ripples = WaterEffect.Get()) ripples->Stop();
    slowUpdateProc.emplace([this] { DrowningTest(); }, slowUpdateTime);
}

void CharacterWaterSensor::Init(HitEntity* hitEntity) {
    WaterSensor::CheckSurface();
    currentHitEntity = hitEntity;
}

void CharacterWaterSensor::FixedUpdate() {
    WaterSensor::CheckSurface();
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::DrowningTest() {
    HitEntity* entity = currentHitEntity.Get();
    engine::ParticleSystem* ripples = WaterEffect.Get();
    // Out of every volume the remembered surface may lie far above a dry underpass: no water, no
    // drowning, no ripples.
    if (waterTriggersCount <= 0) {
        if (entity) entity->IsInWater = false;
        if (ripples) ripples->Stop();
        return;
    }
    // Without a bound entity there is no height to compare, so the ripples stay as they are.
    if (!entity) return;
    const float height = entity->GetTransform()->Position().y;
    // Heights are world y. With the surface at 10 and a depth of 1.6, an entity at 8 drowns (10 >=
    // 9.6) and one at 9 does not (10 < 10.6).
    if (waterHeight >= height + DepthForDrowning) {
        if (CWS_DebugLog) engine::Log::Info("drowning", this);
        // The first argument is the highest y at which the entity still drowns, 8.4 in that
        // example.
        entity->Drowning(waterHeight - DepthForDrowning, static_cast<float>(DrowningDamage));
    } else {
        entity->IsInWater = false;
    }
    if (!ripples) return;
    // Ripples need far less water than drowning, so they also show while the entity wades.
    if (waterHeight >= height + 0.2f) {
        ripples->Emit(1);
        const engine::Vector3 at = GetTransform()->Position();
        ripples->GetTransform()->SetPosition({at.x, waterHeight, at.z});
    } else {
        ripples->Stop();
    }
}

void CharacterWaterSensor::Register(engine::TypeRegistry& r) {
    r.Type<CharacterWaterSensor>("DunorGame.Character.CharacterWaterSensor")
        .Base<WaterSensor>()
        .Field("CWS_DebugLog", &CharacterWaterSensor::CWS_DebugLog)
        .Field("WaterEffect", &CharacterWaterSensor::WaterEffect)
        .Field("DepthForDrowning", &CharacterWaterSensor::DepthForDrowning)
        .Field("DrowningDamage", &CharacterWaterSensor::DrowningDamage);
}

}  // namespace DunorGame::Character
