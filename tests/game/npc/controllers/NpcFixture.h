/*
 * Sets up a small world in which tests can take NPCs from a pool and watch their controllers being
 * swapped. A test first makes controller templates, links them to types in an NPC template, and
 * then takes a copy of that template. Fields to be carried by the copy are set on the template
 * before the take. The camera and sector grid are ready before any test body runs, so positions
 * decide whether an NPC is in an active sector.
 */
#pragma once

#include <string>

#include "game/core/world/SectorManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/controllers/DummyNPCSensor.h"
#include "game/npc/controllers/PedestrianHumanoidController.h"
#include "game/npc/controllers/SimpleHumanoidController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/characters/sensing/SensingFixture.h"

namespace npc_controllers_test {

using DunorGame::Enemy::BaseControllerNPC;
using DunorGame::Enemy::BaseNPC;
using DunorGame::Enemy::HumanoidNPC;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::PedestrianHumanoidController;
using DunorGame::Enemy::SimpleHumanoidController;
using Type = DunorGame::Enemy::BaseNPC::NPCControllerType;
using engine::Quaternion;
using engine::Vector3;

// Pooled NPCs with controller templates, a sector grid around a camera at the origin
// (x, z in -100..200 active).
class NpcTest : public sensing_test::SensingTest {
  protected:
    void SetUp() override {
        SensingTest::SetUp();
        camera = GameObject("Main Camera");
        camera->SetTag("MainCamera");
        sectors = GameObject("Sectors")->AddComponent<DunorGame::GlobalComponent::SectorManager>();
    }
    template <class C>
    C* ControllerTemplate(const char* name) {
        // The counter is shared with the NPC templates and raised for each one, so two templates
        // made with the same name stay distinct.
        engine::GameObject* go = Template((std::string(name) + std::to_string(++serial_)).c_str());
        return go->AddComponent<C>();
    }
    // An NPC template running `links` ({type, controller}); not yet taken.
    engine::GameObject* NpcTemplate(std::initializer_list<std::pair<Type, BaseControllerNPC*>> links,
                                    Type quiet = Type::Simple) {
        engine::GameObject* root = Template(("Npc" + std::to_string(++serial_)).c_str());
        auto* status = root->AddComponent<HumanoidStatusNPC>();
        status->Faction = DunorGame::Character::Faction::Civilian;
        status->Ragdollable = false;
        auto* npc = root->AddComponent<HumanoidNPC>();
        // A null controller is accepted here, which lets a test give an NPC a slot with nothing in
        // it.
        for (const auto& [type, controller] : links) npc->Controllers.push_back({type, controller});
        npc->QuietControllerType = quiet;
        npc->StatusNpc = status;
        return root;
    }
    HumanoidNPC* Take(engine::GameObject* prefab, Vector3 at = {}) {
        return pool->GetFromPool<HumanoidNPC>(prefab, at, Quaternion::Identity());
    }
    // Null counts as not in use, so a missing controller fails an expectation and does not crash
    // the test.
    bool InUse(const engine::Component* c) const { return c && pool->IsInUse(c->GetGameObject()); }

    engine::GameObject* camera = nullptr;
    DunorGame::GlobalComponent::SectorManager* sectors = nullptr;
    int serial_ = 0;
};

}  // namespace npc_controllers_test
