/*
 * Gives camera tests a small scene with a manager, a collision object, a main camera and a player,
 * plus a camera mode whose pose and kind the test picks. Each test gets its own empty asset root,
 * so configuration exists only if the test writes it. The usual order is BuildRoot, then Mode for
 * each mode wanted, then StartManager, which switches the manager on with everything in place.
 * PoseMode counts its updates and logs the other calls as one string, so tests can compare their
 * order.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "tests/support/RuntimeFixture.h"

namespace camera_test {

using namespace DunorGame::CameraSystem;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using CameraKind = DunorGame::CameraSystem::Type;

// A mode that places the camera at a pose of the test's choosing, with a kind of its choosing.
class PoseMode : public CameraMode {
  public:
    CameraKind kind = CameraKind::ThirdPerson;
    Vector3 position;
    Quaternion rotation;
    float fov = 60;
    int postUpdates = 0;
    int gameUpdates = 0;
    int fixedSteps = 0;
    // Calls in the order they came, each ended by a semicolon, such as "Init;Target;". Updates are
    // only counted, as they would flood the string.
    std::string calls;

    CameraKind Type() const override { return kind; }
    void Init() override {
        CameraMode::Init();
        // Looks on the mode's own object, so a Config has to be there before Init runs.
        config = GetComponent<Config>();
        calls += "Init;";
    }
    void SetCameraTarget(engine::Transform* target) override {
        CameraMode::SetCameraTarget(target);
        calls += "Target;";
    }
    void OnActivate() override {
        // Notes whether the object was already active at the time of the call, so a test can check
        // which of the two comes first.
        calls += std::string("Activate(") + (GetGameObject()->ActiveSelf() ? "on" : "off") + ");";
    }
    void OnDeactivate() override { calls += "Deactivate;"; }
    void Reset() override { calls += "Reset;"; }
    void GameUpdate() override {
        CameraMode::GameUpdate();
        ++gameUpdates;
    }
    void FixedStepUpdate() override { ++fixedSteps; }
    void PostUpdate() override {
        ++postUpdates;
        // Writes the chosen pose straight to the camera on every call, so a test can change
        // position, rotation or fov between ticks.
        engine::Camera* cam = KandroCamera.Get();
        cam->GetTransform()->SetPosition(position);
        cam->GetTransform()->SetRotation(rotation);
        cam->fieldOfView = fov;
    }
};

// A fresh runtime with physics, the camera types and an asset root of its own (no configuration files
// unless a test writes them).
class CameraTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::PhysicsModule::Install(Rt());
        // Layer collisions and the trigger setting are global and outlive a runtime, so they are
        // set here rather than inherited from an earlier test.
        engine::Layers::ResetCollisions();
        engine::Physics::queriesHitTriggers = true;
        RegisterCameraTypes();
        oldRoot_ = engine::Assets::Root();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("dunor_camera_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same name may have left behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        engine::Assets::SetRoot(root_.string());
    }
    void TearDown() override {
        // The runtime goes first, while its asset root still exists. Then the old root is put back
        // and the folder deleted.
        RuntimeTest::TearDown();
        engine::Assets::SetRoot(oldRoot_);
        std::filesystem::remove_all(root_);
    }

    // A text file under the asset root.
    void WriteAsset(const std::string& relative, const std::string& text) {
        const std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk when the
        // function returns.
        std::ofstream(p) << text;
    }

    // "GameCamera" holding the manager (inactive until StartManager, so that the test can add modes as
    // its siblings first) and the collision object; a main camera and a player target.
    GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    CameraCollision* collision = nullptr;
    CameraManager* manager = nullptr;
    GameObject* target = nullptr;

    // Must run before Child, Mode or StartManager, which use the root and manager it creates.
    void BuildRoot() {
        root = GameObject::Create("GameCamera");
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camera = camObject->AddComponent<engine::Camera>();
        target = GameObject::Create("Player");
        GameObject* managerObject = Child("CameraManager");
        // Switched off before the component is added, so the manager does not wake until its
        // camera, target and modes are set.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<CameraManager>();
        manager->KandroCamera = camera;
        manager->CameraTarget = target->GetTransform();
        GameObject* coll = Child("Collision");
        // Added ahead of CameraCollision, so the configuration is already on the object when that
        // component arrives.
        coll->AddComponent<CollisionConfig>();
        collision = coll->AddComponent<CameraCollision>();
    }
    GameObject* Child(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        // With false the child keeps its local pose instead of its world pose.
        go->GetTransform()->SetParent(root->GetTransform(), false);
        return go;
    }
    PoseMode* Mode(const std::string& name, CameraKind kind, Vector3 position = {}) {
        GameObject* go = Child(name);
        // The configuration goes on first because PoseMode's Init looks for it on the same object.
        go->AddComponent<EmptyConfig>();
        auto* mode = go->AddComponent<PoseMode>();
        mode->kind = kind;
        mode->position = position;
        return mode;
    }
    void StartManager(CameraMode* startMode) {
        // Set before activation, so the manager finds its start mode when it wakes.
        manager->ActivateModeOnStart = startMode;
        manager->GetGameObject()->SetActive(true);
    }
    // The size goes to the collider while the transform's scale is left alone. As queries hit
    // triggers in this fixture, a trigger wall is found by them too.
    static engine::GameObject* Wall(const std::string& name, const Vector3& pos, const Vector3& size,
                                    bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }

    std::filesystem::path root_;
    std::string oldRoot_;
};

}  // namespace camera_test
