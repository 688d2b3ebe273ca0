#pragma once

#include <string>
#include <utility>

#include "engine/core/Vector3.h"
#include "game/weapons/kinds/Weapon.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace DunorGame::Character::CharacterController {
class GunSFX;
}

// The weapon kinds grow their members as they are built; the controller, the store and the shot
// visuals read them through these few helpers, which fall back to what a weapon without the member
// means (no container, no kick, no picture, a plain "cartridge / reserve" text).
namespace DunorGame::Weapon::Parts {

template <class W = RangedWeapon>
int CartridgeCapacity(const W& w) {
    if constexpr (requires { w.AmmoCartridgeCapacity; })
        return w.AmmoCartridgeCapacity;
    else
        return w.CartridgeCapacity;
}

template <class W = RangedWeapon>
void SetCartridgeCapacity(W& w, int capacity) {
    if constexpr (requires { w.AmmoCartridgeCapacity = capacity; })
        w.AmmoCartridgeCapacity = capacity;
    else
        w.CartridgeCapacity = capacity;
}

template <class W = RangedWeapon>
int Cartridge(const W& w) {
    if constexpr (requires { w.AmmoInCartridgeCount(); })
        return w.AmmoInCartridgeCount();
    else
        return w.AmmoInCartridgeCount;
}

template <class W = RangedWeapon>
void SetCartridge(W& w, int count) {
    if constexpr (requires { w.ammoInCartridgeCount = count; })
        w.ammoInCartridgeCount = count;
    else
        w.AmmoInCartridgeCount = count;
}

// The shared ammunition of the weapon, or none.
template <class W = RangedWeapon>
auto* Container(const W& w) {
    if constexpr (requires { w.AmmoContainer.Get(); })
        return w.AmmoContainer.Get();
    else
        return static_cast<int*>(nullptr);
}

template <class C>
std::string ContainerName(const C* c) {
    if constexpr (requires { c->AmmoName; })
        return c ? c->AmmoName : std::string();
    else
        return std::string();
}

template <class C>
void AddToContainer(C* c, int amount) {
    if constexpr (requires { c->SetAmmoCount(c->AmmoCount() + amount); })
        c->SetAmmoCount(c->AmmoCount() + amount);
    else if constexpr (requires { c->AmmoCount += amount; })
        c->AmmoCount += amount;
    else
        (void)c, (void)amount;
}

template <class C>
void SetContainerCount(C* c, int count) {
    if constexpr (requires { c->SetAmmoCount(count); })
        c->SetAmmoCount(count);
    else if constexpr (requires { c->AmmoCount = count; })
        c->AmmoCount = count;
    else
        (void)c, (void)count;
}

template <class W = RangedWeapon>
bool HasEnergyCost(const W& w) {
    if constexpr (requires { w.HasEnergyCost; })
        return w.HasEnergyCost;
    else
        return false;
}

template <class W = RangedWeapon>
float FireKickPower(const W& w) {
    if constexpr (requires { w.FireKickPower; })
        return w.FireKickPower;
    else
        return 0;
}

template <class W = RangedWeapon>
Character::CharacterController::GunSFX* GunSfx(const W& w) {
    if constexpr (requires { w.GunSfx.Get(); })
        return w.GunSfx.Get();
    else
        return nullptr;
}

template <class W = Weapon>
engine::Sprite* Image(const W& w) {
    if constexpr (requires { w.image.Get(); })
        return w.image.Get();
    else
        return nullptr;
}

template <class W = RangedWeapon>
std::string AmmoCountText(const W& w) {
    if constexpr (requires { w.AmmoCountText(); })
        return w.AmmoCountText();
    else
        return std::to_string(Cartridge(w)) + " / " + std::to_string(w.AmmoOutOfCartridgeCount);
}

// Replaces the ammo-changed listener where the weapon has the event; false where it has none.
template <class W = RangedWeapon, class F>
bool SetAmmoChanged(W& w, F&& handler) {
    if constexpr (requires { w.AmmoChangedEvent = std::forward<F>(handler); }) {
        w.AmmoChangedEvent = std::forward<F>(handler);
        return true;
    } else {
        return false;
    }
}

template <class W = RangedWeapon>
void ClearAmmoChanged(W& w) {
    if constexpr (requires { w.AmmoChangedEvent = nullptr; }) w.AmmoChangedEvent = nullptr;
}

template <class W = RangedWeapon>
engine::Vector3 LastHitDirection(const W& w) {
    if constexpr (requires { w.LastHitDirectionVector; })
        return w.LastHitDirectionVector;
    else
        return engine::Vector3::Zero();
}

template <class W = RangedWeapon>
engine::Vector3 LastHitPosition(const W& w) {
    if constexpr (requires { w.LastHitPosition; })
        return w.LastHitPosition;
    else
        return engine::Vector3::Zero();
}

template <class M, class P>
void UpdateStats(M& melee, P* player) {
    if constexpr (requires { melee.UpdateStats(player); }) melee.UpdateStats(player);
}

// The plain attack, where the weapon knows one; the seam's weapons attack a victim only.
template <class W = Weapon>
void Attack(W& w, Character::HitEntity* owner) {
    if constexpr (requires { w.Attack(owner); })
        w.Attack(owner);
    else
        w.Attack(owner, static_cast<Character::HitEntity*>(nullptr));
}

template <class W = Weapon>
void Attack(W& w, Character::HitEntity* owner, const engine::Vector3& direction) {
    if constexpr (requires { w.Attack(owner, direction); })
        w.Attack(owner, direction);
    else
        (void)w, (void)owner, (void)direction;
}

// Adds a listener after the weapon's shots beside the others where the weapon raises such an event.
template <class W, class F>
void AddAfterAttack(W& w, F handler) {
    if constexpr (requires { w.AfterAttackEvent.Add(handler); }) {
        w.AfterAttackEvent.Add(handler);
    } else if constexpr (requires { w.AfterAttackEvent = nullptr; }) {
        auto previous = w.AfterAttackEvent;
        w.AfterAttackEvent = [previous, handler](auto* weapon) {
            if (previous) previous(weapon);
            handler(weapon);
        };
    }
}

}  // namespace DunorGame::Weapon::Parts
