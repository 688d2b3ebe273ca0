/*
 * Runs trigger volumes that keep a list of the colliders inside them while active, can change
 * their sphere's radius over time, and can hurt the entities inside at intervals. Activate enables
 * the collider, seeds the list with an overlap query, and from then on the trigger callbacks keep
 * it current. FixedUpdate ends the area when its duration is up, then grows it, then deals the
 * tic, each layer calling its base first so that an expired area neither grows nor hurts. All
 * layers share effectIsActive, affectedColliders and TriggerCollider. Deactivate leaves the area
 * ready for another Activate.
 */
#include "game/weapons/areas/EffectArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/damage/HitEntity.h"
#include "game/weapons/areas/AreaVFX.h"

namespace DunorGame::Effects {

using Character::HitEntity;

namespace {
// Radius of the query when the sensor is null or is not a sphere, box or capsule.
constexpr float kFallbackRadius = 1;

template <class T>
bool Has(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

template <class T>
void Remove(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

// Looks only on the collider's own object. A null collider and an object without a HitEntity both
// give null, which AddEntity ignores.
HitEntity* EntityOf(const engine::Collider* c) {
    return c ? c->GetGameObject()->GetComponent<HitEntity>() : nullptr;
}
}  // namespace

// ---- area ----

void EffectArea::Awake() {
    OnCreate();
}

void EffectArea::OnCreate() {
    // Both Awake and Activate come here, so an area activated before its Awake is still set up.
    // The flag guards only this base part: an override's own code runs on every call.
    if (created_) return;
    created_ = true;
    if (!TriggerCollider.Get()) TriggerCollider = GetComponent<engine::Collider>();
    if (engine::Collider* c = TriggerCollider.Get()) {
        // The volume must report overlaps rather than block, and stays off until Activate so that
        // nothing is listed early.
        c->SetIsTrigger(true);
        c->SetEnabled(false);
    }
    if (BaseVFX* vfx = VisualEffects.Get()) {
        // The visual times itself with the same duration, so it has to be handed over before the
        // first StartVFX.
        vfx->EffectDuration = EffectDuration;
        vfx->StopVFX();
    }
}

void EffectArea::FixedUpdate() {
    // With a duration of 5 and an activation at 10, the first step at or after 15 ends the area.
    // Deactivate is virtual, so a derived area clears its own lists too.
    if (effectIsActive && EffectDuration != 0 && engine::Time::GameTime() - activationTime >= EffectDuration)
        Deactivate();
}

void EffectArea::Activate(HitEntity* initiator) {
    // Stored before the activation, and also when the area is already active; later tics then
    // credit the new initiator.
    areaInitiator = initiator;
    Activate();
}

void EffectArea::Activate() {
    OnCreate();
    if (effectIsActive) return;
    effectIsActive = true;
    activationTime = engine::Time::GameTime();
    if (engine::Collider* c = TriggerCollider.Get()) c->SetEnabled(true);
    // Lists what already stands inside at activation. Trigger callbacks may report the same
    // colliders, and the Listed tests on both paths keep each one single.
    for (engine::Collider* c : CheckTrigger(TriggerCollider.Get()))
        if (!Ignored(c) && !Listed(c)) affectedColliders.emplace_back(c);
    // Called after the list is filled, because the base version logs its contents.
    StartEffect();
    ResetSize();
    if (BaseVFX* vfx = VisualEffects.Get()) vfx->StartVFX();
}

void EffectArea::StartEffect() {
    if (!DebugLog) return;
    for (const engine::Ref<engine::Collider>& c : affectedColliders)
        if (c.Get())
            engine::Log::Info(GetGameObject()->GetName() + " affects " + c->GetGameObject()->GetName());
}

void EffectArea::Deactivate() {
    if (!effectIsActive) return;
    // The collider goes off first, and the list is emptied here rather than left to exit
    // callbacks.
    if (engine::Collider* c = TriggerCollider.Get()) c->SetEnabled(false);
    affectedColliders.clear();
    effectIsActive = false;
    StopEffect();
    if (BaseVFX* vfx = VisualEffects.Get()) vfx->StopVFX();
}

void EffectArea::OnTriggerEnter(engine::Collider* other) {
    // The same layers that CheckTrigger queries, so both ways into affectedColliders apply one
    // filter. The exit needs no such test: removing an unlisted collider changes nothing.
    if (!other || !AffectedLayers.Contains(other->GetGameObject()->Layer())) return;
    if (!Ignored(other) && !Listed(other)) affectedColliders.emplace_back(other);
}

void EffectArea::OnTriggerExit(engine::Collider* other) {
    Remove(affectedColliders, other);
}

bool EffectArea::Ignored(const engine::Collider* c) const {
    return Has(ignoreColliders, c);
}

bool EffectArea::Listed(const engine::Collider* c) const {
    return Has(affectedColliders, c);
}

void EffectArea::SetIgnorable(const std::vector<engine::Collider*>& colliders) {
    // Replaces the whole list. It is consulted when a collider is about to be added, so one
    // already listed stays until it leaves.
    ignoreColliders.assign(colliders.begin(), colliders.end());
}

std::vector<engine::Collider*> EffectArea::CheckTrigger(engine::Collider* sensorCollider) {
    // Kept apart from Overlap so that a derived area can change what activation finds, while
    // Overlap still serves queries on other layers.
    return Overlap(sensorCollider, AffectedLayers);
}

std::vector<engine::Collider*> EffectArea::Overlap(engine::Collider* sensor, engine::LayerMask mask) const {
    const engine::Vector3 at = GetTransform()->Position();
    std::vector<engine::Collider*> found;
    if (auto* sphere = dynamic_cast<engine::SphereCollider*>(sensor)) {
        found = engine::Physics::OverlapSphere(at + sphere->Center(), sphere->Radius(), mask);
    } else if (auto* box = dynamic_cast<engine::BoxCollider*>(sensor)) {
        found = engine::Physics::OverlapBox(at + box->Center(), box->GetBounds().extents,
                                            box->GetTransform()->Rotation(), mask);
    } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(sensor)) {
        engine::Vector3 axis;
        axis[capsule->Direction()] = 1;
        // Distance from the capsule's centre to the centre of each end cap. A height of 2 and a
        // radius of 0.5 give 2 / 2 - 0.5 = 0.5, so the two points lie 0.5 to either side along the
        // capsule's axis.
        const engine::Vector3 offset = axis * (capsule->Height() / 2 - capsule->Radius());
        const engine::Vector3 centre = at + capsule->Center();
        found = engine::Physics::OverlapCapsule(centre + offset, centre - offset, capsule->Radius(), mask);
    } else {
        found = engine::Physics::OverlapSphere(at, kFallbackRadius, mask);
    }
    const engine::Transform* self = GetTransform();
    // Without this the area would find colliders of its own hierarchy and list itself.
    std::erase_if(found, [self](engine::Collider* c) { return c->GetTransform()->IsChildOf(self); });
    return found;
}

// ---- growing ----

void EffectGrowingArea::OnCreate() {
    EffectArea::OnCreate();
    // Set again on each Activate, since the base's guard does not stop this part; the activation
    // query therefore runs with the starting radius.
    defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    // Null when the trigger is not a sphere. SetAreaRadius then does nothing, although currRadius
    // still advances.
    sphereTriggerCollider = dynamic_cast<engine::SphereCollider*>(TriggerCollider.Get());
    currRadius = defaultRadius;
    SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
    if (engine::SphereCollider* s = sphereTriggerCollider.Get()) s->SetRadius(radius);
}

// After the activation's check, which therefore saw the radius in force before.
void EffectGrowingArea::ResetSize() {
    currRadius = defaultRadius;
    SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::FixedUpdate() {
    EffectArea::FixedUpdate();
    Grow();
}

void EffectGrowingArea::Grow() {
    // The range is tested before the step, so the last step may pass the bound. From 1 with
    // MaxRadius 3, GrowPerSecond 4 and a fixed step of 0.25, the radius goes 2, 3, 4 and stays at
    // 4. A negative GrowPerSecond narrows the sphere in the same way towards MinRadius.
    if (!effectIsActive || GrowPerSecond == 0 || currRadius < MinRadius || currRadius > MaxRadius) return;
    currRadius += GrowPerSecond * engine::Time::FixedDeltaTime();
    SetAreaRadius(currRadius);
}

// ---- damage over time ----

void DamageOverTimeArea::Activate() {
    EffectArea::Activate();
    // Entities are derived from the colliders the base has just listed. If the area was already
    // active the loop runs again, and AddEntity skips those it holds.
    for (const engine::Ref<engine::Collider>& c : affectedColliders) AddEntity(EntityOf(c.Get()));
}

void DamageOverTimeArea::Deactivate() {
    EffectGrowingArea::Deactivate();
    affectedHitEntities.clear();
}

void DamageOverTimeArea::AddEntity(HitEntity* entity) {
    // The entity's own checks come first; those on its owner follow, so ignoring a character also
    // ignores its parts. The list keeps whichever entity of the character came first.
    if (!entity || Has(ignoreHitEntities, entity) || Has(affectedHitEntities, entity)) return;
    // A character inside by its body and by its parts is hurt once per tic.
    HitEntity* hurt = entity->HitOwner();
    if (Has(ignoreHitEntities, hurt)) return;
    for (const engine::Ref<HitEntity>& listed : affectedHitEntities)
        if (HitEntity* e = listed.Get(); e && e->HitOwner() == hurt) return;
    affectedHitEntities.emplace_back(entity);
}

void DamageOverTimeArea::OnTriggerEnter(engine::Collider* other) {
    EffectArea::OnTriggerEnter(other);
    AddEntity(EntityOf(other));
}

void DamageOverTimeArea::OnTriggerExit(engine::Collider* other) {
    EffectArea::OnTriggerExit(other);
    if (HitEntity* e = EntityOf(other)) Remove(affectedHitEntities, e);
}

void DamageOverTimeArea::SetIgnorable(const std::vector<HitEntity*>& entities) {
    // This overload hides the base's collider version: on a DamageOverTimeArea that one needs a
    // call qualified with EffectArea.
    ignoreHitEntities.assign(entities.begin(), entities.end());
}

void DamageOverTimeArea::FixedUpdate() {
    EffectGrowingArea::FixedUpdate();
    // The clock is not restarted by Activate. With TicPeriod 1, a last tic at 10 and an activation
    // at 10.7, the first damage falls at about 11, not 11.7.
    if (engine::Time::GameTime() - lastTicTime < TicPeriod) return;
    Tic();
    lastTicTime = engine::Time::GameTime();
}

// A deactivated collider leaves the world without an exit; what the area no longer overlaps goes.
void DamageOverTimeArea::DropEntitiesOutside() {
    if (affectedHitEntities.empty()) return;
    std::vector<HitEntity*> inside;
    // All layers are queried because OnTriggerEnter lists entities without a layer test; the
    // area's own mask could drop some of them here. An inactive area leaves the set empty, which
    // drops everyone.
    if (effectIsActive)
        for (engine::Collider* c : Overlap(TriggerCollider.Get(), engine::LayerMask::All()))
            if (HitEntity* e = EntityOf(c)) inside.push_back(e);
    std::erase_if(affectedHitEntities, [&inside](const engine::Ref<HitEntity>& r) {
        return std::find(inside.begin(), inside.end(), r.Get()) == inside.end();
    });
    std::erase_if(affectedColliders, [](const engine::Ref<engine::Collider>& c) {
        return !c.Get() || !c->IsActiveAndEnabled();
    });
}

void DamageOverTimeArea::Tic() {
    DropEntitiesOutside();
    // Held by reference: a death may hand the entity back to its pool mid-loop.
    const std::vector<engine::Ref<HitEntity>> listed = affectedHitEntities;
    // Walks a copy, since OnHit may lead to callbacks that change affectedHitEntities and would
    // invalidate its iterators.
    for (const engine::Ref<HitEntity>& ref : listed) {
        HitEntity* e = ref.Get();
        // Tested right before each hit, as an earlier hit in this loop may have destroyed or
        // disabled the entity.
        if (!e || !e->IsActiveAndEnabled()) continue;
        e->OnHit(DamageType, areaInitiator.Get(), DamagePerTic, e->GetTransform()->Position(),
                 engine::Vector3::Zero());
    }
}

void EffectArea::Register(engine::TypeRegistry& r) {
    r.Type<EffectArea>("DunorGame.Effects.EffectArea")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &EffectArea::DebugLog)
        .Field("TriggerCollider", &EffectArea::TriggerCollider)
        .Field("EffectDuration", &EffectArea::EffectDuration)
        .Field("AffectedLayers", &EffectArea::AffectedLayers)
        .Field("VisualEffects", &EffectArea::VisualEffects);
}

void EffectGrowingArea::Register(engine::TypeRegistry& r) {
    r.Type<EffectGrowingArea>("DunorGame.Effects.EffectGrowingArea")
        .Base<EffectArea>()
        .Field("MinRadius", &EffectGrowingArea::MinRadius)
        .Field("MaxRadius", &EffectGrowingArea::MaxRadius)
        .Field("GrowPerSecond", &EffectGrowingArea::GrowPerSecond)
        .Field("StartFromMin", &EffectGrowingArea::StartFromMin);
}

void DamageOverTimeArea::Register(engine::TypeRegistry& r) {
    r.Type<DamageOverTimeArea>("DunorGame.Effects.DamageOverTimeArea")
        .Base<EffectGrowingArea>()
        .Field("TicPeriod", &DamageOverTimeArea::TicPeriod)
        .Field("DamagePerTic", &DamageOverTimeArea::DamagePerTic)
        .Field("DamageType", &DamageOverTimeArea::DamageType);
}

void RegisterAreaTypes(engine::TypeRegistry& r) {
    // Each base is registered before the type that names it.
    EffectArea::Register(r);
    EffectGrowingArea::Register(r);
    DamageOverTimeArea::Register(r);
    RegisterAreaVisualTypes(r);
}

}  // namespace DunorGame::Effects
