// The player's physics step: inputs, stamina, water, weapons, move state, camera and the move itself.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ads/helpoffers/HelpfullAdsManager.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/sensing/SurfaceSensor.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/flow/DangerIndicator.h"
#include "game/core/singleton/Singleton.h"
#include "game/input/controls/Controls.h"
#include "game/input/manager/InputManager.h"
#include "game/progression/stats/CharacterStatDisplay.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Character {

using CharacterController::AnimationController;
using engine::Vector3;
using InputSystem::InputType;

namespace {
constexpr const char* kTooHigh = "You are too hight. \xD0\xA1ome down!";  // a Cyrillic Es starts "Come"

using Danger =
    GlobalComponent::Singleton<Game::UI::DangerIndicator, GlobalComponent::SingletonRule::FirstWins>;

// Without an ads manager the offer is simply dropped.
void OfferStaminaHelp() {
    using GlobalComponent::HelpfulAds::HelpfullAdsManager;
    if (HelpfullAdsManager* ads = HelpfullAdsManager::Instance())
        ads->OfferAssistance(GlobalComponent::HelpfulAds::HelpfullAdsType::Stamina, nullptr);
}
}  // namespace

// Gives the world height of the water surface, with -1000 as the mark for "no water". FixedUpdate
// tests against the same number when there is no sensor, so the two must change together.
float Player::WaterHeight() const {
    if (const SurfaceSensor* sensor = Sensor())
        return sensor->InWater() ? sensor->CurrWaterSurfaceHeight() : -1000;
    // Without a sensor: the water volume the player stands in has its origin at the surface.
    const int water = engine::Layers::NameToLayer("Water");
    // A negative index cannot be used as a shift count in the layer mask below.
    if (water < 0) return -1000;
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(GetTransform()->Position(), 0.1f, engine::LayerMask(1u << water),
                                        engine::QueryTriggerInteraction::Collide))
        if (c->IsTrigger()) return c->GetTransform()->Position().y;
    return -1000;
}

// The player swims once its origin lies deeper than the size of SwimOffset; the sign of the offset
// does not matter. With an offset of -1.2 and the surface at 10, an origin at 8.5 is 1.5 deep and
// swims, while one at 9 is 1 deep and does not. Swim() is called again on each step for as long as
// this holds.
bool Player::CheckSwiming() {
    if (defMoveState == MoveState::Fly || IsTransformer) return false;
    const bool swims = IsInWater && WaterHeight() - GetTransform()->Position().y > std::fabs(SwimOffset);
    if (swims) Swim();
    return swims;
}

// Water hurts a transformer, a player seated in a vehicle and a player out of stamina; others in
// the water take nothing. It does not ask whether the player swims. The damage is a rate: with
// DamagePerDrow at 10 and a step of 0.02 seconds, each step takes 0.2.
bool Player::CheckDrowning() {
    if (!IsInWater || defMoveState == MoveState::Fly) return false;
    const bool seated = playerInteractionsManager && playerInteractionsManager->sitInVehicle;
    if (!IsTransformer && stats.stamina.Current > 0 && !seated) return false;
    OnHit(DamageType::Water, nullptr, DamagePerDrow * engine::Time::DeltaTime(), Vector3::Zero(),
          Vector3::Zero());
    return true;
}

