/*
 * Shows what a shot looks like: a flash at the muzzle, a particle trace along the shot and a
 * jagged laser line to the hit. WeaponManager moves one shared light to the latest muzzle and dims
 * it on a timer, while traces and unscened flashes are copies borrowed from the pool and given
 * back after a delay. LaserTracer instead hooks its weapon's after-attack event, keeps one pooled
 * line between shots and returns it when disabled. The manager registers itself on Awake both as
 * the scene's manager and as the trace service, so shots fired before that find neither.
 */
#include "game/weapons/visuals/ShotVisuals.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Character::CharacterController {

// The list is taken once, here. Particle systems added or activated under the object later do not
// join the flash.
void GunSFX::Awake() {
    emmiters.clear();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(false))
        emmiters.emplace_back(ps);
}

// Systems destroyed since Awake are skipped, so losing one child does not silence the rest.
void GunSFX::Emit() {
    for (const engine::Ref<engine::ParticleSystem>& ps : emmiters)
        if (ps.Get()) ps->Emit(1);
}

void GunSFX::Register(engine::TypeRegistry& r) {
    r.Type<GunSFX>("DunorGame.Character.CharacterController.GunSFX").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Character::CharacterController

namespace DunorGame::Weapon {

using Character::CharacterController::GunSFX;
using GlobalComponent::PoolManager;

namespace {
engine::Ref<WeaponManager>& TheManager() {
    static engine::Ref<WeaponManager> instance;
    return instance;
}
}  // namespace

// Clears first, so collecting again cannot list a system twice and double its particles.
void TraceSFX::Collect() {
    emmiters.clear();
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(false))
        emmiters.emplace_back(ps);
}

void TraceSFX::Awake() {
    Collect();
}

// Only an empty list triggers a new search; one that holds references to destroyed systems is used
// as it is.
void TraceSFX::Emit() {
    if (emmiters.empty()) Collect();
    for (const engine::Ref<engine::ParticleSystem>& ps : emmiters)
        if (ps.Get()) ps->Emit(1);
}

void TraceSFX::Register(engine::TypeRegistry& r) {
    r.Type<TraceSFX>("DunorGame.Weapon.TraceSFX").Base<engine::Behaviour>();
}

WeaponManager* WeaponManager::Instance() {
    return TheManager().Get();
}

// The newest manager takes over both registrations. The light starts dark, whatever intensity the
// scene gave it, until the first shot.
void WeaponManager::Awake() {
    TheManager() = this;
    ShotTraceVisuals::SetInstance(this);
    if (engine::Light* light = FlashLight.Get()) light->intensity = 0;
}

// Each registration is cleared only if it still points here, so an old manager that dies after its
// replacement woke does not remove the new one.
void WeaponManager::OnDestroy() {
    if (TheManager().Get() == this) TheManager().Reset();
    if (ShotTraceVisuals::Instance() == this) ShotTraceVisuals::SetInstance(nullptr);
}

// Without a muzzle nothing happens at all. Without any flash effect the light still fires, because
// it is handled first.
void WeaponManager::StartShootSFX(engine::Transform* parent, GunSFX* gSfx) {
    if (!parent) return;
    if (engine::Light* light = FlashLight.Get()) {
        light->GetTransform()->SetParent(parent, false);
        light->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        light->intensity = 1;
    }
    // Each shot restarts the full timeout, so fire faster than FlashDuration keeps the light on
    // without a gap.
    isFlashing = true;
    flashTimeout = FlashDuration;
    GunSFX* effect = gSfx ? gSfx : GunSfx.Get();
    if (!effect) return;
    engine::Transform* t = effect->GetTransform();
    t->SetParent(parent, false);
    t->SetLocalPosition(engine::Vector3::Zero());
    // Our particle systems scale their sizes with the hierarchy: at scale zero the flash would not show.
    t->SetLocalScale(engine::Vector3::One());
    // Turned to the main camera's forward direction after parenting, so the flash faces the view
    // and not wherever the muzzle points. With no main camera it keeps its current rotation.
    if (engine::Camera* camera = engine::Camera::Main()) t->SetForward(camera->GetTransform()->Forward());
    effect->Emit();
}

// The delayed return is scheduled even when a missing parent kept the flash from firing, so the
// borrowed copy does not stay out of the pool.
void WeaponManager::StartNonScenedShootSFX(engine::Transform* parent, GunSFX* gunSfx, float destroyTime) {
    if (!gunSfx || !PoolManager::HasInstance()) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* copy = pool->GetFromPool(gunSfx->GetGameObject());
    if (!copy) return;
    StartShootSFX(parent, copy->GetComponent<GunSFX>());
    pool->ReturnToPoolWithDelay(copy, destroyTime);
}

void WeaponManager::StartTraceSfx(engine::Transform* parent, engine::GameObject* traceSfx,
                                  const engine::Vector3& shootDirection, float) {
    if (!parent || !traceSfx || !PoolManager::HasInstance()) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* copy = pool->GetFromPool(traceSfx);
    if (!copy) return;
    // A pooled copy still carries the placement of its last use, so position and scale are reset
    // under the new muzzle. The direction comes last, once the copy hangs from the muzzle, so that
    // parenting cannot turn it away from the shot.
    engine::Transform* t = copy->GetTransform();
    t->SetParent(parent, false);
    t->SetLocalPosition(engine::Vector3::Zero());
    t->SetLocalScale(engine::Vector3::One());
    t->SetForward(shootDirection);
    if (auto* trace = copy->GetComponent<TraceSFX>()) trace->Emit();
    pool->ReturnToPoolWithDelay(copy, TracerDestroyTime);
}

// Darkens the light only; particles already emitted live out their own time.
void WeaponManager::StopShootSFX() {
    if (!isFlashing) return;
    if (engine::Light* light = FlashLight.Get()) light->intensity = 0;
    isFlashing = false;
}

// With DoFlash off the countdown does not run, and the light stays lit until StopShootSFX is
// called. The test is strictly below zero: 0.1 s at 0.04 s a frame leaves 0.06, 0.02, then -0.02,
// so the third update ends the flash.
void WeaponManager::Update() {
    if (!DoFlash || !isFlashing) return;
    flashTimeout -= engine::Time::DeltaTime();
    if (flashTimeout < 0) StopShootSFX();
}

void WeaponManager::Register(engine::TypeRegistry& r) {
    r.Type<WeaponManager>("DunorGame.Weapon.WeaponManager")
        .Base<engine::Behaviour>()
        .Field("FlashLight", &WeaponManager::FlashLight)
        .Field("GunSfx", &WeaponManager::GunSfx)
        .Field("DoFlash", &WeaponManager::DoFlash)
        .Field("FlashDuration", &WeaponManager::FlashDuration);
}

// The end point lies on dir at the hit's distance, so it meets the hit only if dir points from the
// muzzle towards it. For a hit 12 m away and 5 m segments the line has four points: the muzzle,
// jittered ones at 5 and 10, and the end at 12.
std::vector<engine::Vector3> LaserTracer::LinePoints(const engine::Vector3& muzzle,
                                                     const engine::Vector3& right, const engine::Vector3& up,
                                                     const engine::Vector3& dir,
                                                     const engine::Vector3& lastHit, float segmentLength,
                                                     float scatter) {
    const engine::Vector3 d = dir.Normalized();
    std::vector<engine::Vector3> points{muzzle};
    // A last hit at the world origin stands for no hit, so a real hit within about 0.00001 of the
    // origin also draws the 100 m line.
    const float length = lastHit.SqrMagnitude() < 1e-10f ? 100.0f : (lastHit - muzzle).Magnitude();
    // The positive check comes before the division and keeps a zero segment length from looping
    // without end; the line is then just its two ends. The strict comparison avoids a doubled end:
    // 10 m in 5 m segments gives only i = 1 before the end point.
    for (int i = 1; segmentLength > 0 && i < length / segmentLength; ++i) {
        const float a = engine::Random::Range(-scatter, scatter);
        const float b = engine::Random::Range(-scatter, scatter);
        points.push_back(muzzle + d * (static_cast<float>(i) * segmentLength) + right * a + up * b);
    }
    points.push_back(muzzle + d * length);
    return points;
}

// Needs the weapon on the same object; without one the tracer stays idle.
void LaserTracer::Awake() {
    currentRangedWeapon = GetComponent<RangedWeapon>();
    RangedWeapon* w = currentRangedWeapon.Get();
    if (!w) return;
    engine::Ref<LaserTracer> self(this);
    // Beside the weapon's other listeners, not in place of them.
    Weapon::AttackEvent previous = w->AfterAttackEvent;
    // The earlier listener is copied into the new one and called first. The tracer is held by
    // reference and tested at each shot, because the weapon keeps this callback even when the
    // tracer is gone.
    w->AfterAttackEvent = [previous, self](Weapon* weapon) {
        if (previous) previous(weapon);
        if (self.Get()) self->AttackEvent();
    };
}

engine::LineRenderer* LaserTracer::CurrentLaser() const {
    return currentLaser.Get();
}

void LaserTracer::AttackEvent() {
    ShootLaser();
    lastLaserTime = engine::Time::GameTime();
}

// A disabled tracer must not draw: OnDisable has given its line back, and drawing would borrow
// another with nothing left to hide it.
void LaserTracer::ShootLaser() {
    RangedWeapon* w = currentRangedWeapon.Get();
    if (IsActiveAndEnabled() && w) LineFromMuzzle(w->Muzzle.Get(), currentLaser);
}

// The line is borrowed on the first shot and stored through the reference parameter, so later
// shots redraw the same one. With no prefab or no pool there is simply no line.
void LaserTracer::LineFromMuzzle(engine::Transform* currMuzzle,
                                 engine::Ref<engine::LineRenderer>& laserRanderer) {
    RangedWeapon* w = currentRangedWeapon.Get();
    if (!currMuzzle || !w) return;
    if (!laserRanderer.Get() && LaserPrefab.Get() && PoolManager::HasInstance())
        if (engine::GameObject* copy = PoolManager::Instance()->GetFromPool(LaserPrefab.Get()))
            laserRanderer = copy->GetComponent<engine::LineRenderer>();
    engine::LineRenderer* line = laserRanderer.Get();
    if (!line) return;
    // Direction and hit are read from the weapon at this moment, so the weapon must have set them
    // before it raises its after-attack event.
    const std::vector<engine::Vector3> points =
        LinePoints(currMuzzle->Position(), currMuzzle->Right(), currMuzzle->Up(), w->LastHitDirectionVector,
                   w->LastHitPosition, SegmentLength, LaserScatter);
    line->SetPositionCount(static_cast<int>(points.size()));
    line->SetPositions(points);
}

// Hides the line by removing its points but keeps it for the next shot. With a LifeTime of 0.5, a
// shot at 10.0 disappears on the first update later than 10.5.
void LaserTracer::Update() {
    if (currentLaser.Get() && engine::Time::GameTime() > lastLaserTime + LifeTime)
        currentLaser->SetPositionCount(0);
}

// Emptied before it goes back, so the next borrower does not show this gun's last beam. The
// reference is then dropped, and the first shot after enabling borrows afresh.
void LaserTracer::OnDisable() {
    engine::LineRenderer* line = currentLaser.Get();
    if (!line) return;
    line->SetPositionCount(0);
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(line->GetGameObject());
    currentLaser.Reset();
}

void LaserTracer::Register(engine::TypeRegistry& r) {
    r.Type<LaserTracer>("DunorGame.Weapon.LaserTracer")
        .Base<engine::Behaviour>()
        .Field("LaserPrefab", &LaserTracer::LaserPrefab)
        .Field("SegmentLength", &LaserTracer::SegmentLength)
        .Field("LaserScatter", &LaserTracer::LaserScatter)
        .Field("LifeTime", &LaserTracer::LifeTime);
}

void RegisterWeaponsVisualsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    GunSFX::Register(r);
    TraceSFX::Register(r);
    WeaponManager::Register(r);
    LaserTracer::Register(r);
}

}  // namespace DunorGame::Weapon
