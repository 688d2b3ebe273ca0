/*
 * Sets the player up, spreads its stats to the parts that use them and holds a few move-state
 * helpers. Initialization runs the human's set-up, then the stats, registration, component
 * references, starting weapon and landing callbacks, and Start calls it if that has not happened
 * yet. UpdateStats can run again later to pass changed stats on to health, defence, the animation
 * controller and the weapons. The flight ceiling, the footsteps and the reset share defMoveState.
 */
#include "game/characters/player/Player.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/registry/EntityManager.h"
#include "game/input/controls/Controls.h"
#include "game/input/manager/InputManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/store/PlayerStoreProfile.h"

namespace DunorGame::Character {

using CharacterController::AnimationController;
using Stats::StatsList;

void Player::Start() {
    if (PlayerInteractionsManager::HasInstance())
        playerInteractionsManager = &PlayerInteractionsManager::Instance();
    // A player placed without its start-up component starts itself, so that its stats and registration
    // are there all the same.
    if (!initialized_) Initialization(true);
}

// Looked up on first use and kept. While the component is missing the result is null and the next
// call searches again, so callers test it.
Weapon::WeaponController* Player::WeaponController() {
    if (!weaponController_) weaponController_ = GetComponent<Weapon::WeaponController>();
    return weaponController_.Get();
}

AnimationController* Player::Controller() {
    if (!controller_) controller_ = GetComponent<AnimationController>();
    return controller_.Get();
}

// Being const, it reads the cached reference rather than calling Controller(), and answers false
// until that cache has been filled.
bool Player::ToHighToFly() const {
    const AnimationController* c = controller_.Get();
    return defMoveState == MoveState::Fly && c && GetTransform()->Position().y > c->MaxHigh;
}

void Player::Initialization(bool setUpHealth) {
    Human::Initialization(setUpHealth);
    // The stats must be ready before UpdateStats and the health set-up read them.
    stats.Init();
    UpdateStats();
    const float health = stats.GetStat(StatsList::Health);
    Health.Setup(health, health);
    Health.RegenPerSecond = stats.GetStat(StatsList::HealthRegeneration);
    EntityManager::Instance().RegisterPlayer(this);

    velocityFilter = InputSystem::InputFilter(10, 1);
    playerProfile = GetComponent<Shop::PlayerStoreProfile>();
    // References already set in the scene data win; the lookup fills the empty ones.
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    if (!collider) collider = GetComponent<engine::Collider>();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    // A missing agent is logged and the set-up goes on, so later users of agent have to test it.
    if (!agent)
        engine::Log::Error("Can't find agent", this);
    else
        agent->SetEnabled(false);

    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        if (engine::Camera* c = cm->KandroCamera.Get()) cam = c->GetTransform();
    inputManager = InputSystem::InputManager::Instance();

    if (Weapon::WeaponController* wc = WeaponController()) {
        wc->InitWeapon(StartingWeaponName);
        wc->Hold();
    }
    // The landing handler is chosen once, here; changing useSuperheroLandings afterwards does not
    // swap it. Both handlers and the jump listener capture this player.
    if (AnimationController* c = Controller()) {
        if (c->useSuperheroLandings)
            c->OnFallImpactCallback = [this](float v) { OnFallImpactSuperhero(v); };
        else
            c->OnFallImpactCallback = [this](float v) { OnFallImpact(v); };
        // This adds a listener on each run, so a second Initialization would make one jump cost
        // stamina twice.
        c->JumpEvent.Add([this] { ChangeStaminaForJump(); });
    }
    state = MoveState::Default;
    // Keeps Start from initializing again when a start-up component has already done it.
    initialized_ = true;
}

// Reads the stats and writes them into health, flight cost and the three defences, then lets the
// animation controller and the weapons fetch theirs. Either of those two may be missing.
void Player::UpdateStats() {
    const float health = stats.GetStat(StatsList::Health);
    Health.Setup(health, health);
    Health.RegenPerSecond = stats.GetStat(StatsList::HealthRegeneration);
    StaminaPerFlySprint = stats.GetStat(StatsList::SuperFlySprintStaminaCost);
    Defence.SetValue(DamageType::Bullet, stats.GetStat(StatsList::BulletsDefence));
    Defence.SetValue(DamageType::Energy, stats.GetStat(StatsList::EnergyDefence));
    Defence.SetValue(DamageType::Explosion, stats.GetStat(StatsList::ExplosionsDefence));
    stats.UpdateStats();
    if (AnimationController* c = Controller()) c->UpdatePlayerStats();
    if (Weapon::WeaponController* wc = WeaponController()) wc->UpdatePlayerStats();
}

void Player::ChangeStaminaForJump() {
    stats.stamina.SetAmount(-StaminaPerJump);
    // The delay is set, not added to: jumping again after one second puts it back to 1.5 seconds
    // rather than 2.
    StaminaRefillDelay = StaminaRefillDelayTimeout;
}

// Filters the horizontal part of the vector and returns its direction, with height dropped and
// length one or zero. A filtered (3, 4) comes out as (0.6, 0, 0.8). Each call feeds the filter a
// sample, so extra calls within a step change the smoothing.
engine::Vector3 Player::SmoothVelocityVector(const engine::Vector3& v) {
    velocityFilter.AddSample({v.x, v.z});
    const engine::Vector2 f = velocityFilter.GetValue();
    const engine::Vector3 out(f.x, 0, f.y);
    // A nearly zero vector has no usable direction, so it becomes exactly zero instead of being
    // normalized.
    return out.Magnitude() <= 0.00001f ? engine::Vector3::Zero() : out.Normalized();
}

// Resets the default move state and shows the first character sub-panel. The current state is left
// as it is.
void Player::ResetMoveState() {
    defMoveState = MoveState::Default;
    InputSystem::Controls::SetControlsSubPanel(InputSystem::ControlsType::Character, 0);
}

void Player::Footsteps() {
    if (defMoveState == MoveState::Fly) return;
    Human::Footsteps();
}

void Player::Swim() {
    Human::Swim();
    // OnCollisionEnter ignores collisions while this is set, and OnDieSpecific passes it on as the
    // drowning flag.
    IsSwiming = true;
}

void Player::Register(engine::TypeRegistry& r) {
    // The stats type goes in first, since the player's stats field below is of that type.
    Stats::StatsManager::Register(r);
    r.Type<Player>("DunorGame.Character.Player")
        .Base<Human>()
        .Field("stats", &Player::stats)
        .Field("StaminaAduioSource", &Player::StaminaAduioSource)
        .Field("WalkByDefault", &Player::WalkByDefault)
        .Field("LookInCameraDirection", &Player::LookInCameraDirection)
        .Field("agent", &Player::agent)
        .Field("collider", &Player::collider)
        .Field("rigidbody", &Player::rigidbody)
        .Field("BlockedLayerMask", &Player::BlockedLayerMask)
        .Field("StaminaPerSprint", &Player::StaminaPerSprint)
        .Field("StaminaPerFlySprint", &Player::StaminaPerFlySprint)
        .Field("StaminaPerSwim", &Player::StaminaPerSwim)
        .Field("DamagePerDrow", &Player::DamagePerDrow)
        .Field("StaminaPerJump", &Player::StaminaPerJump)
        .Field("LandingExplosionPrefab", &Player::LandingExplosionPrefab)
        .Field("SmashPrefab", &Player::SmashPrefab)
        .Field("StartingWeaponName", &Player::StartingWeaponName)
        .Method("Footsteps", &Player::Footsteps)
        .Method("ResetMoveState", &Player::ResetMoveState)
        .Method("UpdateStats", &Player::UpdateStats);
}

}  // namespace DunorGame::Character