// The order matters. The water state comes before stamina, which reads IsSwiming; stamina comes
// before the move vector, because it can cancel a sprint or jump and push the stick forward; the
// attack comes before the move state, which depends on aiming. The controller's Move is last, as
// it takes the results of all of them.
void Player::FixedUpdate() {
    Human::FixedUpdate();
    // Until the player is initialized only the base class step runs.
    if (!initialized_) return;
    AnimationController* controller = Controller();
    const float dt = engine::Time::DeltaTime();

    // Flight ceiling.
    if (ToHighToFly()) {
        OnHit(DamageType::Instant, nullptr, controller->OverHighDamagePerTic * dt, Vector3::Zero(),
              Vector3::Zero());
        if (Danger::Has()) Game::UI::DangerIndicator::Instance().Activate(kTooHigh);
    } else if (Danger::Has()) {
        Game::UI::DangerIndicator::Instance().Deactivate();
    }

    SwitchWeapons();
    // With a sensor IsInWater is not touched here. Without one it must be worked out before the
    // two checks below, since both start from it.
    if (!Sensor()) IsInWater = WaterHeight() > -1000;
    IsSwiming = CheckSwiming();
    IsDrowning = CheckDrowning();

    CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance();
    // Fetched anew on each step, so that the camera configurations set later in the step go to the
    // mode active at this point, or nowhere if there is no camera manager.
    mode = cm ? cm->GetCameraMode() : nullptr;
    ReadInputs();
    UpdateStamina(dt);
    Health.DoFixedUpdate();

    MoveToCarFunction(inputs.moveInput);
    // A diagonal stick of (1, 1) gives a length of about 1.41, which is cut to 1. Shorter vectors
    // keep their length, so a half-pushed stick still means a slower move.
    if (move.Magnitude() > 1) move = move.Normalized();
    const bool walk = inputManager && inputManager->GetInput<bool>(InputType::Walk, false);
    // The Walk input swaps the pace instead of always slowing it: with WalkByDefault set, a full
    // stick gives 0.5 and holding Walk gives 1; without it, the other way round.
    move = move * (WalkByDefault ? (walk ? 1.0f : 0.5f) : (walk ? 0.5f : 1.0f));

    if (Dead && cm && cm->CameraModeOnDead) cm->SetMode(cm->CameraModeOnDead.Get(), false);
    // Handled after the camera for the dead, so that on a reset the start mode is the last one
    // asked for. Resurrect also runs before Dead is read for the attack and for the controller.
    if (inputs.reset) {
        if (cm && cm->ActivateModeOnStart) cm->SetMode(cm->ActivateModeOnStart.Get(), false);
        Resurrect();
    }

    // The smash button strikes with the bare hands, whatever is held, and lends the controller the
    // player's smash template, so that the blow is the ground smash; a blow of the fire button takes
    // it back, so that the hands punch again.
    const bool smash = InputSystem::Controls::GetButton("Smash") && controller && SmashPrefab;
    const bool fireSlot = inputManager && inputManager->GetInput<bool>(InputType::Fire, false);
    if (smash) {
        // The name test keeps a held button from initializing the fists again on every step.
        if (WeaponController() && WeaponController()->CurrentWeapon() &&
            WeaponController()->CurrentWeapon()->GetGameObject()->GetName() != "Fist")
            WeaponController()->InitWeapon(std::string("Fist"));
        controller->SmashPrefab = SmashPrefab;
    } else if (fireSlot && controller && SmashPrefab && controller->SmashPrefab == SmashPrefab) {
        // Only the player's own template is taken back; a different one on the controller stays.
        controller->SmashPrefab = nullptr;
    }
    const bool fire = smash || fireSlot;
    const bool aimSlot = inputManager && inputManager->GetInput<bool>(InputType::Aim, false);
    const bool attack = fire && !Dead && controller && controller->CanShootInCurrentState();
    // Read after the possible change to the fists, so that the aiming test below sees the weapon
    // now in hand.
    Weapon::WeaponController* wc = WeaponController();
    Weapon::Weapon* current = wc ? wc->CurrentWeapon() : nullptr;
    // Aiming needs a ranged weapon and either ground contact or flight, and a rope shot rules it
    // out. With no weapon the cast gives null, so the result is false.
    const bool rangedAim = aimSlot && !Dead && !inputs.shootRope &&
                           ((controller && controller->AnimOnGround) || defMoveState == MoveState::Fly) &&
                           dynamic_cast<Weapon::RangedWeapon*>(current) != nullptr;
    // The crosshair glides to a target only while the player is not firing at it.
    if (TargetManager* targeting = TargetManager::Instance(); targeting && targeting->UseAutoAim) {
        targeting->MoveCrosshair = !attack && targeting->AutoAimTarget;
        targeting->ColorCrosshair = targeting->MoveCrosshair;
    }
    attackState_ = UpdateAttackState(attack);
    if (attackState_.CanAttack && wc) wc->Attack();

    // Kept from before the choice, because ApplyMoveStateChange works on the difference between
    // the old and the new state.
    const MoveState previous = state;
    ChooseMoveState(rangedAim);
    ApplyMoveStateChange(previous);
    // Aim is set again from the chosen state, since the choice may have gone against it: a player
    // who sprints while holding aim ends in Sprint, and Aim becomes false.
    attackState_.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
    Aim(attackState_.Aim);

    const engine::Transform* look = LookInCameraDirection && cam ? cam.Get() : GetTransform();
    // The look point lies 100 units ahead, along the camera's forward direction or, without a
    // camera or with the option off, along the player's own.
    lookPos = GetTransform()->Position() + look->Forward() * 100;

    const bool inVehicle = playerInteractionsManager && playerInteractionsManager->inVehicle;
    // Cleared after the move state is settled and before the controller gets the pointer, so Move
    // receives an empty attack state while the player walks to a car, rides or swims.
    if (MoveToCar || inVehicle || IsSwiming) attackState_.Clear();

    if (!controller) return;
    AnimationController::Input in;
    in.camMove = move;
    in.inputMove = Vector3(inputs.moveInput.x, inputs.moveInput.y, 0);
    in.lookPos = lookPos;
    in.crouch = state == MoveState::Crouch;
    // Jump and sprint are held back during the walk to a car. Stick input has already cleared
    // MoveToCar earlier in the step, so they count again at once when the player takes over.
    in.jump = inputs.jump && !MoveToCar;
    in.die = Dead;
    in.reset = inputs.reset;
    in.sprint = inputs.sprint && !MoveToCar;
    in.shootRope = inputs.shootRope;
    in.fly = defMoveState == MoveState::Fly;
    in.AttackState = &attackState_;
    controller->Move(in);
}

