// The hitscan shots of ranged weapons and the friend check of their fire state: the parts that go
// through the targeting service.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/Player.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/weapons/kinds/RangedWeapon.h"

namespace DunorGame::Weapon {

using Character::CastResult;
using Character::HitEntity;
using Character::TargetManager;

namespace {
// Metres: how far a camera shot that hit nothing is drawn.
constexpr float kMissTraceLength = 100;

// A shotgun with ShotgunBulletsCount 8 gives 8 casts for each shot; any other kind gives 1,
// whatever its ShotgunBulletsCount says.
int CastCount(const RangedWeapon& weapon) {
    return weapon.RangedWeaponType == RangedWeaponType::Shotgun ? weapon.ShotgunBulletsCount : 1;
}
}  // namespace

// Casts a single ray without scatter, as far as AttackDistance and on characterLayerMask alone.
// The player's ray comes from the camera, as the player's shots do; any other owner's ray runs
// from the muzzle along the owner's forward axis. Callers test BaseEntity first, because the owner
// is used here without a check.
bool RangedWeapon::FriendInLineOfFire(bool humansOnly) {
    HitEntity* owner = BaseEntity.Get();
    engine::Ray ray;
    if (player) {
        TargetManager* targeting = TargetManager::Instance();
        if (!targeting || !targeting->CrosshairStart) {
            // The fire state is asked for again and again, so the flag keeps this to one warning
            // per weapon.
            if (!loggedNoTargeting_)
                engine::Log::Warning("No crosshair in the scene: shots skip the check for friends", this);
            loggedNoTargeting_ = true;
            return false;
        }
        ray = targeting->GetCameraScreenPointToRay();
    } else {
        ray = engine::Ray(MuzzleOrSelf()->Position(), owner->GetTransform()->Forward().Normalized());
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, AttackDistance, characterLayerMask))
        return false;
    HitEntity* entity = hit.collider ? hit.collider->GetGameObject()->GetComponent<HitEntity>() : nullptr;
    // HitOwner() decides whose faction counts, and its answer may be null, hence the test on the
    // next line.
    if (entity) entity = entity->HitOwner();
    if (!entity || (humansOnly && !dynamic_cast<Character::Human*>(entity))) return false;
    using Character::FactionsManager;
    // With no factions manager nobody counts as a friend, and the shot is not held back.
    return FactionsManager::HasInstance() &&
           FactionsManager::Instance().GetRelations(entity->Faction, owner->Faction) ==
               Character::Relations::Friendly;
}

// Acts only on a cast that found an enemy entity, so a miss or another kind of target raises no
// damage event and plays no hit sound here.
void RangedWeapon::ApplyCast(HitEntity* owner, const CastResult& result) {
    if (result.TargetType != Character::TargetType::Enemy || !result.HitEntity) return;
    if (InflictDamageEvent)
        InflictDamageEvent(this, owner, result.HitEntity.Get(), result.HitPosition, result.HitVector);
    PlayHitSound(result.HitPosition);
}

void RangedWeapon::Attack(HitEntity* owner) {
    // Called once, ahead of the loop: a shotgun's 8 casts cost one round and one cooldown.
    if (!PrepareAttack()) return;
    TargetManager* targeting = TargetManager::Instance();
    if (!targeting) return;
    const int casts = CastCount(*this);
    for (int i = 0; i < casts; ++i) {
        const engine::Vector3 scatter = GetScatterVector();
        engine::Vector3 direction;
        // Fills in direction, which is needed below when nothing was hit.
        const CastResult result = targeting->ShootFromCamera(owner, scatter, direction);
        ApplyCast(owner, result);
        const engine::Vector3 cameraAt =
            targeting->Camera ? targeting->Camera->GetTransform()->Position() : MuzzleOrSelf()->Position();
        // The shot is cast from the camera but drawn from the muzzle, so the trace needs an end
        // point first: the hit, or a point far along the camera's ray.
        const engine::Vector3 end =
            result.TargetObject ? result.HitPosition : cameraAt + direction * kMissTraceLength;
        const engine::Transform* muzzle = MuzzleOrSelf();
        // Not a unit vector. With the muzzle at z = 2 facing +z and a hit at z = 1, it is -1 along
        // z; the dot product is negative and the camera's direction is used instead.
        engine::Vector3 traceDirection = end - muzzle->Position();
        // A point behind the muzzle (the camera sees past the gun) would draw the trace backwards.
        if (engine::Vector3::Dot(traceDirection, muzzle->Forward()) < 0) traceDirection = direction;
        MakeShootTrace(traceDirection, result.RayLength);
        LastHitDirectionVector = traceDirection;
        LastHitPosition = result.HitPosition;
        // Raised for each cast, after the LastHit fields are written, so a listener reads the
        // values of this very cast.
        if (AfterAttackEvent) AfterAttackEvent(this);
    }
    // Outside the loop: one alarm for the shot, however many casts it made.
    OnShootAlarm();
}

// The direction may have any length, and scatter is added to it as it stands. A sideways 0.1 turns
// a unit vector by about 6 degrees but a 10 metre one by about 0.6.
void RangedWeapon::Attack(HitEntity* owner, const engine::Vector3& direction) {
    if (!PrepareAttack()) return;
    TargetManager* targeting = TargetManager::Instance();
    if (!targeting) return;
    const int casts = CastCount(*this);
    for (int i = 0; i < casts; ++i) {
        const engine::Vector3 d = direction + GetScatterVector();
        const CastResult result =
            Muzzle ? targeting->ShootFromAt(owner, Muzzle->Position(), d) : targeting->ShootAt(owner, d);
        ApplyCast(owner, result);
        MakeShootTrace(d, result.RayLength);
        LastHitDirectionVector = d;
        LastHitPosition = result.HitPosition;
        if (AfterAttackEvent) AfterAttackEvent(this);
    }
    OnShootAlarm();
}

// Passes on the whole vector to the victim, not a unit one. Without a victim it returns before the
// other overload can spend a round.
void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
    if (!victim) return;
    const engine::Vector3 at = victim->GetTransform()->Position();
    engine::Vector3 direction;
    if (Muzzle)
        direction = (at - Muzzle->Position()) + victim->NPCShootVectorOffset();
    else
        direction = at - (owner ? owner->GetTransform() : GetTransform())->Position();
    // Virtual: a launcher fires its projectile instead.
    Attack(owner, direction);
}

}  // namespace DunorGame::Weapon
