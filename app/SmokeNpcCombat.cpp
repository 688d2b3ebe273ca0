#include "app/SmokeNpcCombat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/animation/SmartHumanoidAnimationController.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/status/SpecificNPCLinks.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"

namespace app {

namespace {

using DunorGame::Enemy::BaseControllerNPC;
using DunorGame::Enemy::BaseNPC;
using DunorGame::Enemy::SmartHumanoidAnimationController;
using DunorGame::Enemy::SmartHumanoidWeaponController;
using DunorGame::Enemy::WeaponForSmartHumanoidNPC;
using DunorGame::GlobalComponent::PoolManager;
using engine::Vector3;

// What an armed NPC is judged by later. Attacks only ever raise the flag and the starting count is
// taken once, so both cover all attacks since arming.
struct Armed {
    engine::Ref<BaseNPC> npc;
    int ammoAtStart = 0;
    bool sawShootingState = false;
};

std::map<std::string, Armed>& ArmedNpcs() {
    static std::map<std::string, Armed> armed;
    return armed;
}

// A controller that starts the body and the weapons and decides nothing: the steps drive it.
engine::GameObject* StandInTemplate() {
    // Built on first use and kept for later calls; it is built again only when the Ref has gone
    // empty.
    static engine::Ref<engine::GameObject> made;
    if (made) return made.Get();
    engine::GameObject* go =
        engine::GameObject::Create("CombatBodyStandIn", engine::Runtime::Get().AssetScene());
    go->AddComponent<BaseControllerNPC>();
    auto* body = go->AddComponent<SmartHumanoidAnimationController>();
    body->GroundLayerMask =
        engine::LayerMask::GetMask({"Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    auto* weapons = go->AddComponent<SmartHumanoidWeaponController>();
    weapons->WeaponAudio = go->AddComponent<engine::AudioSource>();
    made = go;
    return go;
}

SmartHumanoidWeaponController* WeaponsOf(BaseNPC* npc) {
    BaseControllerNPC* c = npc ? npc->CurrentController() : nullptr;
    return c ? c->GetComponent<SmartHumanoidWeaponController>() : nullptr;
}

// An empty hand or a weapon that is not ranged counts as 0 rounds, so 0 does not by itself mean an
// empty gun.
int GunAmmo(SmartHumanoidWeaponController* weapons) {
    auto* gun = weapons ? dynamic_cast<DunorGame::Weapon::RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
    return gun ? gun->AmmoCount() : 0;
}

bool InShootingState(engine::Animator* animator) {
    // Shooting states are looked for on layer 1, the second one, so an animator with a single
    // layer has none.
    if (!animator || animator->LayerCount() < 2) return false;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(1);
    // State names are built from these words, as in ShootPistol or ShootRifle; a weapon group with
    // another name needs its word here or its shooting goes unseen.
    for (const char* group : {"Pistol", "Shotgun", "Rifle", "Heavy", "Minigun"})
        if (info.IsName(std::string("Shoot") + group)) return true;
    return false;
}

bool Arm(const std::vector<std::string>& w, std::string& problem) {
    engine::GameObject* prefab = engine::ContentLoader::LoadTemplate(w[1]);
    engine::GameObject* caseTemplate = engine::ContentLoader::LoadTemplate(w[6]);
    auto* weaponCase = caseTemplate ? caseTemplate->GetComponent<WeaponForSmartHumanoidNPC>() : nullptr;
    if (!prefab || !weaponCase || !PoolManager::HasInstance()) {
        problem = !prefab       ? "no such NPC template"
                  : !weaponCase ? "no such weapon case"
                                : "the scene has no pool";
        return false;
    }
    const Vector3 at(static_cast<float>(std::atof(w[3].c_str())), static_cast<float>(std::atof(w[4].c_str())),
                     static_cast<float>(std::atof(w[5].c_str())));
    auto* npc = PoolManager::Instance()->GetFromPool<BaseNPC>(prefab, at, engine::Quaternion::Identity());
    if (!npc || !npc->SpecificNpcLinks) {
        problem = npc ? "the NPC has no links for a weapon case" : "the pool gave no NPC";
        return false;
    }
    npc->GetGameObject()->SetName(w[2]);
    // Set before the controller is changed, so that the case is in place when the weapon
    // controller starts.
    npc->SpecificNpcLinks->UsingWeapons = weaponCase;
    using Type = BaseNPC::NPCControllerType;
    const bool standInAsked = w.size() > 7 && w[7] == "stand-in";
    if (standInAsked)
        std::erase_if(npc->Controllers,
                      [](const BaseNPC::NPCControllerLink& l) { return l.ControllerType == Type::Smart; });
    const bool ownBrain = npc->HasController(Type::Smart);
    if (!ownBrain) {
        npc->Controllers.push_back({Type::Smart, StandInTemplate()->GetComponent<BaseControllerNPC>()});
        npc->ChangeController(Type::Smart);
        // Read only after the change: the NPC works with a controller from the pool, and that one,
        // not the template, must be initialised.
        BaseControllerNPC* standIn = npc->CurrentController();
        if (!standIn) {
            problem = "the pool gave no controller";
            return false;
        }
        standIn->GetComponent<SmartHumanoidAnimationController>()->Init(npc);
        standIn->GetComponent<SmartHumanoidWeaponController>()->Init(npc);
    } else {
        // A fighter, so that the brain attacks what the steps point it at rather than running away.
        npc->SpecificNpcLinks->SmartActionType = DunorGame::Enemy::ActionType::Agressive;
        npc->ChangeController(Type::Smart);
    }
    SmartHumanoidWeaponController* weapons = WeaponsOf(npc);
    if (!weapons || !weapons->CurrentWeapon()) {
        problem = "no weapon in hand";
        return false;
    }
    // This count is the base for expect-npc-shots. Arming another NPC by the same name replaces
    // the entry and clears its flag.
    ArmedNpcs()[w[2]] = {npc, GunAmmo(weapons), false};
    std::printf("smoke:   %s armed from %s (%s), %s in hand with %d rounds\n", w[2].c_str(), w[6].c_str(),
                ownBrain ? "its own brain" : "stand-in",
                weapons->CurrentWeapon()->GetGameObject()->GetName().c_str(), GunAmmo(weapons));
    return true;
}

// Comes true once the time has run, even if no shot was fired; judging the result is left to the
// expect steps. The seconds are game time, so the loops rely on tick to move it on.
bool Attack(Armed& armed, engine::GameObject* target, float seconds, const std::function<void()>& tick,
            std::string& problem) {
    BaseNPC* npc = armed.npc.Get();
    BaseControllerNPC* c = npc ? npc->CurrentController() : nullptr;
    auto* body = c ? c->GetComponent<SmartHumanoidAnimationController>() : nullptr;
    auto* weapons = c ? c->GetComponent<SmartHumanoidWeaponController>() : nullptr;
    auto* victim = target->GetComponent<DunorGame::Character::HitEntity>();
    if (!body || !weapons || !victim) {
        problem = victim ? "the NPC has no combat body" : "the target is no entity";
        return false;
    }
    const float until = engine::Time::GameTime() + seconds;
    if (auto* brain = dynamic_cast<DunorGame::Enemy::SmartHumanoidController*>(c)) {
        // The NPC's own brain fights: it is only shown the target.
        brain->IsAgressive = true;
        brain->AddTarget(victim);
        while (engine::Time::GameTime() < until) {
            tick();
            // Sampled once a frame and kept, since a shooting state may be long over when the
            // script asks.
            if (InShootingState(npc->NPCAnimator.Get())) armed.sawShootingState = true;
        }
        DunorGame::Character::HitEntity* fought = brain->EnemyTarget();
        std::printf("smoke:   %s's brain fights %s\n", npc->GetGameObject()->GetName().c_str(),
                    fought ? fought->GetGameObject()->GetName().c_str() : "nobody");
    }
    while (engine::Time::GameTime() < until) {
        DunorGame::Character::CharacterController::AttackState state = weapons->UpdateAttackState(true);
        // The state is asked for every frame, but Attack is called only when it allows a shot; the
        // same state goes to the body below, so that pose and weapon agree.
        if (state.CanAttack) weapons->Attack(victim);
        Vector3 to = target->GetTransform()->Position() - npc->GetTransform()->Position();
        to.y = 0;
        SmartHumanoidAnimationController::Input in;
        in.CamMove = to.Normalized() * 0.01f;  // turns on the spot, as the brain does in range
        // Aims 1.4 units above the target's position: for a target at height 2 the look point is
        // at height 3.4.
        in.LookPos = target->GetTransform()->Position() + Vector3::Up() * 1.4f;
        in.SmoothAimRotation = in.AimTurn = true;
        in.AttackState = state;
        body->Move(in);
        tick();
        if (InShootingState(npc->NPCAnimator.Get())) armed.sawShootingState = true;
    }
    std::printf("smoke:   %s attacked %s for %.1f s: %d rounds left, %s a shooting state\n",
                npc->GetGameObject()->GetName().c_str(), target->GetName().c_str(), seconds, GunAmmo(weapons),
                armed.sawShootingState ? "played" : "never played");
    return true;
}

}  // namespace

std::optional<bool> NpcCombatStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                  const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    const size_t want = cmd == "combat-npc"          ? 7
                        : cmd == "combat-npc-attack" ? 4
                        : cmd == "expect-npc-weapon" ? 3
                        : cmd == "expect-npc-shots"  ? 3
                                                     : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    if (cmd == "combat-npc") return Arm(w, problem);
    auto found = ArmedNpcs().find(w[1]);
    if (found == ArmedNpcs().end() || !found->second.npc) {
        problem = "no NPC armed by that name";
        return false;
    }
    Armed& armed = found->second;
    if (cmd == "combat-npc-attack") {
        engine::GameObject* target = resolve(w[2]);
        if (!target) {
            problem = "no such target";
            return false;
        }
        return Attack(armed, target, static_cast<float>(std::atof(w[3].c_str())), tick, problem);
    }
    SmartHumanoidWeaponController* weapons = WeaponsOf(armed.npc.Get());
    if (cmd == "expect-npc-weapon") {
        const std::string held = weapons && weapons->CurrentWeapon()
                                     ? weapons->CurrentWeapon()->GetGameObject()->GetName()
                                     : "nothing";
        std::printf("smoke:   %s holds %s\n", w[1].c_str(), held.c_str());
        if (held == w[2]) return true;
        problem = "it holds " + held;
        return false;
    }
    // Rounds gone since arming, not since the last attack: 30 at the start and 24 left are 6
    // shots.
    const int shots = armed.ammoAtStart - GunAmmo(weapons);
    std::printf("smoke:   %s fired %d shots\n", w[1].c_str(), shots);
    // Tested before the count, so rounds spent without a shooting state seen on the animator still
    // fail the step.
    if (!armed.sawShootingState) {
        problem = "the model's animator never played a shooting state";
        return false;
    }
    if (shots >= std::atoi(w[2].c_str())) return true;
    problem = "only " + std::to_string(shots) + " shots";
    return false;
}

}  // namespace app
