#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/world/SectorManager.h"
#include "game/missions/quests/QwestManager.h"
#include "tests/game/fakes/PickUpManagerFake.h"
#include "tests/game/fakes/QuestSinkFake.h"
#include "tests/support/BootedGame.h"

namespace npc_boot_test {

// The committed NPC templates need the game booted as it boots (every type, the project's layers, every
// module, headless) and the scene's managers they look up. Each test builds its scene from these steps,
// in the order it needs, and steps it at the physics rate.
class BootedNpcTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.02;

    void TearDown() override {
        runtime_.reset();
        engine::Assets::ClearCache();
    }

    void Boot() { runtime_ = testing_support::BootHeadlessGame(); }
    // A square of terrain `size` metres across with its top at y = 0.
    void Floor(float size) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::Layers::NameToLayer("Terrain"));
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
    }
    // The pools, the quest events (recorded in `sink`), the pick-ups and the interactions.
    void Managers() {
        pool = engine::GameObject::Create("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
        auto* quests = engine::GameObject::Create("Quests")
                           ->AddComponent<DunorGame::GlobalComponent::Qwest::QwestManager>();
        sink = std::make_shared<fakes::RecordingQwestSink>();
        quests->Event = sink;
        engine::GameObject::Create("PickUps")->AddComponent<fakes::RecordingPickUpManager>();
        engine::GameObject::Create("Interactions")
            ->AddComponent<DunorGame::Character::PlayerInteractionsManager>();
    }
    // The main camera at the origin and the sector grid around it.
    void CameraAndSectors() {
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        engine::GameObject::Create("Sectors")->AddComponent<DunorGame::GlobalComponent::SectorManager>();
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_->Tick(kStep);
    }
    // Steps until `done`, at most `limit` steps; false when it never held.
    template <class F>
    bool TickUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    std::unique_ptr<engine::Runtime> runtime_;
    DunorGame::GlobalComponent::PoolManager* pool = nullptr;
    std::shared_ptr<fakes::RecordingQwestSink> sink;
};

}  // namespace npc_boot_test
