#pragma once

#include "engine/core/Vector3.h"
#include "game/camera/effects/CameraEffect.h"

namespace DunorGame::CameraSystem {

// A damped spring, stepped by semi-implicit Euler. A massless spring does not move.
class Spring {
  public:
    float mass = 0;
    float distance = 0;
    float springConstant = 0;
    float damping = 0;
    float acceleration = 0;
    float velocity = 0;
    float springForce = 0;

    void Setup(float inMass, float inDistance, float inSpringConstant, float inDamping);
    void AddForce(float force) { velocity += force; }
    // One time step; the new displacement.
    float Calculate(float dt);
};

// Rotation shake by smooth noise.
class SprintShake : public CameraEffect {
  public:
    float Size = 1.0f;
    float Speed = 10.0f;
    engine::Vector3 diff;
    float size = 0;

    void OnPlay() override { diff = {}; }
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);

  protected:
    // Turns the camera by the change of the noise offset of the given size.
    void Shake(float shakeSize, float speed);
};

class Earthquake : public SprintShake {
  public:
    static void Register(engine::TypeRegistry& r);
};

// A nod (pitch) while the camera is held where the effect started.
class Yes : public CameraEffect {
  public:
    float Angle = 1.0f;
    float Speed = 10.0f;
    float diff = 0;
    float size = 0;
    engine::Vector3 origPos;
    engine::Vector3 currPos;

    void OnPlay() override;
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);

  protected:
    // The offset of this frame, with the camera held.
    float Offset();
};

// A head shake (yaw) in the camera's local frame.
class No : public Yes {
  public:
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);
};

class Stomp : public CameraEffect {
  public:
    float Mass = 1.0f;
    float Distance = 0.2f;
    float Strength = 150.0f;
    float Damping = 8.0f;
    Spring spring;

    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);
};

class ExplosionCFX : public SprintShake {
  public:
    float Mass = 1.0f;
    float Distance = 0.3f;
    float Strength = 150.0f;
    float Damping = 8.0f;
    engine::Vector3 position;
    Spring posSpring;
    engine::Vector3 v0;

    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);
};

class Fall : public CameraEffect {
  public:
    float Mass = 1.0f;
    float Distance = 0.0f;
    float Strength = 120.0f;
    float Damping = 10.0f;
    float Force = 2.0f;
    int ForceFrames = 3;
    float ImpactVelocity = 0;
    Spring spring;
    int frameCounter = 0;
    float DistanceMax = 0;

    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);
};

// Gun recoil: the view kicks up to KickAngle within KickTime and settles back by the end.
class FireKick : public CameraEffect {
  public:
    float KickTime = 0.1f;
    float KickAngle = 0;
    float diff = 0;

    void OnPlay() override;
    void OnUpdate() override;
    static void Register(engine::TypeRegistry& r);
};

// The spring factor of a fade phase (1 at full strength).
float SpringFade(const CameraEffect& e, float distance);

void RegisterCameraEffectTypes(engine::TypeRegistry& r);

}  // namespace DunorGame::CameraSystem