// Starts from default inputs, so that without a valid input manager nothing from the previous step
// is repeated, including the changes UpdateStamina made to it.
void Player::ReadInputs() {
    inputs = Inputs{};
    if (!inputManager || !inputManager->IsValid) return;
    InputSystem::InputManager& im = *inputManager;
    inputs.crouch = im.GetInput<bool>(InputType::Crouch, false);
    inputs.moveInput = im.GetInput<engine::Vector2>(InputType::Move, engine::Vector2::Zero());
    inputs.sprint = im.GetInput<bool>(InputType::Sprint, false);
    inputs.reset = im.GetInput<bool>(InputType::Reset, false);
    inputs.jump = im.GetInput<bool>(InputType::Jump, false);
    inputs.shootRope = im.GetInput<bool>(InputType::ShootRope, false);
    inputs.fly = im.GetInput<bool>(InputType::Fly, false);
}

// Spends and refills stamina and edits the inputs on the way: a sprint or jump the player cannot
// afford is removed here, so the later parts of the step see it as never asked for.
void Player::UpdateStamina(float dt) {
    Stats::CharacterStat& stamina = stats.stamina;
    const AnimationController* controller = Controller();
    const float forward = controller ? controller->GetForwardAmount() : 0;
    const float sprintCost = defMoveState == MoveState::Fly ? StaminaPerFlySprint : StaminaPerSprint;
    // Help is offered only for a sprint or a jump the player asked for, never to a player standing still.
    const bool askedForStamina = inputs.sprint || inputs.jump;
    // The stat's own update runs only after the delay has passed, at slow forward motion and out
    // of the swim. The test comes before unaffordable requests are removed, so holding sprint with
    // too little stamina also keeps it from running.
    StaminaRefillDelay -= dt;
    if (StaminaRefillDelay <= 0 && !inputs.sprint && !inputs.jump && forward < 0.5f && !IsSwiming)
        stamina.DoFixedUpdate();
    if (IsSwiming) stamina.SetAmount(-StaminaPerSwim * dt);
    // A sprint needs the cost of a whole second in store, though a step takes only its share. At a
    // cost of 10 and a step of 0.02 seconds it is refused below 10, while each step spends 0.2.
    if (inputs.sprint && stamina.Current < sprintCost) {
        inputs.sprint = false;
        if (stamina.StatDisplay) stamina.StatDisplay->OnChanged(sprintCost);
    }
    // The jump is only checked against its cost here; nothing is subtracted for it.
    if (inputs.jump && stamina.Current < StaminaPerJump) {
        inputs.jump = false;
        if (stamina.StatDisplay) stamina.StatDisplay->OnChanged(StaminaPerJump);
        OfferStaminaHelp();
    }
    // Sprint is charged only while the controller reports forward motion, so holding the button on
    // the spot costs nothing and does not restart the refill delay.
    if (inputs.sprint && forward > 0) {
        stamina.SetAmount(-sprintCost * dt);
        StaminaRefillDelay = StaminaRefillDelayTimeout;
    }
    // A sprint goes forward at full stick and keeps the sideways part: (0.5, 0) becomes (0.5, 1).
    // MoveToCarFunction reads this as stick input, so a sprint also ends a walk to a car.
    if (inputs.sprint) inputs.moveInput.y = 1;
    if (askedForStamina && stamina.Current < StaminaPerSprint) OfferStaminaHelp();
    engine::AudioSource* low = StaminaAduioSource.Get();
    // The warning covers the lowest 15 percent: with a maximum of 100 it is on at 14 and off at
    // 16. The IsPlaying tests keep the sound from being started again on every step.
    if (stamina.Current < 0.15f * stamina.Max) {
        if (low && !low->IsPlaying()) low->Play();
        if (auto* bar = dynamic_cast<Stats::StatBar*>(stamina.StatDisplay.Get())) bar->Blink(bar->BarColor());
    } else if (low && low->IsPlaying()) {
        low->Stop();
    }
    if (Weapon::WeaponController* wc = WeaponController())
        if (auto* energy = dynamic_cast<Weapon::EnergyAmmoRangedWeapon*>(wc->CurrentWeapon()))
            wc->UpdateAmmoText(energy);
}

