/*
 * Holds what the concrete camera modes share: binding the camera, input, target and collision,
 * applying the configuration each frame, switching projection and drawing debug aids. The state
 * that ties these together is cameraTarget, the point the camera looks at: Init takes it from the
 * target, modes move it afterwards, and the zoom, projection and dummy code measure the camera's
 * distance to it. Init has to run before the rest, since it fills the references; code that finds
 * one of them empty skips its work or falls back to a default.
 */
#include "game/camera/manager/CameraMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/data/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Gui.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/Config.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/utils/Profiler.h"

namespace DunorGame::CameraSystem {

using engine::Vector3;

namespace {
constexpr float kCrouchHeadHeight = 1.2f;
// The collision configuration's default head height, for a mode that runs without view collision.
constexpr float kDefaultHeadOffset = 1.6f;
}  // namespace

// A Target assigned beforehand wins over the manager's. With no target at all, cameraTarget and
// targetDistance keep their earlier values. The config reference is left unbound here, so a
// concrete mode sets it after this call.
void CameraMode::Init() {
    CameraManager* manager = CameraManager::Instance();
    KandroCamera = manager->KandroCamera;
    InputManager = InputSystem::InputManager::Instance();
    if (!Target) Target = manager->CameraTarget;
    if (engine::Transform* target = Target.Get()) {
        cameraTarget = target->Position();
        if (engine::Camera* camera = KandroCamera.Get())
            targetDistance = Vector3::Distance(camera->GetTransform()->Position(), cameraTarget);
    }
    collision = CameraCollision::Instance();
}

void CameraMode::SetCameraConfigMode(const std::string& modeName) {
    if (Config* c = config.Get()) c->SetCameraMode(modeName);
}

void CameraMode::GameUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) EnableOrthoCamera(!IsOrthoCamera());
    UpdateTargetDummy();
    if (Config* c = config.Get()) {
        c->EnableLiveGUI(EnableLiveGUI);
        c->Update();
        // A configuration that holds this flag has the last word each frame, so it undoes an O key
        // toggle that disagrees with it.
        if (c->IsBool("Orthographic")) EnableOrthoCamera(c->GetBool("Orthographic"));
    }
}

void CameraMode::EnableCollision(bool status) {
    if (CameraCollision* c = collision.Get()) c->Enabled = status;
}

void CameraMode::EnableOrthoCamera(bool status) {
    engine::Camera* camera = KandroCamera.Get();
    // GameUpdate may call this each frame, so an unchanged state must return here; otherwise the
    // size would be recomputed or the camera moved again.
    if (!camera || camera->orthographic == status) return;
    engine::Transform* t = camera->GetTransform();
    if (status) {
        camera->orthographic = true;
        // Half the distance is stored so that the way back can restore it: from 10 units away the
        // size becomes 5, and leaving orthographic view puts the camera 2 * 5 = 10 units behind
        // cameraTarget. A size changed in between carries over as a new distance.
        camera->orthographicSize = Vector3::Distance(t->Position(), cameraTarget) / 2;
    } else {
        camera->orthographic = false;
        t->SetPosition(cameraTarget - t->Forward() * 2 * camera->orthographicSize);
    }
}

bool CameraMode::IsOrthoCamera() const {
    const engine::Camera* camera = KandroCamera.Get();
    return camera && camera->orthographic;
}

Vector3 CameraMode::GetTargetHeadPos() const {
    // The live target position is preferred because modes may shift cameraTarget by an offset.
    const Vector3 base = Target ? Target->Position() : cameraTarget;
    float height = kDefaultHeadOffset;
    InputSystem::InputManager* input = InputManager.Get();
    if (input && input->GetInput<bool>(InputSystem::InputType::Crouch, false))
        height = kCrouchHeadHeight;
    else if (const CameraCollision* c = collision.Get())
        height = c->GetHeadOffset();
    return base + Vector3::Up() * height;
}

float CameraMode::GetZoomFactor() const {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return 0;
    const float d = camera->orthographic
                        ? camera->orthographicSize
                        : Vector3::Distance(camera->GetTransform()->Position(), cameraTarget);
    // Grows more slowly than the distance: 10 gives 10 / (2.303 + 1), about 3.03. Both branches
    // give 1 at d = 1, so there is no jump, and the guard keeps small distances away from the
    // point where log(d) + 1 reaches zero.
    return d > 1 ? d / (std::log(d) + 1) : d;
}

void CameraMode::CreateTargetDummy() {
    engine::GameObject* dummy = engine::Primitives::Create(engine::PrimitiveType::Sphere, "TargetDummy");
    dummy->GetTransform()->SetParent(GetTransform(), false);
    if (auto* renderer = dummy->GetComponent<engine::MeshRenderer>())
        renderer->SetSharedMaterial(engine::Material::Create("Diffuse", engine::Color{1, 0, 1, 1}));
    dummy->GetTransform()->SetPosition(cameraTarget);
    dummy->SetActive(ShowTargetDummy);
    targetDummy = dummy;
}

void CameraMode::UpdateTargetDummy() {
    engine::GameObject* dummy = targetDummy.Get();
    if (!dummy) return;
    dummy->SetActive(ShowTargetDummy);
    if (const engine::Camera* camera = KandroCamera.Get()) {
        const float distance = Vector3::Distance(camera->GetTransform()->Position(), cameraTarget);
        // Growing with distance offsets the perspective shrinking of the sphere: at 35 units the
        // scale is 0.5, and from 70 units on it stays at 1.
        const float scale = std::min(distance, 70.0f) / 70.0f;
        dummy->GetTransform()->SetLocalScale({scale, scale, scale});
    }
    dummy->GetTransform()->SetPosition(cameraTarget);
}

void CameraMode::DebugDraw() const {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    const engine::Transform* t = camera->GetTransform();
    engine::DebugDraw::Line(t->Position(), cameraTarget, engine::Color::Red());
    engine::DebugDraw::Ray(cameraTarget, t->Up(), engine::Color::Green());
    engine::DebugDraw::Ray(cameraTarget, t->Right(), engine::Color{1, 0.92f, 0.016f, 1});
}

void CameraMode::OnGUI() {
    const std::vector<std::string> lines = Profiler::GetResults();
    // The labels form a column that starts 300 from the right edge, with rows 20 apart: the third
    // one sits at y = 10 + 2 * 20 = 50.
    const float x = static_cast<float>(engine::Screen::Width()) - 300;
    for (size_t i = 0; i < lines.size(); ++i)
        engine::GUI::Label(engine::Rect{x, 10 + 20.0f * static_cast<float>(i), 500, 30},
                           engine::GUIContent(lines[i]));
}

void CameraMode::Register(engine::TypeRegistry& r) {
    r.Type<CameraMode>("DunorGame.CameraSystem.CameraMode")
        .Base<engine::Behaviour>()
        .Field("Target", &CameraMode::Target)
        .Field("ShowTargetDummy", &CameraMode::ShowTargetDummy)
        .Field("EnableLiveGUI", &CameraMode::EnableLiveGUI)
        .Field("DefaultConfiguration", &CameraMode::DefaultConfiguration)
        .Field("disableInput", &CameraMode::disableInput);
}

}  // namespace DunorGame::CameraSystem
