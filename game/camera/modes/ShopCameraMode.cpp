/*
 * Glides the camera towards a helper object that PrepareViewpoint puts beside the target on Init
 * and on a change of target, while GameUpdate closes a fraction of the remaining gap per frame.
 */
#include "game/camera/modes/ShopCameraMode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace DunorGame::CameraSystem {

void ShopCameraMode::Init() {
    CameraMode::Init();
    PrepareViewpoint();
}

void ShopCameraMode::SetCameraTarget(engine::Transform* target) {
    CameraMode::SetCameraTarget(target);
    PrepareViewpoint();
}

// Without a target the helper stays where it was. It is a sibling of the target, so it moves along
// with their parent but does not notice when the target itself moves later; that takes another
// call.
void ShopCameraMode::PrepareViewpoint() {
    engine::Transform* target = Target.Get();
    if (!target) return;
    if (!positionFinder)
        positionFinder = engine::GameObject::Create("Position Finder", GetGameObject()->GetScene());
    engine::Transform* finder = positionFinder->GetTransform();
    finder->SetParent(target->Parent(), false);
    finder->SetLocalRotation(target->LocalRotation());
    const engine::Vector3 local = target->LocalPosition();
    finder->SetLocalPosition({-2, local.y, local.z});
    finder->LookAt(target);
}

void ShopCameraMode::GameUpdate() {
    engine::GameObject* finder = positionFinder.Get();
    engine::Camera* camera = KandroCamera.Get();
    if (!finder || !camera) return;
    engine::Transform* t = camera->GetTransform();
    const engine::Transform* goal = finder->GetTransform();
    // At the default 0.01 about half of the way is left after 69 frames (0.99 to the 69th power is
    // 0.50).
    t->SetPosition(
        engine::Vector3::Lerp(t->Position(), goal->Position(), std::clamp(CameraSpeed, 0.0f, 1.0f)));
    t->SetRotation(engine::Quaternion::Slerp(t->Rotation(), goal->Rotation(), CameraSpeed));
}

void ShopCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<ShopCameraMode>("DunorGame.CameraSystem.ShopCameraMode")
        .Base<CameraMode>()
        .Field("CameraSpeed", &ShopCameraMode::CameraSpeed);
}

}  // namespace DunorGame::CameraSystem
