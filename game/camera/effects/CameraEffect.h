#pragma once

#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace DunorGame::CameraSystem {

enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

// A timed disturbance of the game camera, applied after the camera mode has placed it.
class CameraEffect : public engine::Behaviour {
  public:
    bool Loop = false;
    float Length = 1.0f;
    float FadeIn = 0.5f;
    float FadeOut = 0.5f;
    bool Playing = false;
    float timeout = 0;
    float fadeInNormalized = 0;
    float fadeOutNormalized = 0;
    FadeState fadeState = FadeState::Full;
    engine::Ref<engine::Camera> kandroCamera;

    virtual void Init();
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    void Play();
    void Stop();
    void Delete();
    // One frame of the effect; the manager calls it while the effect plays.
    void Step(float dt);

    void Start() override;

    static void Register(engine::TypeRegistry& r);

  protected:
    // The magnitude m faded by the current phase.
    float Faded(float m) const;
    void ClampFades();
    // The time of the step being run.
    float FrameTime() const { return frameTime_; }

  private:
    float frameTime_ = 0;
};

enum class EffectType {
    Explosion = 0,
    Stomp = 1,
    Earthquake = 2,
    Yes = 3,
    No = 4,
    FireKick = 5,
    SprintShake = 6
};

// Keeps the effects and advances the playing ones after the frame's camera placement.
class EffectManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<CameraEffect>> effects;

    // The living manager; none when the scene has no effect manager.
    static EffectManager* Instance() { return instance_.Get(); }

    // The effect of the kind; nothing for a value outside the kinds.
    CameraEffect* Create(EffectType type);
    // The effect of the kind on this object, else a new one, registered and initialised.
    template <class T>
    T* Create() {
        // Exactly the kind: a shake must not be answered with a kind derived from it.
        for (engine::Component* c : GetGameObject()->Components())
            if (c && c->IsAlive() && typeid(*c) == typeid(T)) return static_cast<T*>(c);
        T* made = GetGameObject()->AddComponent<T>();
        Register(made);
        made->Init();
        return made;
    }
    void Register(CameraEffect* effect);
    bool Delete(CameraEffect* effect);
    void StopAll();
    void PostUpdate();
    // Logs the registered effects and which of them play (a diagnostic for scripted runs).
    void ReportEffects();

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& r);

  private:
    static inline engine::Ref<EffectManager> instance_;
};

}  // namespace DunorGame::CameraSystem
