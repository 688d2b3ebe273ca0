/*
 * Gives a weapon usable values, ties it to its owner, times its attacks and plays its sounds.
 * Start replaces values left at 0 or less, and Init switches the object on and looks for the
 * entity that holds it. IsOnCooldown compares AttackDelay with lastAttackTime, which ranged
 * weapons stamp as they fire. Register enters the weapon enums and the base type, then passes on
 * to the melee, container and ranged types.
 */
#include "game/weapons/kinds/Weapon.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/sound/PointSoundManager.h"

namespace DunorGame::Weapon {

namespace {
// Metres, when the scene has no main camera.
constexpr float kFallbackFarClip = 1000;

// The reach of a gun left at 0: as far as the main camera sees.
float MainCameraFarClip() {
    // Read when the weapon starts, so a later change of the camera's far plane does not alter its
    // reach.
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->farClipPlane : kFallbackFarClip;
}
}  // namespace

void Weapon::Start() {
    // The kind is still the template's here: ranged and melee weapons write theirs afterwards.
    if (AttackDistance <= 0)
        AttackDistance = WeaponType == ::DunorGame::Weapon::WeaponType::Melee ? 1.0f : MainCameraFarClip();
    // Zero therefore can't mean "no damage" or "no delay": such a weapon gets 1 damage and one
    // attack per second.
    if (Damage <= 0) Damage = 1;
    if (AttackDelay <= 0) AttackDelay = 1;
}

void Weapon::Init() {
    GetGameObject()->SetActive(true);
    // Replaces any owner set earlier, so SetWeaponOwner has an effect only when called after Init.
    // The result is null when no parent is an entity.
    BaseEntity = GetComponentInParent<Character::HitEntity>(true);
}

bool Weapon::IsOnCooldown() const {
    // With a delay of 0.5 and an attack at 10.0, the weapon is still cooling down at 10.4 and
    // ready at 10.5.
    return engine::Time::GameTime() - lastAttackTime < AttackDelay;
}

// Changes BaseEntity alone. A ranged weapon takes its player from it during Init, and this call
// leaves that field as it was.
void Weapon::SetWeaponOwner(Character::HitEntity* newOwner) {
    BaseEntity = newOwner;
}

void Weapon::PlaySound(engine::AudioSource* source, engine::AudioClip* clip) const {
    // A missing source or clip means silence, so callers can pass optional sounds unchecked.
    if (source && clip) source->PlayOneShot(clip);
}

void Weapon::PlayAttackSound(engine::AudioSource* source) const {
    PlaySound(source, SoundAttack.Get());
}

void Weapon::PlayHitSound(const engine::Vector3& hitPos) const {
    using GlobalComponent::PointSoundManager;
    // Tested before the manager, so a weapon without a hit sound does not use up the single
    // warning.
    if (!SoundHit) return;
    if (!PointSoundManager::HasInstance()) {
        // Once a run: a scene without point sounds plays its hits silently.
        static bool logged = false;
        if (!logged) engine::Log::Warning("No point sounds in the scene: hits play no sound", this);
        logged = true;
        return;
    }
    PointSoundManager::Instance()->Play3DSoundOnPoint(hitPos, SoundHit.Get());
}

void Weapon::Register(engine::TypeRegistry& r) {
    using ::DunorGame::Weapon::RangedWeaponType;
    // The full name is needed because the field WeaponType hides the enum inside this class. In
    // front of :: the lookup skips fields, so the list can use the short name.
    r.Enum<::DunorGame::Weapon::WeaponType>(
        "DunorGame.Weapon.WeaponType",
        {{"Ranged", WeaponType::Ranged}, {"Grenade", WeaponType::Grenade}, {"Melee", WeaponType::Melee}});
    r.Enum<RangedWeaponType>("DunorGame.Weapon.RangedWeaponType",
                             {{"None", RangedWeaponType::None},
                              {"Pistol", RangedWeaponType::Pistol},
                              {"Revolver", RangedWeaponType::Revolver},
                              {"Shotgun", RangedWeaponType::Shotgun},
                              {"SemiRiffle", RangedWeaponType::SemiRiffle},
                              {"AssaultRifle", RangedWeaponType::AssaultRifle},
                              {"Launcher", RangedWeaponType::Launcher},
                              {"Lasergun", RangedWeaponType::Lasergun},
                              {"RocketLauncher", RangedWeaponType::RocketLauncher},
                              {"Minigun", RangedWeaponType::Minigun}});
    r.Type<Weapon>("DunorGame.Weapon.Weapon")
        .Base<engine::Behaviour>()
        .Field("WeaponType", &Weapon::WeaponType)
        .Field("WeaponNameInList", &Weapon::WeaponNameInList)
        .Field("Name", &Weapon::Name)
        .Field("AttackDistance", &Weapon::AttackDistance)
        .Field("Damage", &Weapon::Damage)
        .Field("WeaponDamageType", &Weapon::WeaponDamageType)
        .Field("AttackDelay", &Weapon::AttackDelay)
        .Field("SoundAttack", &Weapon::SoundAttack)
        .Field("SoundHit", &Weapon::SoundHit)
        .Field("image", &Weapon::image)
        .Field("Unique", &Weapon::Unique)
        .Field("WeaponObjects", &Weapon::WeaponObjects)
        .Field("AimOffset", &Weapon::AimOffset);
    r.Type<WeaponAmmoStore>("DunorGame.Weapon.WeaponAmmoStore").Base<engine::Behaviour>();
    MeleeWeapon::Register(r);
    JointAmmoContainer::Register(r);
    // Also registers the ranged variants, so they need no call here.
    RangedWeapon::Register(r);
}

}  // namespace DunorGame::Weapon