// Turns the stick into a world direction in move, unless a walk to a car is under way and a camera
// is present. In that case it only counts the time and watches for stick input; after such input
// the stick steers again from the next step.
void Player::MoveToCarFunction(const engine::Vector2& moveInput) {
    if (!MoveToCar || !cam) {
        if (cam) {
            if (defMoveState == MoveState::Fly) {
                // In flight the camera's pitch is kept, so looking up and pushing forward climbs.
                camForward = cam->Forward();
            } else {
                // On foot the vertical part is dropped and the length restored, so that looking
                // down does not slow the player: (0, -0.8, 0.6) becomes (0, 0, 1). A camera
                // pointing straight down leaves nothing to normalize, and forward is then zero.
                const Vector3 f(cam->Forward().x, 0, cam->Forward().z);
                camForward = f.Magnitude() <= 0.00001f ? Vector3::Zero() : f.Normalized();
            }
            move = camForward * moveInput.y + cam->Right() * moveInput.x;
        } else {
            move = GetTransform()->Forward() * moveInput.y + GetTransform()->Right() * moveInput.x;
        }
        MoveToCarTimer = 0;
        // The navigation agent is off whenever the stick steers, so that the two do not both move
        // the player.
        if (agent) agent->SetEnabled(false);
        return;
    }
    // The walk to a door belongs to the vehicle entry; stick input always takes control back.
    MoveToCarTimer += engine::Time::DeltaTime();
    if (moveInput.x != 0 || moveInput.y != 0) {
        MoveToCar = false;
        if (agent) agent->SetEnabled(false);
    }
}

// The switch happens on release, when the axis returns to 0, and takes its direction from the
// value of the step before. Axis values of 0, 1, 1, 0 therefore give one switch to the right,
// however long the button is held.
void Player::SwitchWeapons() {
    const float axis = InputSystem::Controls::GetAxis("SwitchWeapon");
    Weapon::WeaponController* wc = WeaponController();
    AnimationController* controller = Controller();
    const bool flying = defMoveState == MoveState::Fly;
    if (wc && axis == 0 && prevSwitchWeapon != 0 && (flying || (controller && controller->AnimOnGround))) {
        const bool right = prevSwitchWeapon > 0;
        wc->SwitchWeapon(right);
        // In flight melee weapons are skipped, but the bare hands are not; a list of nothing but named
        // melee weapons stops after one full pass.
        for (size_t pass = 0; flying && pass < wc->Weapons.size(); ++pass) {
            Weapon::Weapon* w = wc->CurrentWeapon();
            if (!w || w->WeaponType != Weapon::WeaponType::Melee ||
                w->WeaponNameInList == Shop::WeaponNameList::None)
                break;
            wc->SwitchWeapon(right);
        }
    }
    // Stored even if no switch was allowed, so a release in mid-air is lost and not carried out on
    // landing.
    prevSwitchWeapon = axis;
}

