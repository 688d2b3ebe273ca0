#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"
#include "tests/support/BootedGame.h"

namespace motion_test {

using DunorGame::Character::Player;
using DunorGame::Character::CharacterController::AnimationController;
using DunorGame::Character::CharacterController::AnimState;
using engine::Quaternion;
using engine::Vector3;

// The committed player template on a floor, booted as the game boots (every module, headless), stepped
// at the physics rate so that each frame is one physics step.
class MotionTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        runtime_ = testing_support::BootHeadlessGame();
        Box("Floor", {0, -0.5f, 0}, {400, 1, 400});
    }
    void TearDown() override { runtime_.reset(); }

    engine::GameObject* Box(const char* name, const Vector3& at, const Vector3& size,
                            const Quaternion& rotation = Quaternion::Identity()) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(engine::Layers::NameToLayer("Terrain"));
        go->GetTransform()->SetPositionAndRotation(at, rotation);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // The player's object from its template; `driven` false switches the player's own step off, so that
    // a test hands the controller its input records itself.
    Player* Spawn(const Vector3& at, bool driven = true) {
        engine::GameObject* prefab = engine::ContentLoader::LoadTemplate("templates/characters/Player.json");
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* go = engine::Instantiate(prefab, at, Quaternion::Identity());
        player = go->GetComponent<Player>();
        controller = go->GetComponent<AnimationController>();
        body = go->GetComponent<engine::Rigidbody>();
        capsule = go->GetComponent<engine::CapsuleCollider>();
        animator = go->GetComponent<engine::Animator>();
        if (!driven) player->SetEnabled(false);
        Tick();
        return player;
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_->Tick(kStep);
    }
    // One physics step with the controller's input record given by the test.
    void Move(const AnimationController::Input& in, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            Tick();
            controller->Move(in);
        }
    }
    // Steps until `done` holds, at most `limit` steps; the count of steps taken.
    template <class F>
    int Until(const AnimationController::Input& in, F done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Move(in);
        }
        return limit;
    }
    Vector3 Position() const { return player->GetTransform()->Position(); }

    std::unique_ptr<engine::Runtime> runtime_;
    Player* player = nullptr;
    AnimationController* controller = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace motion_test
