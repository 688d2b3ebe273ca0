/*
 * Builds shot rays, casts them, and steers the crosshair image. The shooting methods differ only
 * in how they form the ray: they all end in CastWithRay, which fills the shared castResult and
 * returns a reference to it, so a later cast changes what an earlier caller still holds.
 * Separately, a repeating search stores a transform in AutoAimTarget, Update turns that into a
 * goal on screen, and the next Update glides the image towards it. Awake has to run before the
 * first shot at a vehicle, because it resolves the layer used to find the people inside.
 */
#include "game/characters/targeting/TargetManager.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/vehicles/status/VehicleStatus.h"

namespace DunorGame::Character {

using engine::Vector3;

// A negative number means unresolved. CastWithRay tests for it before shifting by it, since a
// shift by a negative count is undefined.
int TargetManager::chatacterLayerNumber = -1;

namespace {

// The reference lives inside the function so that it is built on first use, whatever the order in
// which static objects are initialised.
engine::Ref<TargetManager>& TheInstance() {
    static engine::Ref<TargetManager> instance;
    return instance;
}

// The on-foot camera turns towards what the crosshair glides to.
CameraSystem::AutoAimState AutoAimOfTheScene() {
    // Looked up afresh on each call, so the camera's hook outlives any one manager: with none
    // alive it returns a default state.
    const TargetManager* m = TargetManager::Instance();
    if (!m) return {};
    return {m->UseAutoAim, m->AutoAimTarget.Get()};
}

}  // namespace

TargetManager* TargetManager::Instance() {
    return TheInstance().Get();
}

void TargetManager::Awake() {
    // The manager that wakes last becomes the instance.
    TheInstance() = this;
    chatacterLayerNumber = engine::Layers::NameToLayer("Character");
    CameraSystem::ThirdPersonCameraMode::AutoAimSource = AutoAimOfTheScene;
}

void TargetManager::OnDestroy() {
    // If another manager has already taken the place, it must stay, so only the current holder
    // clears the reference.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void TargetManager::Start() {
    castResult = CastResult();
    if (!Camera) Camera = CameraSystem::CameraManager::Instance()->KandroCamera.Get();
    if (!CrosshairImage) engine::Log::Warning("Crosshair Image is not set!", this);
    if (CrosshairImage && CrosshairStart) {
        // Both positions begin at the crosshair's home; otherwise the first frames would glide in
        // from the screen's origin.
        crosshairImagePosition = CrosshairStartScreenPosition();
        ropeAimPosition = crosshairImagePosition;
        // The repeating call first fires after aimingUpdateRate (half a second by default), so one
        // search is made right away.
        SearchAutoAimTarget();
        // The method is found by this text, which must match the name given in Register.
        InvokeRepeating("SearchAutoAimTarget", aimingUpdateRate, aimingUpdateRate);
    } else {
        // No search is scheduled on this path. Clearing the flag also tells the on-foot camera,
        // through AutoAimOfTheScene, not to use auto-aim.
        UseAutoAim = false;
    }
}

Vector3 TargetManager::CrosshairStartScreenPosition() const {
    const engine::Transform* home = CrosshairStart.Get();
    if (!home) return {};
    const Vector3 world = home->Position();
    // Overlay canvases place their elements in screen pixels; camera canvases need the projection.
    if (const engine::Canvas* canvas = home->GetGameObject()->GetComponentInParent<engine::Canvas>()) {
        const engine::Vector2 s = canvas->RootCanvas()->WorldToScreen(world);
        return {s.x, s.y, 0};
    }
    return {world.x, world.y, 0};
}

float TargetManager::CastLength() const {
    // Shooters in a scene without a camera still reach as far as a miss reports.
    const engine::Camera* cam = Camera.Get();
    // The far plane limits shots too. With a far plane of 1000, a target 1500 away is missed, yet
    // RayLength still reads 3000.
    return cam ? cam->farClipPlane : static_cast<float>(StandartRayLength);
}

engine::Ray TargetManager::GetCameraScreenPointToRay() const {
    const engine::Camera* cam = Camera.Get();
    if (!cam || !CrosshairStart) return engine::Ray();
    return cam->ScreenPointToRay(CrosshairStartScreenPosition());
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vector3& scatterVector,
                                           Vector3& dirVector) {
    if (!Camera || !CrosshairStart) {
        // No camera ray: the scatter alone would shoot from the world's origin.
        dirVector = Vector3::Zero();
        return CastWithRay(owner, engine::Ray());
    }
    // The ray passes through the crosshair's home, not through the gliding image, so auto-aim does
    // not bend this shot.
    const engine::Ray r = GetCameraScreenPointToRay();
    // With a view direction of (0, 0, 1) and a scatter of (1, 0, 0), the sum is (0.1, 0, 1), which
    // turns the shot by about 5.7 degrees.
    const Vector3 d = (r.direction + scatterVector / CameraShotScatterReduction).Normalized();
    dirVector = d;
    engine::Ray shot;
    shot.origin = r.origin;
    shot.direction = d;
    return CastWithRay(owner, shot);
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vector3& scatterVector) {
    Vector3 dropped;
    return ShootFromCamera(owner, scatterVector, dropped);
}

CastResult& TargetManager::ShootAt(HitEntity* owner, const Vector3& direction) {
    // Without an owner the offset itself is the starting point, (0, 1, 0) by default.
    const Vector3 from =
        owner ? owner->GetTransform()->Position() + HumanoidWeaponHoldPosition : HumanoidWeaponHoldPosition;
    return ShootFromAt(owner, from, direction);
}

CastResult& TargetManager::ShootFromAt(HitEntity* owner, const Vector3& fromPos, const Vector3& direction) {
    engine::Ray ray;
    ray.origin = fromPos;
    ray.direction = direction.Normalized();
    return CastWithRay(owner, ray);
}

// The type climbs from None to Default to Enemy, and each early return leaves it at the last step
// proved. Scenery, the shooter itself, the dead and friends all end as Default; HitEntity tells
// them apart, being set for the dead and for friends.
CastResult& TargetManager::CastWithRay(HitEntity* owner, const engine::Ray& ray) {
    CastResult& r = castResult;
    // Cleared before anything can return, so a miss never shows the object or entity of the
    // previous cast.
    r.TargetObject.Reset();
    r.HitEntity.Reset();
    r.TargetType = TargetType::None;
    r.HitVector = ray.direction.Normalized();
    r.RayLength = static_cast<float>(StandartRayLength);
    // A zero direction (no camera, or scatter cancelling the ray) aims nowhere.
    if (r.HitVector == Vector3::Zero()) return r;

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, r.HitVector, hit, CastLength(), ShootingLayerMask)) return r;

    r.TargetObject = hit.collider->GetGameObject();
    r.TargetType = TargetType::Default;
    r.HitPosition = hit.point;
    r.RayLength = Vector3::Distance(ray.origin, hit.point);

    HitEntity* e = hit.collider->GetGameObject()->GetComponent<HitEntity>();
    // A body part is judged by its character; the shot still lands on the part, which passes it on.
    HitEntity* hurt = e ? e->HitOwner() : nullptr;
    // The first test catches the shooter's own collider, the second its body parts. With no owner
    // and no entity hit, both pointers are null and the first test returns as well, leaving
    // HitEntity empty.
    if (e == owner || (hurt && hurt == owner)) return r;
    r.HitEntity = e;
    if (!e || hurt->Dead) return r;
    // An anonymous shooter (none given) counts as no faction: neutral to everyone.
    const Faction shooterFaction = owner ? owner->Faction : Faction::NoneFaction;
    // Only a friendly relation stops here; a neutral one goes on and is reported as Enemy.
    if (FactionsManager::Instance().GetRelations(shooterFaction, hurt->Faction) == Relations::Friendly)
        return r;
    r.TargetType = TargetType::Enemy;

    // The entity struck must itself be a vehicle status; its HitOwner is not considered here.
    if (dynamic_cast<Vehicle::VehicleStatus*>(e) && chatacterLayerNumber >= 0) {
        // The person seated just behind the body takes the bullet.
        engine::RaycastHit inside;
        // The second ray starts where the first one ended and sees only the character layer; layer
        // 8, for instance, gives the mask 256. If it finds nobody, the vehicle remains the entity
        // hit.
        if (engine::Physics::Raycast(hit.point, r.HitVector, inside, VehiclePierceRange,
                                     engine::LayerMask(1u << chatacterLayerNumber))) {
            if (HitEntity* person = inside.collider->GetGameObject()->GetComponent<HitEntity>()) {
                // Only the position and the entity move to the person. For a body hit at 20 and a
                // driver 1 behind it, RayLength stays 20 and TargetObject stays the vehicle's.
                r.HitPosition = inside.point;
                r.HitEntity = person;
            }
        }
    }
    return r;
}

