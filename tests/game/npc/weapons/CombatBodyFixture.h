/*
 * Builds fighting NPCs for tests out of templates, so that a test gets a live NPC with a fitted
 * weapon case in one call. Control runs from a case builder through Fighter, which hangs the case
 * on an NPC template, to Fight, which takes a pooled copy and switches it to the brain; that
 * switch initialises the body and weapon controllers. The static lookups then reach the live
 * controllers and the fitted weapon copies through the NPC's current controller. SetUp must have
 * registered the types and made the two controller templates before Fighter is called, because
 * Fighter hands those templates to the NPC.
 */
#pragma once

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Asset.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/animation/SmartHumanoidAnimationController.h"
#include "game/npc/base/NPCRootMotion.h"
#include "game/npc/status/SpecificNPCLinks.h"
#include "game/npc/weapons/NPCWeaponHooks.h"
#include "game/npc/weapons/NpcCombatBodyTypes.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/weapons/kinds/Weapon.h"
#include "tests/game/npc/controllers/NpcFixture.h"

namespace combat_body_test {

using DunorGame::Enemy::SmartHumanoidAnimationController;
using DunorGame::Enemy::SmartHumanoidWeaponController;
using DunorGame::Enemy::SpecificNPCLinks;
using DunorGame::Enemy::WeaponForSmartHumanoidNPC;
using DunorGame::Weapon::MeleeWeapon;
using DunorGame::Weapon::RangedWeapon;
using DunorGame::Weapon::WeaponType;
using npc_controllers_test::BaseControllerNPC;
using npc_controllers_test::BaseNPC;
using npc_controllers_test::HumanoidNPC;
using npc_controllers_test::Type;
using SwingState = DunorGame::Character::CharacterController::MeleeAttackState;

// Starts and ends the body and the weapons as the combat brain does, and nothing else.
class BrainStandIn : public BaseControllerNPC {
  public:
    // The base is initialised before the components, and DeInit mirrors this by ending it last.
    // The body comes before the weapons in both directions. A missing component is skipped, so a
    // brain may carry just one of the two.
    void Init(BaseNPC* npc) override {
        BaseControllerNPC::Init(npc);
        if (auto* body = GetComponent<SmartHumanoidAnimationController>()) body->Init(npc);
        if (auto* weapons = GetComponent<SmartHumanoidWeaponController>()) weapons->Init(npc);
    }
    void DeInit() override {
        if (auto* body = GetComponent<SmartHumanoidAnimationController>()) body->DeInit();
        if (auto* weapons = GetComponent<SmartHumanoidWeaponController>()) weapons->DeInit();
        BaseControllerNPC::DeInit();
    }
};

// Pooled NPCs with a model (animator, hands), a stand-in brain carrying the body and the weapon
// controller, and weapon case templates built the way tools/npc/gen_npc_weapons.py lays them out.
class CombatBodyTest : public npc_controllers_test::NpcTest {
  protected:
    // Types are registered before the templates that use them are built; BrainStandIn is declared
    // with its base so that it can be handled as a BaseControllerNPC.
    void SetUp() override {
        NpcTest::SetUp();
        engine::RegisterAnimTypes();
        DunorGame::RegisterNpcCombatBodyTypes();
        engine::TypeRegistry::Instance().Type<BrainStandIn>("Tests.BrainStandIn").Base<BaseControllerNPC>();
        simple = ControllerTemplate<npc_controllers_test::SimpleHumanoidController>("Simple");
        brain = ControllerTemplate<BrainStandIn>("Brain");
        // Both components go on the brain's template, so a brain taken from it brings its own body
        // and weapon controller. WeaponsOf and BodyOf look for them on that same object.
        brain->GetGameObject()->AddComponent<SmartHumanoidAnimationController>();
        brain->GetGameObject()->AddComponent<SmartHumanoidWeaponController>();
    }
    void TearDown() override {
        // Drops the graphs and clips a test put into the asset cache, so that the next test cannot
        // pick them up under the same path.
        engine::Assets::ClearCache();
        NpcTest::TearDown();
    }

