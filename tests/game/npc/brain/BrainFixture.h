#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/npc/brain/NPCSensor.h"
#include "game/npc/brain/NpcBrainTypes.h"
#include "game/npc/brain/SmartHumanoidCollisionTrigger.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/status/SpecificNPCLinks.h"
#include "game/npc/weapons/NpcCombatBodyTypes.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/weapons/kinds/MeleeWeapon.h"
#include "game/weapons/kinds/RangedWeapon.h"
#include "tests/game/npc/controllers/NpcFixture.h"

namespace npc_brain_test {

using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Character::Relations;
using DunorGame::Enemy::ActionState;
using DunorGame::Enemy::ActionType;
using DunorGame::Enemy::HumanoidNPC;
using DunorGame::Enemy::SmartHumanoidAnimationController;
using DunorGame::Enemy::SmartHumanoidCollisionTrigger;
using DunorGame::Enemy::SmartHumanoidController;
using DunorGame::Enemy::SpecificNPCLinks;
using engine::Vector3;
using npc_controllers_test::Type;

// Combat NPCs on a flat navigation mesh (x, z in -50..50), walls on the terrain layer that the brain's
// line of sight stops at, and two gangs that hate each other and the police.
class BrainTest : public npc_controllers_test::NpcTest {
  protected:
    void SetUp() override {
        NpcTest::SetUp();
        DunorGame::RegisterNpcCombatBodyTypes();
        DunorGame::RegisterNpcBrainTypes();
        engine::RegisterNavTypes();
        engine::NavModule::Install(Rt());
        Flat();
    }
    DunorGame::Character::FactionsManager* AddFactions() override {
        engine::GameObject* go = GameObject("Factions");
        go->SetActive(false);
        auto* f = go->AddComponent<DunorGame::Character::FactionsManager>();
        f->NpcRelationsList = {{Faction::Civilian, Faction::Police, Relations::Friendly},
                               {Faction::Gang, Faction::Police, Relations::Hostile},
                               {Faction::Gang, Faction::Mafia, Relations::Hostile},
                               {Faction::Gang, Faction::Gang, Relations::Friendly}};
        f->PlayerDefaultRelations = {{Faction::Police, 0}, {Faction::Civilian, 20}, {Faction::Gang, -30}};
        go->SetActive(true);
        return f;
    }
    // 100 x 100 m of flat ground, with an optional box on it that paths go round.
    void Flat(bool building = false) {
        engine::NavMeshSourceGeometry g;
        g.AddGround(Vector3::Zero(), 100, 100);
        if (building) g.AddBox(Vector3{0, 2, 0}, Vector3{12, 4, 2});
        ASSERT_TRUE(engine::NavMesh::Build(g));
    }