void TargetManager::SearchAutoAimTarget() {
    // Dropped first, so each early return below means no target. Between two searches the last
    // result stands, even if that entity dies meanwhile.
    AutoAimTarget.Reset();
    if (!Enabled()) return;
    const engine::Camera* cam = Camera.Get();
    if (!cam || !CrosshairStart) return;
    const engine::Ray ray = cam->ScreenPointToRay(CrosshairStartScreenPosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, AimingLayerMask)) return;
    const HitEntity* e = hit.transform->GetGameObject()->GetComponent<HitEntity>();
    // Factions are not consulted, so a living friend is a target too. The collider's transform is
    // kept, which makes the crosshair follow the part that was struck.
    if (e && !e->Dead) AutoAimTarget = hit.collider->GetTransform();
}

void TargetManager::Update() {
    engine::Image* image = CrosshairImage.Get();
    // The share of the remaining distance covered this frame. At speed 1 and 60 frames a second it
    // is about 0.017; the clamp keeps a long frame from overshooting the goal.
    const float t = engine::Mathf::Clamp01(autoAimPositioningSpeed * engine::Time::DeltaTime());
    // The goal is the one set by the previous Update, as it is recomputed further down. This runs
    // even without an image or with the crosshair hidden, so the rope's aim keeps settling on the
    // last goal.
    ropeAimPosition = Vector3::Lerp(ropeAimPosition, crosshairImagePosition, t);
    if (UseAutoAim && image) image->GetTransform()->SetPosition(ropeAimPosition);

    if (!image) return;
    if (HideCrosshair) {
        image->SetEnabled(false);
        return;
    }
    image->SetEnabled(true);

    const engine::Transform* target = AutoAimTarget.Get();
    const engine::Camera* cam = Camera.Get();
    if (target && cam) {
        crosshairImagePosition =
            MoveCrosshair ? cam->WorldToScreenPoint(target->Position()) : CrosshairStartScreenPosition();
        // The search runs whether or not UseAutoAim is set, so a target alone is not enough for
        // red. With MoveCrosshair off, the image stays at home but may still change colour.
        image->color = ColorCrosshair && UseAutoAim ? engine::Color::Red() : CrosshairColor;
    } else {
        crosshairImagePosition = CrosshairStartScreenPosition();
        image->color = CrosshairColor;
    }
}