    // A gun below `parent` with a cartridge of 10 and a reserve of 20.
    RangedWeapon* Gun(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = Child(parent, name);
        auto* gun = go->AddComponent<RangedWeapon>();
        gun->WeaponType = WeaponType::Ranged;
        gun->Damage = 10;
        // The hook test builds on this value: 1 / 0.25 gives a ShootSpeed of 4.
        gun->AttackDelay = 0.25f;
        gun->AmmoCartridgeCapacity = 10;
        // The cartridge starts empty so that loading can be seen: taking the gun up moves 10 of
        // the 20 across, leaving 10 in each and a total of 20.
        gun->ammoInCartridgeCount = 0;
        gun->AmmoOutOfCartridgeCount = 20;
        gun->Muzzle = Child(go, "Muzzle")->GetTransform();
        return gun;
    }
    // A blade below `parent` with three stabs of 0.5 s.
    MeleeWeapon* Blade(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = Child(parent, name);
        auto* blade = go->AddComponent<MeleeWeapon>();
        blade->WeaponType = WeaponType::Melee;
        blade->MeleeType = MeleeWeapon::MeleeWeaponType::Knife;
        blade->Damage = 15;
        blade->AttackDelay = 0.5f;
        // These three are the whole set a knife may choose from; a swing value outside the list
        // has nothing to play and must not count as an attack.
        blade->MeleeAnimations = {{SwingState::StabRight1, nullptr, 0.5f},
                                  {SwingState::StabRight2, nullptr, 0.5f},
                                  {SwingState::StabRight3, nullptr, 0.5f}};
        return blade;
    }
    // A case with its two placeholders; `fill` puts the weapons below them.
    template <class Fill>
    WeaponForSmartHumanoidNPC* Case(const char* name, Fill fill) {
        // Pools go by template name, so a running number is appended; two cases built under one
        // name in the same test then stay apart.
        engine::GameObject* root = Template((std::string(name) + std::to_string(++serial_)).c_str());
        auto* weapons = root->AddComponent<WeaponForSmartHumanoidNPC>();
        engine::GameObject* right = Child(root, "RightHand");
        engine::GameObject* left = Child(root, "LeftHand");
        // An offset other than zero lets a test see whether the local pose survives the move into
        // the hand and is not reset.
        right->GetTransform()->SetLocalPosition({0.05f, 0, 0});
        weapons->RightHandWeaponPlaceholder = right;
        weapons->LeftHandWeaponPlaceholder = left;
        // Called once both placeholders exist and are linked, because the weapons it makes are
        // parented to them.
        fill(right, left);
        return weapons;
    }
    WeaponForSmartHumanoidNPC* PistolAndKnife() {
        // Both weapons hang in the right hand and the left placeholder stays empty, so one of them
        // has to be hidden while the other is out.
        return Case("PistolKnife", [this](engine::GameObject* right, engine::GameObject*) {
            Gun(right, "Pistol");
            Blade(right, "Knife");
        });
    }
    // An NPC template that fights with `weapons`: a capsule body, a model with an animator and hands,
    // quiet by default and a combat brain on request.
    engine::GameObject* Fighter(WeaponForSmartHumanoidNPC* weapons) {
        // `weapons` may be null, which gives an NPC without a case. The links and the NPC's own
        // fields are set on the template, before a copy is taken from it.
        engine::GameObject* root = NpcTemplate({{Type::Simple, simple}, {Type::Smart, brain}});
        root->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        root->AddComponent<engine::CapsuleCollider>();
        engine::GameObject* model = Child(root, "Model");
        auto* animator = model->AddComponent<engine::Animator>();
        model->AddComponent<DunorGame::Enemy::NPCRootMotion>();
        auto* links = root->AddComponent<SpecificNPCLinks>();
        links->RightHand = Child(model, "hand.R");
        links->LeftHand = Child(model, "hand.L");
        links->UsingWeapons = weapons;
        auto* npc = root->GetComponent<HumanoidNPC>();
        npc->NPCRigidbody = root->GetComponent<engine::Rigidbody>();
        npc->NPCAnimator = animator;
        npc->RootModel = model;
        npc->SpecificNpcLinks = links;
        return root;
    }
    // Takes the NPC and starts its brain.
    HumanoidNPC* Fight(engine::GameObject* prefab, engine::Vector3 at = {}) {
        // The copy starts with its quiet controller; changing to Smart is what runs
        // BrainStandIn::Init and so fits the case.
        HumanoidNPC* npc = Take(prefab, at);
        npc->ChangeController(Type::Smart);
        return npc;
    }
    // Null when no controller runs or when the running one carries no weapon controller, as with
    // the quiet one.
    static SmartHumanoidWeaponController* WeaponsOf(HumanoidNPC* npc) {
        BaseControllerNPC* c = npc->CurrentController();
        return c ? c->GetComponent<SmartHumanoidWeaponController>() : nullptr;
    }
    static SmartHumanoidAnimationController* BodyOf(HumanoidNPC* npc) {
        BaseControllerNPC* c = npc->CurrentController();
        return c ? c->GetComponent<SmartHumanoidAnimationController>() : nullptr;
    }
    // The copy of a case template's weapon `name` in the NPC's fitted case.
    template <class W>
    static W* Fitted(HumanoidNPC* npc, const char* name) {
        // The brain must be running, since its weapon list is searched. A weapon of the right name
        // but another kind gives null through the cast.
        for (const auto& w : WeaponsOf(npc)->Weapons)
            if (w && w->GetGameObject()->GetName() == name) return dynamic_cast<W*>(w.Get());
        return nullptr;
    }
    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, parent->GetScene());
        // False keeps the child's local pose as it is, so it sits at the parent's origin. Creating
        // it in the parent's scene keeps a template's children beside the template.
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go;
    }

    // Both are templates made in SetUp, not running controllers; a live brain comes from
    // CurrentController.
    npc_controllers_test::SimpleHumanoidController* simple = nullptr;
    BrainStandIn* brain = nullptr;
};

}  // namespace combat_body_test
