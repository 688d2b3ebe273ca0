#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleModules.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float rotation = 0.0f;  // degrees about the view axis
};

// Emits, moves and draws camera-facing particles. The simulation runs on game time in every mode
// (headless included) from the render module; Simulate drives it by hand. Play, Stop, Pause, Clear
// and Simulate reach the particle systems below this one too unless withChildren is false; Emit
// touches only this one. The transform's scale scales the shape, the positions and the sizes.
class ParticleSystem : public Renderer {
public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances by t seconds (after restarting it from time 0 when restart is set), in fixed
    // 0.02 s steps when fixedTimeStep is set.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    // Still emitting or has live particles.
    bool IsAlive(bool withChildren = true) const;

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Playing and within its duration (or looping); a stopped or finished system is not.
    bool IsEmitting() const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float GetTime() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    void SetParticles(std::vector<Particle> particles);

    // One step of dt seconds; the render module calls it every frame.
    void Step(float dt);
    // Where a particle is drawn and how big, in the world.
    Vector3 WorldPosition(const Particle& p) const;
    float WorldSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    Bounds GetBounds() const override;
    bool IsEffect() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren);
    void EmitOne();
    void RunEmission(float previousTime, float dt);
    float ScaleFactor() const;

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    float time_ = 0.0f;          // within the cycle
    float delayLeft_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    bool cycleEnded_ = false;    // a non-looping system past its duration
    std::vector<int> burstCyclesDone_;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace engine
