/*
 * Builds the scene that damage and faction tests run in, on top of the scene of ProfileTest. SetUp
 * registers the component types, then creates an object for each manager and connects the quest
 * manager to a sink that records, so a test can read afterwards what was reported. Tests then add
 * what they need: a player, templates in the asset scene, or entities with a faction and a place.
 * The player goes through a frame before it is handed out, while an entity is initialized by hand.
 */
#pragma once

#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/characters/CharactersTypes.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/missions/MissionsTypes.h"
#include "game/missions/quests/QwestManager.h"
#include "game/npc/NpcTypes.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/progression/ProgressionTypes.h"
#include "game/vehicles/VehiclesTypes.h"
#include "game/weapons/WeaponsTypes.h"
#include "tests/game/core/profile/ProfileFixture.h"
#include "tests/game/fakes/QuestSinkFake.h"

namespace characters_test {

using DunorGame::Character::DamageType;
using DunorGame::Character::EntityManager;
using DunorGame::Character::Faction;
using DunorGame::Character::FactionsManager;
using DunorGame::Character::HitEntity;
using DunorGame::Character::PlayerInteractionsManager;
using DunorGame::Character::Relations;
using DunorGame::Enemy::BaseStatusNPC;
using engine::Vector3;

// The managers a damageable entity needs in a scene: profile, pool, factions, quests (with a sink that
// records), the player hub; the player itself on request.
class CharacterTest : public profile_test::ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        DunorGame::RegisterCharactersTypes();
        DunorGame::RegisterNpcTypes();
        DunorGame::RegisterWeaponsTypes();
        DunorGame::RegisterMissionsTypes();
        DunorGame::RegisterProgressionTypes();
        DunorGame::RegisterVehiclesTypes();
        pool = GameObject("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
        // AddFactions is virtual, so a derived fixture can supply its own table. The call reaches
        // the override because the fixture is fully constructed by the time SetUp runs.
        factions = AddFactions();
        quests = GameObject("Quests")->AddComponent<DunorGame::GlobalComponent::Qwest::QwestManager>();
        sink = std::make_shared<fakes::RecordingQwestSink>();
        quests->Event = sink;
        hub = GameObject("Interactions")->AddComponent<PlayerInteractionsManager>();
    }

    // Scene data is read before creation callbacks run, so the table is set on an inactive object.
    virtual FactionsManager* AddFactions() {
        engine::GameObject* go = GameObject("Factions");
        go->SetActive(false);
        auto* f = go->AddComponent<FactionsManager>();
        f->NpcRelationsList = {{Faction::Civilian, Faction::Police, Relations::Friendly},
                               {Faction::Gang, Faction::Police, Relations::Hostile}};
        f->PlayerDefaultRelations = {{Faction::Police, 0}, {Faction::Civilian, 20}, {Faction::Gang, -30}};
        go->SetActive(true);
        return f;
    }

    DunorGame::Character::Player* AddPlayer() {
        auto* p = GameObject("Player")->AddComponent<DunorGame::Character::Player>();
        // Set before the Tick, so that the faction is in place when Start registers the player
        // during that frame.
        p->Faction = Faction::Player;
        Tick();  // Start: stats loaded, registered
        return p;
    }

    // Loaded templates live in the asset scene, where they get no callbacks.
    engine::GameObject* Template(const char* name) {
        return engine::GameObject::Create(name, Rt().AssetScene());
    }

    // T must offer Faction and Initialization, as HitEntity does. Position and faction are set
    // before Initialization(true), so both are in place when it runs.
    template <class T = HitEntity>
    T* Entity(const char* name, Faction faction, Vector3 at = Vector3::Zero()) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetPosition(at);
        auto* e = go->AddComponent<T>();
        e->Faction = faction;
        e->Initialization(true);
        return e;
    }

    // Plain pointers to components that belong to their scene objects; SetUp fills them anew for
    // each test.
    DunorGame::GlobalComponent::PoolManager* pool = nullptr;
    FactionsManager* factions = nullptr;
    DunorGame::GlobalComponent::Qwest::QwestManager* quests = nullptr;
    std::shared_ptr<fakes::RecordingQwestSink> sink;
    PlayerInteractionsManager* hub = nullptr;
};

}  // namespace characters_test
