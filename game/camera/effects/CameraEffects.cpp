/*
 * Implements the individual camera effects as small changes to the camera's transform on each
 * step. Rotational effects remember the offset they last added in diff and take it off before
 * adding the next, so offsets do not pile up; positional ones add a damped spring's displacement
 * along a direction. CameraEffect supplies the clock and fade phase, and OnPlay must have prepared
 * the spring or offset before OnUpdate runs. Without a camera the transform changes are skipped.
 */
#include "game/camera/effects/CameraEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/camera/effects/SmoothRandom.h"
#include "game/camera/effects/UnderwaterEffect.h"
#include "game/camera/utils/Interpolation.h"

namespace DunorGame::CameraSystem {

using engine::Quaternion;
using engine::Vector3;

namespace {
engine::Transform* CameraOf(const CameraEffect& e) {
    engine::Camera* camera = e.kandroCamera.Get();
    return camera ? camera->GetTransform() : nullptr;
}
// Brings negative angles into the positive range by one turn, so -10 becomes 350.
Vector3 PositiveAngles(Vector3 e) {
    for (float* a : {&e.x, &e.y, &e.z})
        if (*a < 0) *a += 360;
    return e;
}
// Turns NaN and infinity into no displacement, so a spring that has blown up cannot destroy the
// camera's position.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

// The distance given is the initial displacement, and the spring is released from it at rest.
void Spring::Setup(float inMass, float inDistance, float inSpringConstant, float inDamping) {
    mass = inMass;
    distance = inDistance;
    springConstant = inSpringConstant;
    damping = inDamping;
    velocity = 0;
}

float Spring::Calculate(float dt) {
    // A massless spring would divide by zero; it stays where it is.
    if (mass <= 0) return distance;
    springForce = -springConstant * distance - velocity * damping;
    acceleration = springForce / mass;
    // Velocity is updated before distance, which is steadier than using the old velocity. With
    // mass 1, constant 100, no damping, distance 1 and a step of 0.01, the force is -100, the
    // velocity becomes -1 and the distance 0.99.
    velocity += dt * acceleration;
    distance += dt * velocity;
    return distance;
}

float SpringFade(const CameraEffect& e, float distance) {
    switch (e.fadeState) {
        case FadeState::FadeOut:
            return Interpolation::LerpS2(distance, 0, e.fadeOutNormalized);
        case FadeState::FadeIn:
            return Interpolation::LerpS3(0, distance, 1 - e.fadeInNormalized);
        case FadeState::Full:
            break;
    }
    // A factor of 1 lets the spring's displacement through unchanged between the fades.
    return 1;
}

void SprintShake::Shake(float shakeSize, float speed) {
    engine::Transform* t = CameraOf(*this);
    if (!t) return;
    const Vector3 angles = PositiveAngles(t->EulerAngles());
    const Vector3 offset = SmoothRandom::GetVector3(speed) * shakeSize;
    // The net change is the new offset minus the old: after an offset of 2, one of 3 turns the
    // camera by 1 more.
    t->SetRotation(Quaternion::Euler(angles - diff + offset));
    diff = offset;
}

void SprintShake::OnUpdate() {
    size = Faded(Size);
    Shake(size, Speed);
}

void Yes::OnPlay() {
    diff = 0;
    // Offset holds the camera at this position until the fade-out.
    if (engine::Transform* t = CameraOf(*this)) origPos = t->Position();
}

// Gives the swing angle for this step and, as a side effect, moves the camera. During the fade-in
// and the full phase it is pinned to origPos; in the fade-out it is blended towards the position
// it has on entry.
float Yes::Offset() {
    engine::Transform* t = CameraOf(*this);
    switch (fadeState) {
        case FadeState::FadeOut:
            size = Interpolation::LerpS2(Angle, 0, fadeOutNormalized);
            currPos = Interpolation::LerpS2(origPos, t ? t->Position() : origPos, fadeOutNormalized);
            break;
        case FadeState::Full:
            size = Angle;
            currPos = origPos;
            break;
        case FadeState::FadeIn:
            size = Interpolation::LerpS3(0, Angle, 1 - fadeInNormalized);
            currPos = origPos;
            break;
    }
    if (t) t->SetPosition(currPos);
    // The sine takes radians and starts at zero, so the swing begins without a jump. At Speed 10
    // the first peak comes after about 0.157 s.
    return size * std::sin(timeout * Speed);
}

void Yes::OnUpdate() {
    engine::Transform* t = CameraOf(*this);
    if (!t) return;
    const Vector3 e = PositiveAngles(t->EulerAngles());
    const float offset = Offset();
    t->SetRotation(Quaternion::Euler(e.x - diff + offset, e.y, e.z));
    diff = offset;
}

// Uses the same swing as Yes, but on the yaw and in local angles.
void No::OnUpdate() {
    engine::Transform* t = CameraOf(*this);
    if (!t) return;
    const Vector3 e = PositiveAngles(t->LocalEulerAngles());
    const float offset = Offset();
    t->SetLocalRotation(Quaternion::Euler(e.x, e.y - diff + offset, e.z));
    diff = offset;
}

void Stomp::Init() {
    CameraEffect::Init();
    spring = Spring{};
}

void Stomp::OnPlay() {
    // Setup runs at each play, so a replay starts from the full displacement and picks up changed
    // settings.
    spring.Setup(Mass, Distance, Strength, Damping);
}

void Stomp::OnUpdate() {
    // Advances even without a camera, so the spring keeps pace with the effect's clock.
    const float d = spring.Calculate(FrameTime());
    if (engine::Transform* t = CameraOf(*this))
        t->SetPosition(t->Position() + Vector3::Up() * Finite(SpringFade(*this, d) * d));
}

void ExplosionCFX::Init() {
    SprintShake::Init();
    posSpring = Spring{};
}

void ExplosionCFX::OnPlay() {
    posSpring.Setup(Mass, Distance, Strength, Damping);
    engine::Transform* t = CameraOf(*this);
    const Vector3 to = t ? position - t->Position() : Vector3{};
    // The direction is fixed when the effect starts. A camera practically at the explosion's
    // position has no usable direction, so it gets the shake without the push.
    v0 = to.Magnitude() > 0.00001f ? to.Normalized() : Vector3{};
    diff = {};
}

void ExplosionCFX::OnUpdate() {
    const float d = posSpring.Calculate(FrameTime());
    size = Faded(Size);
    // Turns the camera only; the push along v0 is added to the position afterwards.
    Shake(size, Speed);
    if (engine::Transform* t = CameraOf(*this))
        t->SetPosition(t->Position() + v0 * Finite(SpringFade(*this, d) * d));
}

void Fall::Init() {
    CameraEffect::Init();
    spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnPlay() {
    frameCounter = ForceFrames;
    spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnUpdate() {
    // The force lasts for a number of steps, not a time, so its total effect depends on the frame
    // rate.
    if (frameCounter > 0) {
        spring.AddForce(Force);
        --frameCounter;
    }
    const float d = spring.Calculate(FrameTime());
    const float f = SpringFade(*this, d);
    // The dip is capped in proportion to the impact: a velocity of 5 allows 1 unit, and 10 or more
    // allows 2.
    DistanceMax = std::clamp(ImpactVelocity / 10, 0.0f, 1.0f) * 2;
    if (engine::Transform* t = CameraOf(*this))
        t->SetPosition(t->Position() - Vector3::Up() * Finite(f * std::min(d, DistanceMax)));
}

void FireKick::OnPlay() {
    diff = 0;
    // Keeps the kick within the effect's length, so the settling phase never has a negative
    // duration.
    KickTime = std::clamp(KickTime, 0.0f, std::max(Length, 0.0f));
}

void FireKick::OnUpdate() {
    engine::Transform* t = CameraOf(*this);
    if (!t) return;
    const Vector3 e = PositiveAngles(t->EulerAngles());
    float a = 0;
    // With Length 1 and KickTime 0.2, a time of 0.1 is halfway into the kick and 0.6 is halfway
    // through settling. A KickTime of 0 skips the first branch and with it the division by zero.
    if (timeout < KickTime)
        a = Interpolation::LerpS2(0, KickAngle, timeout / KickTime);
    else if (Length - KickTime > 0)
        a = Interpolation::LerpS(KickAngle, 0, (timeout - KickTime) / (Length - KickTime));
    // With no time left to settle the kick counts as settled.
    t->SetRotation(Quaternion::Euler(e.x - diff - a, e.y, e.z));
    // Stored with its sign, as the amount that was added to the pitch. Going from a = 5 to a = 3,
    // the next step adds 5 back and takes 3 off.
    diff = -a;
}

void SprintShake::Register(engine::TypeRegistry& r) {
    r.Type<SprintShake>("DunorGame.CameraSystem.SprintShake")
        .Base<CameraEffect>()
        .Field("Size", &SprintShake::Size)
        .Field("Speed", &SprintShake::Speed);
}
void Earthquake::Register(engine::TypeRegistry& r) {
    r.Type<Earthquake>("DunorGame.CameraSystem.Earthquake").Base<SprintShake>();
}
void Yes::Register(engine::TypeRegistry& r) {
    r.Type<Yes>("DunorGame.CameraSystem.Yes")
        .Base<CameraEffect>()
        .Field("Angle", &Yes::Angle)
        .Field("Speed", &Yes::Speed);
}
void No::Register(engine::TypeRegistry& r) {
    // Adds no fields of its own; Angle and Speed are registered on Yes.
    r.Type<No>("DunorGame.CameraSystem.No").Base<Yes>();
}
void Stomp::Register(engine::TypeRegistry& r) {
    r.Type<Stomp>("DunorGame.CameraSystem.Stomp")
        .Base<CameraEffect>()
        .Field("Mass", &Stomp::Mass)
        .Field("Distance", &Stomp::Distance)
        .Field("Strength", &Stomp::Strength)
        .Field("Damping", &Stomp::Damping);
}
void ExplosionCFX::Register(engine::TypeRegistry& r) {
    r.Type<ExplosionCFX>("DunorGame.CameraSystem.ExplosionCFX")
        .Base<SprintShake>()
        .Field("Mass", &ExplosionCFX::Mass)
        .Field("Distance", &ExplosionCFX::Distance)
        .Field("Strength", &ExplosionCFX::Strength)
        .Field("Damping", &ExplosionCFX::Damping)
        .Field("position", &ExplosionCFX::position);
}
void Fall::Register(engine::TypeRegistry& r) {
    r.Type<Fall>("DunorGame.CameraSystem.Fall")
        .Base<CameraEffect>()
        .Field("Mass", &Fall::Mass)
        .Field("Distance", &Fall::Distance)
        .Field("Strength", &Fall::Strength)
        .Field("Damping", &Fall::Damping)
        .Field("Force", &Fall::Force)
        .Field("ForceFrames", &Fall::ForceFrames)
        .Field("ImpactVelocity", &Fall::ImpactVelocity);
}
void FireKick::Register(engine::TypeRegistry& r) {
    r.Type<FireKick>("DunorGame.CameraSystem.FireKick")
        .Base<CameraEffect>()
        .Field("KickTime", &FireKick::KickTime)
        .Field("KickAngle", &FireKick::KickAngle);
}

// Registers each effect base ahead of the types that name it, such as SprintShake before
// Earthquake and ExplosionCFX, and Yes before No.
void RegisterCameraEffectTypes(engine::TypeRegistry& r) {
    CameraEffect::Register(r);
    SprintShake::Register(r);
    Earthquake::Register(r);
    Yes::Register(r);
    No::Register(r);
    Stomp::Register(r);
    ExplosionCFX::Register(r);
    Fall::Register(r);
    FireKick::Register(r);
    EffectManager::Register(r);
    UnderwaterEffect::Register(r);
}

}  // namespace DunorGame::CameraSystem