void TargetManager::Register(engine::TypeRegistry& r) {
    r.Enum<TargetType>("DunorGame.Character.TargetType", {{"Enemy", TargetType::Enemy},
                                                          {"Default", TargetType::Default},
                                                          {"UseObject", TargetType::UseObject},
                                                          {"None", TargetType::None}});
    // SearchAutoAimTarget is listed as a method because Start schedules it by name. The cast
    // result and the two screen positions are run-time state and stay out.
    r.Type<TargetManager>("DunorGame.Character.TargetManager")
        .Base<engine::Behaviour>()
        .Field("AimingLayerMask", &TargetManager::AimingLayerMask)
        .Field("ShootingLayerMask", &TargetManager::ShootingLayerMask)
        .Field("weaponsWithoutAim", &TargetManager::weaponsWithoutAim)
        .Field("HideCrosshair", &TargetManager::HideCrosshair)
        .Field("CrosshairImage", &TargetManager::CrosshairImage)
        .Field("CrosshairColor", &TargetManager::CrosshairColor)
        .Field("CrosshairStart", &TargetManager::CrosshairStart)
        .Field("autoAimPositioningSpeed", &TargetManager::autoAimPositioningSpeed)
        .Field("aimingUpdateRate", &TargetManager::aimingUpdateRate)
        .Field("UseAutoAim", &TargetManager::UseAutoAim)
        .Field("MoveCrosshair", &TargetManager::MoveCrosshair)
        .Field("ColorCrosshair", &TargetManager::ColorCrosshair)
        .Field("AutoAimTarget", &TargetManager::AutoAimTarget)
        .Field("Camera", &TargetManager::Camera)
        .Field("HumanoidWeaponHoldPosition", &TargetManager::HumanoidWeaponHoldPosition)
        .Method("SearchAutoAimTarget", &TargetManager::SearchAutoAimTarget)
        .ExecutionOrder(-70);
}

}  // namespace DunorGame::Character
