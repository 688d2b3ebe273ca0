/*
 * Moves its own transform straight from input, with no navigation or animation in between. The
 * camera mode picks the behaviour at each physics step: direct steering in third person, or
 * gliding to a clicked point in the RTS and RPG modes. Update runs beside this only to catch
 * clicks, and both paths share targetPos.
 */
#include "game/demo/control/DummyPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/utils/Math.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::Demo {

using CameraSystem::CameraManager;
using engine::Vector2;
using engine::Vector3;
using InputSystem::InputPreset;
using InputSystem::InputType;

namespace {
// Distance covered by one physics step at full tilt, not per second; sprinting makes it 0.15.
constexpr float kStep = 0.1f;
constexpr float kSprintFactor = 1.5f;
// Compared with the squared move, so sprinting needs a tilt above about 0.71.
constexpr float kSprintMove = 0.5f;
constexpr float kArrived = 1.0f;
}  // namespace

void DummyPlayer::Start() {
    CameraManager* manager = CameraManager::Instance();
    if (engine::Camera* camera = manager->KandroCamera.Get()) cam = camera->GetTransform();
    inputManager = InputSystem::InputManager::Instance();
    // Targeting its own position keeps the player in place until the first click.
    targetPos = GetTransform()->Position();
}

void DummyPlayer::Update() {
    // A click stays in the slots for one frame, and a fast frame may have no physics step to see it.
    InputSystem::InputManager* input = inputManager.Get();
    if (!input || !input->IsValid || !CameraManager::HasInstance()) return;
    const CameraSystem::CameraMode* mode = CameraManager::Instance()->GetCameraMode();
    // Clicks made in other modes are ignored, so they cannot set off a walk once the mode changes.
    if (!mode || (mode->Type() != CameraSystem::Type::RTS && mode->Type() != CameraSystem::Type::RPG)) return;
    if (const auto& waypoint = input->GetInput(InputType::WaypointPos); waypoint.Valid)
        targetPos = waypoint.As<Vector3>(targetPos);
}

void DummyPlayer::FixedUpdate() {
    InputSystem::InputManager* input = inputManager.Get();
    if (!input || !input->IsValid || !CameraManager::HasInstance()) return;
    const CameraSystem::CameraMode* mode = CameraManager::Instance()->GetCameraMode();
    if (!mode) return;
    // The input preset follows the camera mode. Modes not named here leave both preset and
    // position as they are.
    switch (mode->Type()) {
        case CameraSystem::Type::ThirdPerson:
            input->SetInputPreset(InputPreset::ThirdPerson);
            ThirdPersonStep();
            break;
        case CameraSystem::Type::RTS:
            input->SetInputPreset(InputPreset::RTS);
            WaypointStep();
            break;
        case CameraSystem::Type::RPG:
            input->SetInputPreset(InputPreset::RPG);
            WaypointStep();
            break;
        default:
            break;
    }
}

// Relies on FixedUpdate having checked the input manager.
void DummyPlayer::ThirdPersonStep() {
    InputSystem::InputManager* input = inputManager.Get();
    const engine::Transform* c = cam.Get();
    if (!c) return;
    const Vector2 m = input->GetInput<Vector2>(InputType::Move, {});
    const Vector3 forward = CameraSystem::Math::VectorXZ(c->Forward()).Normalized();
    const Vector3 right = CameraSystem::Math::VectorXZ(c->Right()).Normalized();
    Vector3 move = forward * m.y + right * m.x;
    // Only longer moves are cut: a diagonal (1, 1) drops from 1.41 to 1, while a gentle tilt stays
    // slow.
    if (move.SqrMagnitude() > 1) move = move.Normalized();
    if (input->GetInput<bool>(InputType::Walk, false)) move *= 0.5f;
    // Tested after the halving for Walk, which leaves at most 0.25 squared, so walking rules out
    // sprinting.
    const bool sprint = input->GetInput<bool>(InputType::Sprint, false) && move.SqrMagnitude() > kSprintMove;
    const bool aim = input->GetInput<bool>(InputType::Aim, false);
    if (CameraManager::HasInstance())
        if (CameraSystem::CameraMode* mode = CameraManager::Instance()->GetCameraMode())
            mode->SetCameraConfigMode(sprint ? "Sprint" : aim ? "Aim" : "Default");
    engine::Transform* t = GetTransform();
    t->SetPosition(t->Position() + move * kStep * (sprint ? kSprintFactor : 1.0f));
    // Aiming faces where the camera looks, so the player can sidestep. Otherwise it faces its
    // movement, and the check below keeps the last facing when it stands still.
    const Vector3 face = aim ? forward : move;
    if (face.SqrMagnitude() > 1e-6f) t->SetForward(face.Normalized());
}

void DummyPlayer::WaypointStep() {
    InputSystem::InputManager* input = inputManager.Get();
    if (const auto& waypoint = input->GetInput(InputType::WaypointPos); waypoint.Valid)
        targetPos = waypoint.As<Vector3>(targetPos);
    engine::Transform* t = GetTransform();
    const Vector3 to = targetPos - t->Position();
    if (to.Magnitude() > kArrived) {
        const Vector3 flat = CameraSystem::Math::VectorXZ(to);
        if (flat.SqrMagnitude() > 1e-6f) t->SetForward(flat.Normalized());
        // The step is a share of the remaining way, so the player slows as it nears: 10 away with
        // a delta of 0.02 moves 0.2, 5 away only 0.1. The height difference is closed too, though
        // the facing stays level.
        t->SetPosition(t->Position() + to * engine::Time::DeltaTime());
    }
    // Done even when no step was taken, so the body stays where the transform is.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetPosition(t->Position());
}

void DummyPlayer::Register(engine::TypeRegistry& r) {
    r.Type<DummyPlayer>("DunorGame.Demo.DummyPlayer").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Demo