// The first matching branch wins: sprint, aim, crouch, the flight toggle, then the resting state.
// A fly request beats a sprint but not aiming or crouching.
void Player::ChooseMoveState(bool rangedAim) {
    const bool fly = defMoveState == MoveState::Fly;
    AnimationController* c = Controller();
    if (inputs.sprint && !inputs.fly && !needToSwitchDefMoveState) {
        // Off the ground a sprint counts as Default unless the player flies, so jumping out of a
        // sprint leaves the Sprint state.
        state = fly ? MoveState::FlySprint : (c && c->AnimOnGround ? MoveState::Sprint : MoveState::Default);
    } else if ((attackState_.Aim || rangedAim) && !needToSwitchDefMoveState) {
        state = fly ? MoveState::FlyAim : MoveState::Aim;
    } else if (inputs.crouch && !needToSwitchDefMoveState) {
        state = MoveState::Crouch;
    } else if (c && c->UseSuperFly && inputs.fly &&
               c->CurAnimState() != CharacterController::AnimState::WallClimb && !c->IsRopeFlying()) {
        const float now = engine::Time::GameTime();
        // Limits the toggle to one per 0.3 seconds of game time: after a toggle at 10.0 a request
        // at 10.2 does nothing, and one at 10.4 toggles back.
        if (now - moveStateSwitchTime > 0.3f) {
            if (defMoveState == MoveState::Default)
                defMoveState = MoveState::Fly;
            else if (defMoveState == MoveState::Fly)
                defMoveState = MoveState::Default;
            // Only defMoveState has changed so far. The flag shuts out sprint, aim and crouch
            // until the last branch runs, which copies the new resting state into state and clears
            // the flag.
            needToSwitchDefMoveState = true;
            moveStateSwitchTime = now;
        }
    } else {
        needToSwitchDefMoveState = false;
        state = defMoveState;
    }
}

void Player::SetCameraConfig(const char* name) {
    if (mode) mode->SetCameraConfigMode(name);
}

void Player::ApplyMoveStateChange(MoveState previous) {
    using InputSystem::Controls;
    using InputSystem::ControlsType;
    // Only Fly and Default choose a panel; FlySprint, FlyAim and the others leave the current one
    // showing.
    if (state != previous && state == MoveState::Fly)
        Controls::SetControlsSubPanel(ControlsType::Character, 1);
    if (state != previous && state == MoveState::Default)
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
    // Stands before the early return because walls can come near or fall away while the move state
    // stays the same. If the state changes in the same step, the switch below sets its
    // configuration afterwards.
    if (const AnimationController* c = Controller(); c && c->FlyNearWalls() != nearWalls) {
        nearWalls = c->FlyNearWalls();
        SetCameraConfig(nearWalls                       ? "SuperFlyNearWalls"
                        : state == MoveState::FlySprint ? "SuperFlySprint"
                                                        : "SuperFly");
    }
    if (state == previous) return;
    CameraSystem::EffectManager* fx = CameraSystem::EffectManager::Instance();
    // The sprint shake is set to loop, so it has to be stopped on leaving Sprint.
    if (previous == MoveState::Sprint && fx) fx->Create<CameraSystem::SprintShake>()->Stop();
    switch (state) {
        case MoveState::Default:
            SetCameraConfig("Default");
            break;
        case MoveState::Crouch:
            SetCameraConfig("Crouch");
            break;
        case MoveState::Sprint:
            SetCameraConfig("Sprint");
            if (fx) {
                auto* shake = fx->Create<CameraSystem::SprintShake>();
                shake->Loop = true;
                shake->Play();
            }
            break;
        case MoveState::Fly:
            SetCameraConfig("SuperFly");
            break;
        case MoveState::FlySprint:
            SetCameraConfig("SuperFlySprint");
            break;
        case MoveState::Aim:
        case MoveState::FlyAim:
            // The configuration follows the kind of attack at the moment aiming begins. If neither
            // kind is active, the camera keeps the one it had.
            if (attackState_.RangedAttackState != CharacterController::RangedAttackState::None)
                SetCameraConfig("Aim");
            else if (attackState_.MeleeAttackState != CharacterController::MeleeAttackState::None)
                SetCameraConfig("MeleeAim");
            break;
    }
}

}  // namespace DunorGame::Character