    // The combat controller template: the brain, a steering-only agent and a body that sees walls on the
    // terrain layer. The body has no animator to drive, so the NPC stays where the test puts it.
    SmartHumanoidController* BrainTemplate() {
        engine::GameObject* go = Template(("Brain" + std::to_string(++serial_)).c_str());
        auto* brain = go->AddComponent<SmartHumanoidController>();
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->updatePosition = false;
        agent->updateRotation = false;
        agent->speed = 0;
        auto* body = go->AddComponent<SmartHumanoidAnimationController>();
        body->GroundLayerMask = engine::LayerMask(1u << sensing_test::kTerrain);
        brain->NavMeshAgent = agent;
        brain->AnimationController = body;
        return brain;
    }
    // A weapon case: a pistol (7 in the cartridge, `reserve` more) and a knife, in the right hand.
    DunorGame::Enemy::WeaponForSmartHumanoidNPC* PistolAndKnife(int reserve = 14, bool knife = true) {
        engine::GameObject* go = Template(("Case" + std::to_string(++serial_)).c_str());
        auto* weaponCase = go->AddComponent<DunorGame::Enemy::WeaponForSmartHumanoidNPC>();
        engine::GameObject* hand = engine::GameObject::Create("Right", Rt().AssetScene());
        hand->GetTransform()->SetParent(go->GetTransform(), false);
        weaponCase->RightHandWeaponPlaceholder = hand;
        engine::GameObject* gun = engine::GameObject::Create("Pistol", Rt().AssetScene());
        gun->GetTransform()->SetParent(hand->GetTransform(), false);
        auto* pistol = gun->AddComponent<DunorGame::Weapon::RangedWeapon>();
        pistol->WeaponNameInList = DunorGame::Shop::WeaponNameList::Glock;
        pistol->RangedWeaponType = DunorGame::Weapon::RangedWeaponType::Pistol;
        pistol->AmmoCartridgeCapacity = 7;
        pistol->ammoInCartridgeCount = 7;
        pistol->AmmoOutOfCartridgeCount = reserve;
        pistol->AttackDistance = 40;
        pistol->AttackDelay = 0.3f;
        engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", Rt().AssetScene());
        muzzle->GetTransform()->SetParent(gun->GetTransform(), false);
        pistol->Muzzle = muzzle->GetTransform();
        if (knife) {
            engine::GameObject* blade = engine::GameObject::Create("Knife", Rt().AssetScene());
            blade->GetTransform()->SetParent(hand->GetTransform(), false);
            auto* knife = blade->AddComponent<DunorGame::Weapon::MeleeWeapon>();
            // As the case templates write it: a weapon not yet woken has not set its kind itself.
            knife->WeaponType = DunorGame::Weapon::WeaponType::Melee;
            knife->MeleeType = DunorGame::Weapon::MeleeWeapon::MeleeWeaponType::Knife;
        }
        return weaponCase;
    }
    // The brain template with a weapon controller.
    SmartHumanoidController* ArmedBrainTemplate() {
        SmartHumanoidController* brain = BrainTemplate();
        brain->WeaponController =
            brain->GetGameObject()->AddComponent<DunorGame::Enemy::SmartHumanoidWeaponController>();
        return brain;
    }
    // A gang member with the case, on its combat brain.
    SmartHumanoidController* Armed(Vector3 at, DunorGame::Enemy::WeaponForSmartHumanoidNPC* weapons,
                                   ActionType temper = ActionType::Agressive) {
        engine::GameObject* prefab = SmartNpcTemplate(Faction::Gang, temper, ArmedBrainTemplate());
        prefab->GetComponent<SpecificNPCLinks>()->UsingWeapons = weapons;
        HumanoidNPC* npc = Take(prefab, at);
        DunorGame::Enemy::BaseControllerNPC* running = nullptr;
        npc->ChangeController(Type::Smart, running);
        return dynamic_cast<SmartHumanoidController*>(running);
    }
    static DunorGame::Weapon::Weapon* Current(SmartHumanoidController* brain) {
        return brain->WeaponController->CurrentWeapon();
    }

    // An NPC of the faction and temperament, quiet until disturbed, with a combat slot.
    engine::GameObject* SmartNpcTemplate(Faction faction, ActionType temper, SmartHumanoidController* brain,
                                         Type quiet = Type::Simple) {
        auto* simple = ControllerTemplate<DunorGame::Enemy::SimpleHumanoidController>("Simple");
        engine::GameObject* prefab = NpcTemplate({{Type::Simple, simple}, {Type::Smart, brain}}, quiet);
        auto* links = prefab->AddComponent<SpecificNPCLinks>();
        links->SmartActionType = temper;
        auto* npc = prefab->GetComponent<DunorGame::Enemy::HumanoidNPC>();
        npc->SpecificNpcLinks = links;
        npc->StatusNpc->Faction = faction;
        return prefab;
    }
    // A taken NPC switched to its combat brain.
    SmartHumanoidController* Fighter(Faction faction, ActionType temper, Vector3 at = {},
                                     SmartHumanoidController* brain = nullptr) {
        HumanoidNPC* npc = Take(SmartNpcTemplate(faction, temper, brain ? brain : BrainTemplate()), at);
        DunorGame::Enemy::BaseControllerNPC* running = nullptr;
        npc->ChangeController(Type::Smart, running);
        return dynamic_cast<SmartHumanoidController*>(running);
    }
    // A damageable target with a collider, standing at `at`.
    HitEntity* Target(const char* name, Faction faction, Vector3 at) {
        HitEntity* e = Entity<HitEntity>(name, faction, at);
        auto* capsule = e->GetGameObject()->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        e->MainCollider = capsule;
        return e;
    }
    engine::GameObject* Wall(Vector3 centre, Vector3 size) {
        engine::GameObject* go = GameObject("Wall");
        go->SetLayer(sensing_test::kTerrain);
        go->GetTransform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    static HumanoidNPC* NpcOf(SmartHumanoidController* brain) {
        return static_cast<HumanoidNPC*>(brain->CurrentControlledNpc.Get());
    }
};

}  // namespace npc_brain_test
