/*
 * Runs an NPC's controllers and its return to the pool. Init starts the quiet controller,
 * ChangeController ends the running one and takes its successor from the pool, and DeInit ends
 * whatever still runs. The current controller and its type are kept side by side, and None with an
 * empty reference means that nothing runs. Awake must run before the first FixedUpdate, since it
 * creates the slow timer that drives the sector check.
 */
#include "game/npc/base/BaseNPC.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/sensing/WaterSensor.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/world/SectorManager.h"
#include "game/npc/base/BaseControllerNPC.h"
#include "game/npc/base/NPCBodyDriver.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/SpecificNPCLinks.h"

namespace DunorGame::Enemy {

using GlobalComponent::PoolManager;

void BaseNPC::Awake() {
    slowUpdateProc.emplace([this] { SlowUpdate(); }, 1.0f);
    // A sensor assigned in the template wins; the search only fills a gap.
    if (!WaterSensor) WaterSensor = GetComponentInChildren<Character::WaterSensor>(true);
}

void BaseNPC::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseNPC::Init() {
    ChangeController(QuietControllerType);
    toCheckSectorTimer = ToCheckSectorTime;
}

void BaseNPC::DeInit() {
    EndController();
}

void BaseNPC::ChangeController(NPCControllerType newControllerType) {
    BaseControllerNPC* dropped = nullptr;
    // Goes through the two-argument overload, so a subclass that overrides that one changes both
    // forms.
    ChangeController(newControllerType, dropped);
}

bool BaseNPC::HasController(NPCControllerType type) const {
    // The first entry of the type decides, as in ChangeController: if its controller is empty, a
    // later entry of the same type does not count.
    for (const NPCControllerLink& link : Controllers)
        if (link.ControllerType == type) return link.Controller.Get() != nullptr;
    return false;
}

void BaseNPC::ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller) {
    // Asking for the type that already runs keeps the controller and its state instead of
    // restarting it.
    if (newControllerType == currentControllerType) {
        controller = currentNpcController.Get();
        return;
    }
    controller = nullptr;
    EndController();
    const NPCControllerLink* link = nullptr;
    for (const NPCControllerLink& l : Controllers)
        if (l.ControllerType == newControllerType) {
            link = &l;
            break;
        }
    if (!link || !link->Controller) {
        const std::string* name = engine::EnumNames::NameOf(newControllerType);
        throw std::runtime_error("Controller type '" +
                                 (name ? *name : std::to_string(int(newControllerType))) + "' for NPC '" +
                                 GetGameObject()->GetName() + "' not assigned!");
    }
    engine::Transform* t = GetTransform();
    BaseControllerNPC* made = PoolManager::Instance()->GetFromPool<BaseControllerNPC>(
        link->Controller.Get(), t->Position(), t->Rotation());
    if (!made) {
        // The pool has logged that it is full; the NPC stands without a controller until the next change.
        return;
    }
    // Parented before Init, so the controller is already a child of the NPC when its Init runs.
    made->GetTransform()->SetParent(t, true);
    currentNpcController = made;
    made->Init(this);
    // Recorded only after Init returns; while Init runs, CurrentControllerType still gives None.
    currentControllerType = newControllerType;
    controller = made;
}

void BaseNPC::EndController() {
    // Both must be empty: a controller whose Init threw is held while the type is still None, and
    // it has to be ended too.
    if (currentControllerType == NPCControllerType::None && !currentNpcController) return;
    if (BaseControllerNPC* running = currentNpcController.Get()) {
        // The controller lets go of the NPC before the pool takes it back for another use.
        running->DeInit();
        if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(running->GetGameObject());
    }
    currentNpcController = nullptr;
    currentControllerType = NPCControllerType::None;
}

void BaseNPC::SlowUpdate() {
    // The tick that uses up the wait does no check itself: a tick of one second brings the timer
    // from 1 to 0 and returns, and the next tick looks at the sector.
    if (toCheckSectorTimer > 0) {
        toCheckSectorTimer -= slowUpdateProc->DeltaTime();
        return;
    }
    if (GlobalComponent::SectorManager::Instance()->IsInActiveSector(GetTransform()->Position())) return;
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(GetGameObject());
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
    if (TalkingObject* phrases = NPCPhrases.Get()) phrases->TalkPhraseOfType(type);
}

// ---- HumanoidNPC ----

void HumanoidNPC::Init() {
    BaseNPC::Init();
}

void HumanoidNPC::DeInit() {
    BaseNPC::DeInit();
}

void HumanoidNPC::Smash() {
    // Only the combat brain drives the body; the quiet controllers have no smash.
    if (currentControllerType != NPCControllerType::Smart) return;
    BaseControllerNPC* brain = currentNpcController.Get();
    // The body driver is looked up on the controller's object, not on the NPC's root.
    NPCBodyDriver* body = brain ? brain->GetComponent<NPCBodyDriver>() : nullptr;
    if (body) body->Smash(StatusNpc.Get(), {GetGameObject()});
}

void HumanoidNPC::ResumeControl() {
    if (!currentNpcController) {
        // The reference can be empty while the type still names the old controller. Without this
        // reset, ChangeController would take an equal type as already running and start nothing.
        currentControllerType = NPCControllerType::None;
        ChangeController(QuietControllerType);
    }
    toCheckSectorTimer = ToCheckSectorTime;
}

void BaseNPC::Register(engine::TypeRegistry& r) {
    r.Enum<NPCControllerType>("DunorGame.Enemy.BaseNPC.NPCControllerType",
                              {{"None", NPCControllerType::None},
                               {"Simple", NPCControllerType::Simple},
                               {"Smart", NPCControllerType::Smart},
                               {"Pedestrian", NPCControllerType::Pedestrian}});
    r.Type<NPCControllerLink>("DunorGame.Enemy.BaseNPC.NPCControllerLink")
        .Field("ControllerType", &NPCControllerLink::ControllerType)
        .Field("Controller", &NPCControllerLink::Controller);
    r.Type<BaseNPC>("DunorGame.Enemy.BaseNPC")
        .Base<engine::Behaviour>()
        .Field("Controllers", &BaseNPC::Controllers)
        .Field("QuietControllerType", &BaseNPC::QuietControllerType)
        .Field("NPCRigidbody", &BaseNPC::NPCRigidbody)
        .Field("NPCAnimator", &BaseNPC::NPCAnimator)
        .Field("RootModel", &BaseNPC::RootModel)
        .Field("SpecificNpcLinks", &BaseNPC::SpecificNpcLinks)
        .Field("StatusNpc", &BaseNPC::StatusNpc)
        .Field("NPCPhrases", &BaseNPC::NPCPhrases)
        .Field("WaterSensor", &BaseNPC::WaterSensor);
}

void HumanoidNPC::Register(engine::TypeRegistry& r) {
    // Registered by name so that the smash clip's event can reach it.
    r.Type<HumanoidNPC>("DunorGame.Enemy.HumanoidNPC").Base<BaseNPC>().Method("Smash", &HumanoidNPC::Smash);
}

}  // namespace DunorGame::Enemy
