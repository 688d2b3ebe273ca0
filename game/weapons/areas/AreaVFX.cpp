/*
 * Runs timed visual effects and scales their particle systems to a radius. The base class switches
 * a list of objects on and off and ends the effect after its duration; the area version adds a
 * radius that follows a sample collider or grows by itself. Start must run first, as it picks the
 * default radius and collects the particle systems that the later calls work on. Each fixed step
 * then checks the duration before updating the scale.
 */
#include "game/weapons/areas/AreaVFX.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

namespace DunorGame::Effects {

namespace {
// Only an initial capacity; the list can grow beyond it.
constexpr size_t kReservedSystems = 10;

// A multiplier of 0 means the axis ignores the radius and keeps scale 1. With radius 4, a
// multiplier of 0.5 gives 2.
float Axis(float multiplier, float r) {
    return multiplier == 0 ? 1 : multiplier * r;
}
}  // namespace

void BaseVFX::StartVFX() {
    for (const engine::Ref<engine::GameObject>& go : GameObjects)
        if (go.Get()) go->SetActive(true);
    effectIsActive = true;
    activationTime = engine::Time::GameTime();
}

void BaseVFX::StopVFX() {
    for (const engine::Ref<engine::GameObject>& go : GameObjects)
        if (go.Get()) go->SetActive(false);
    effectIsActive = false;
}

// A duration of 0 means no time limit. An effect activated at 10 with duration 3 ends on the first
// check at 13 or later. StopVFX is virtual, so an area effect also stops its particles.
bool BaseVFX::AutoStop() {
    if (!effectIsActive || EffectDuration == 0 || engine::Time::GameTime() - activationTime < EffectDuration)
        return false;
    StopVFX();
    return true;
}

void BaseVFX::FixedUpdate() {
    AutoStop();
}

void AreaVFX::Start() {
    // A sample collider decides the starting radius; without one it is the minimum or maximum,
    // depending on StartFromMin.
    if (engine::SphereCollider* s = SampleCollider.Get())
        defaultRadius = s->Radius();
    else
        defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    currRadius = defaultRadius;
    particleSystems.clear();
    particleSystems.reserve(kReservedSystems);
    for (const engine::Ref<engine::GameObject>& go : GameObjects)
        if (go.Get())
            if (auto* ps = go->GetComponent<engine::ParticleSystem>()) particleSystems.emplace_back(ps);
    if (DebugLog_AreaVFX) engine::Log::Info("AreaVFX " + GetGameObject()->GetName() + " started");
    ApplyRadius(currRadius);
    effectIsActive = true;
}

void AreaVFX::ApplyRadius(float r) {
    const engine::Vector3 scale(Axis(ScaleMultiplier.x, r), Axis(ScaleMultiplier.y, r),
                                Axis(ScaleMultiplier.z, r));
    for (const engine::Ref<engine::ParticleSystem>& ps : particleSystems)
        if (ps.Get()) ps->GetTransform()->SetLocalScale(scale);
}

void AreaVFX::StartVFX() {
    // Going back to the default radius before the objects are shown keeps a restarted effect from
    // appearing at its previous size.
    currRadius = defaultRadius;
    ApplyRadius(currRadius);
    BaseVFX::StartVFX();
}

void AreaVFX::StopVFX() {
    for (const engine::Ref<engine::ParticleSystem>& ps : particleSystems)
        if (ps.Get()) ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    BaseVFX::StopVFX();
}

// Also removes live particles, but leaves the objects and the active flag alone, so the effect
// still counts as running.
void AreaVFX::StopAndClearParticleSystems() {
    for (const engine::Ref<engine::ParticleSystem>& ps : particleSystems) {
        if (!ps.Get()) continue;
        ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Clear();
    }
}

void AreaVFX::FixedUpdate() {
    if (!effectIsActive || AutoStop()) return;
    float r = currRadius;
    // The collider takes priority over growth. Otherwise a radius of 1 growing by 2 per second
    // becomes 1.04 after a step of 0.02. The range is tested before the step is added, so growth
    // ends once the radius has left it.
    if (engine::SphereCollider* s = SampleCollider.Get())
        r = s->Radius();
    else if (GrowPerSecond != 0 && currRadius >= MinRadius && currRadius <= MaxRadius)
        r = currRadius + GrowPerSecond * engine::Time::FixedDeltaTime();
    currRadius = r;
    ApplyRadius(r);
}

void BaseVFX::Register(engine::TypeRegistry& r) {
    r.Type<BaseVFX>("DunorGame.Effects.BaseVFX")
        .Base<engine::Behaviour>()
        .Field("EffectDuration", &BaseVFX::EffectDuration)
        .Field("GameObjects", &BaseVFX::GameObjects);
}

void AreaVFX::Register(engine::TypeRegistry& r) {
    r.Type<AreaVFX>("DunorGame.Effects.AreaVFX")
        .Base<BaseVFX>()
        .Field("DebugLog_AreaVFX", &AreaVFX::DebugLog_AreaVFX)
        .Field("ScaleMultiplier", &AreaVFX::ScaleMultiplier)
        .Field("SampleCollider", &AreaVFX::SampleCollider)
        .Field("MinRadius", &AreaVFX::MinRadius)
        .Field("MaxRadius", &AreaVFX::MaxRadius)
        .Field("GrowPerSecond", &AreaVFX::GrowPerSecond)
        .Field("StartFromMin", &AreaVFX::StartFromMin);
}

void RegisterAreaVisualTypes(engine::TypeRegistry& r) {
    // The base is registered first because AreaVFX names it as its Base.
    BaseVFX::Register(r);
    AreaVFX::Register(r);
}

}  // namespace DunorGame::Effects
