/*
 * Runs timed camera effects: each keeps a clock, derives a fade phase from it and leaves the
 * actual camera change to its overridden hooks. The manager holds the list of effects and steps
 * the playing ones from a callback it installs on CameraManager, so they act once the camera has
 * been placed. An effect must be registered to be stepped and initialised to have a camera; the
 * typed Create does both, and Start does so for effects placed in a scene.
 */
#include "game/camera/effects/CameraEffect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/utils/Interpolation.h"

namespace DunorGame::CameraSystem {

void CameraEffect::Init() {
    Playing = false;
    if (CameraManager* manager = CameraManager::Instance()) kandroCamera = manager->KandroCamera;
}

void CameraEffect::Start() {
    // Placed in the scene: registers itself once, unless the typed creation already did.
    if (kandroCamera) return;
    if (EffectManager* manager = EffectManager::Instance()) manager->Register(this);
    Init();
}

// Fades are held between 0 and Length, so a FadeIn of 3 on an effect of length 1 becomes 1. The
// inner max keeps the upper bound from falling below the lower one when Length is negative.
void CameraEffect::ClampFades() {
    FadeIn = std::clamp(FadeIn, 0.0f, std::max(Length, 0.0f));
    FadeOut = std::clamp(FadeOut, 0.0f, std::max(Length, 0.0f));
}

void CameraEffect::Play() {
    timeout = 0;
    Playing = true;
    ClampFades();
    OnPlay();
}

void CameraEffect::Stop() {
    Playing = false;
    OnStop();
}

// Takes the effect off the manager's list, which ends its stepping; the component itself is not
// destroyed here and OnStop is not called.
void CameraEffect::Delete() {
    if (EffectManager* manager = EffectManager::Instance()) manager->Delete(this);
}

void CameraEffect::Step(float dt) {
    frameTime_ = dt;
    timeout += dt;
    // With Length 2 and both fades 0.5, a time of 0.25 is halfway through the fade-in, 1 is full
    // and 1.75 is halfway through the fade-out. The fade-out is tested second, so it wins where
    // the two overlap.
    fadeState = FadeState::Full;
    if (FadeIn > 0) {
        if (timeout < FadeIn) {
            fadeState = FadeState::FadeIn;
            fadeInNormalized = timeout / FadeIn;
        } else {
            fadeInNormalized = 1;
        }
    }
    if (FadeOut > 0) {
        if (timeout > Length - FadeOut) {
            fadeState = FadeState::FadeOut;
            fadeOutNormalized = (timeout - (Length - FadeOut)) / FadeOut;
        } else {
            fadeOutNormalized = 0;
        }
    }
    if (timeout > Length) {
        if (Loop) {
            // The time past the end is dropped, and the fades are clamped again because Length or
            // the fades may have changed while playing.
            timeout = 0;
            ClampFades();
            OnPlay();
        } else {
            Stop();
        }
    }
    // Also runs in the step that ended or restarted the effect, after OnStop or OnPlay, with the
    // fade phase worked out before the restart.
    OnUpdate();
}

float CameraEffect::Faded(float m) const {
    switch (fadeState) {
        case FadeState::FadeIn:
            return Interpolation::LerpS3(0, m, 1 - fadeInNormalized);
        case FadeState::FadeOut:
            return Interpolation::LerpS2(m, 0, fadeOutNormalized);
        case FadeState::Full:
            break;
    }
    return m;
}

void CameraEffect::Register(engine::TypeRegistry& r) {
    r.Type<CameraEffect>("DunorGame.CameraSystem.CameraEffect")
        .Base<engine::Behaviour>()
        .Field("Loop", &CameraEffect::Loop)
        .Field("Length", &CameraEffect::Length)
        .Field("FadeIn", &CameraEffect::FadeIn)
        .Field("FadeOut", &CameraEffect::FadeOut)
        .Method("Play", &CameraEffect::Play)
        .Method("Stop", &CameraEffect::Stop);
}

// Fall has no EffectType value, so it is obtained through the template form instead.
CameraEffect* EffectManager::Create(EffectType type) {
    switch (type) {
        case EffectType::Explosion:
            return Create<ExplosionCFX>();
        case EffectType::Stomp:
            return Create<Stomp>();
        case EffectType::Earthquake:
            return Create<Earthquake>();
        case EffectType::Yes:
            return Create<Yes>();
        case EffectType::No:
            return Create<No>();
        case EffectType::FireKick:
            return Create<FireKick>();
        case EffectType::SprintShake:
            return Create<SprintShake>();
    }
    return nullptr;
}

// Does not look for duplicates: an effect listed twice would be stepped twice a frame.
void EffectManager::Register(CameraEffect* effect) {
    if (effect) effects.emplace_back(effect);
}

bool EffectManager::Delete(CameraEffect* effect) {
    const auto it =
        std::find_if(effects.begin(), effects.end(), [effect](const auto& e) { return e.Get() == effect; });
    if (it == effects.end()) return false;
    effects.erase(it);
    return true;
}

// Effects that are not playing get Stop too, so OnStop must cope with that. It must also leave the
// list alone, as the loop runs over the list itself.
void EffectManager::StopAll() {
    for (const auto& e : effects)
        if (CameraEffect* effect = e.Get()) effect->Stop();
}

void EffectManager::PostUpdate() {
    const float dt = engine::Time::DeltaTime();
    // Works on a copy, so an effect may register or delete effects from its hooks without
    // upsetting the loop.
    const auto list = effects;
    for (const auto& e : list)
        if (CameraEffect* effect = e.Get(); effect && effect->Playing) effect->Step(dt);
}

void EffectManager::ReportEffects() {
    std::string playing;
    int count = 0;
    for (const auto& e : effects)
        if (CameraEffect* effect = e.Get(); effect && effect->Playing) {
            const engine::TypeInfo* type = effect->GetType();
            std::string name = type ? type->FullName() : std::string("effect");
            // Keeps the part after the last dot, such as "Stomp". Without a dot, rfind gives npos,
            // which wraps to 0 when 1 is added, and the whole name stays.
            name = name.substr(name.rfind('.') + 1);
            playing += (count++ ? ", " : "") + name;
        }
    engine::Log::Info("EffectManager: " + std::to_string(effects.size()) + " effects, " +
                          std::to_string(count) + " playing" + (count ? ": " + playing : std::string()),
                      this);
}

void EffectManager::Awake() {
    instance_ = this;
    // The callback looks the manager up at each call rather than capturing it, so it does nothing
    // once the manager is gone.
    CameraManager::EffectsPostUpdate = [] {
        if (EffectManager* manager = instance_.Get()) manager->PostUpdate();
    };
}

void EffectManager::OnDestroy() {
    // A manager that a later one has replaced must not remove the newer one's callback.
    if (instance_.Get() != this) return;
    instance_ = nullptr;
    CameraManager::EffectsPostUpdate = nullptr;
}

void EffectManager::Register(engine::TypeRegistry& r) {
    r.Type<EffectManager>("DunorGame.CameraSystem.EffectManager")
        .Base<engine::Behaviour>()
        .Method("StopAll", &EffectManager::StopAll)
        .Method("ReportEffects", &EffectManager::ReportEffects);
}

}  // namespace DunorGame::CameraSystem
