/*
 * These behaviours tie particle effects to their object's activation, which suits objects that are
 * switched on and off again and again. OnEnable restarts the countdown or fires a particle, Update
 * runs the countdowns on frame time, and the end is either the object switching itself off or its
 * emitter being stopped. Emitters are looked up in Awake, and without one the emitter behaviours
 * do nothing.
 */
#include "game/weapons/effects/ParticleHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace DunorGame::Particles {

void DelayedDisableObject::OnEnable() {
    delayTimer = Delay;
}

void DelayedDisableObject::Update() {
    // The frame that uses up the timer still returns, so the object goes off one Update later; a
    // Delay of 0 switches it off in the first Update.
    if (delayTimer > 0) {
        delayTimer -= engine::Time::DeltaTime();
        return;
    }
    GetGameObject()->SetActive(false);
}

void EmitOnEnable::Awake() {
    emitter = GetComponent<engine::ParticleSystem>();
}

void EmitOnEnable::OnEnable() {
    if (engine::ParticleSystem* ps = emitter.Get()) ps->Emit(1);
}

void EmitOnEnable::OnDisable() {
    if (engine::ParticleSystem* ps = emitter.Get()) ps->Stop();
}

void FadeOutParticles::Awake() {
    emitter = GetComponent<engine::ParticleSystem>();
}

void FadeOutParticles::OnEnable() {
    delayTimer = DelayBeforeFade;
    fadeOutProgress = StartedFadeProgress;
    if (engine::ParticleSystem* ps = emitter.Get()) ps->Emit(1);
}

void FadeOutParticles::Update() {
    engine::ParticleSystem* ps = emitter.Get();
    if (!ps || !ps->IsEmitting()) return;
    const float dt = engine::Time::DeltaTime();
    // The second timer starts only after the first has run out, and overshoot is not carried over:
    // with both at 1 and frames of 0.4 s, each takes three frames and Stop comes on the seventh.
    if (delayTimer > 0) {
        delayTimer -= dt;
    } else if (fadeOutProgress > 0) {
        fadeOutProgress -= dt;
    } else {
        ps->Stop();
    }
}

void DelayedDisableObject::Register(engine::TypeRegistry& r) {
    r.Type<DelayedDisableObject>("DunorGame.Particles.DelayedDisableObject")
        .Base<engine::Behaviour>()
        .Field("Delay", &DelayedDisableObject::Delay);
}

void EmitOnEnable::Register(engine::TypeRegistry& r) {
    r.Type<EmitOnEnable>("DunorGame.Particles.EmitOnEnable").Base<engine::Behaviour>();
}

void FadeOutParticles::Register(engine::TypeRegistry& r) {
    r.Type<FadeOutParticles>("DunorGame.Particles.FadeOutParticles")
        .Base<engine::Behaviour>()
        .Field("DelayBeforeFade", &FadeOutParticles::DelayBeforeFade)
        .Field("StartedFadeProgress", &FadeOutParticles::StartedFadeProgress);
}

void RegisterParticleHelpers(engine::TypeRegistry& r) {
    DelayedDisableObject::Register(r);
    EmitOnEnable::Register(r);
    FadeOutParticles::Register(r);
}

}  // namespace DunorGame::Particles
