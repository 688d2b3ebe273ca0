#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/targeting/CastResult.h"
#include "game/characters/targeting/TargetType.h"
#include "game/weapons/WeaponNameList.h"

namespace engine {
class Camera;
class Image;
class Transform;
}  // namespace engine

namespace DunorGame::Character {

class HitEntity;

// The scene's aiming service. Every shot ray goes through it: from the camera through the crosshair
// for the player, from a shooter's gun or from any point for everyone else. It also keeps the
// crosshair on the HUD, gliding it to the living target under it (searched a few times a second) and
// turning it red there.
class TargetManager : public engine::Behaviour {
  public:
    static constexpr float VehiclePierceRange = 4;
    static constexpr float CameraShotScatterReduction = 10;
    static constexpr int StandartRayLength = 3000;

    engine::LayerMask AimingLayerMask;
    engine::LayerMask ShootingLayerMask;
    // Read by nothing here; kept for the weapons' scene data.
    Shop::WeaponNameList weaponsWithoutAim = Shop::WeaponNameList::None;
    // Set by the animation controller during melee.
    bool HideCrosshair = false;
    engine::Ref<engine::Image> CrosshairImage;
    engine::Color CrosshairColor = engine::Color::White();
    // The crosshair's home on screen; every camera ray passes through it.
    engine::Ref<engine::Transform> CrosshairStart;
    float autoAimPositioningSpeed = 1;
    float aimingUpdateRate = 0.5f;  // seconds
    bool UseAutoAim = true;
    // Set by the player each step.
    bool MoveCrosshair = true;
    bool ColorCrosshair = true;
    // The collider of the living damageable entity under the crosshair.
    engine::Ref<engine::Transform> AutoAimTarget;
    // The camera manager's camera unless set.
    engine::Ref<engine::Camera> Camera;
    // From a shooter's position to its gun, on world axes.
    engine::Vector3 HumanoidWeaponHoldPosition{0, 1, 0};

    // The scene's manager, or null.
    static TargetManager* Instance();
    // Number of the "Character" layer, resolved when a manager is created.
    static int chatacterLayerNumber;

    // The shot of the player: the camera ray through the crosshair, turned by a tenth of the scatter.
    // dirVector receives the shot's direction.
    CastResult& ShootFromCamera(HitEntity* owner, const engine::Vector3& scatterVector,
                                engine::Vector3& dirVector);
    CastResult& ShootFromCamera(HitEntity* owner, const engine::Vector3& scatterVector);
    // From the shooter's gun (its position plus HumanoidWeaponHoldPosition).
    CastResult& ShootAt(HitEntity* owner, const engine::Vector3& direction);
    CastResult& ShootFromAt(HitEntity* owner, const engine::Vector3& fromPos,
                            const engine::Vector3& direction);
    // The camera ray through the crosshair's home; a zero ray without a camera or a home.
    engine::Ray GetCameraScreenPointToRay() const;
    // The smoothed crosshair position on screen, where the rope aims.
    const engine::Vector3& RopeAimPosition() const { return ropeAimPosition; }
    const engine::Vector3& CrosshairImagePosition() const { return crosshairImagePosition; }
    const CastResult& LastCastResult() const { return castResult; }

    // The repeating auto-aim search.
    void SearchAutoAimTarget();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    CastResult& CastWithRay(HitEntity* owner, const engine::Ray& ray);
    // CrosshairStart in screen pixels.
    engine::Vector3 CrosshairStartScreenPosition() const;
    float CastLength() const;

    CastResult castResult;
    engine::Vector3 crosshairImagePosition;
    engine::Vector3 ropeAimPosition;
};

}  // namespace DunorGame::Character
