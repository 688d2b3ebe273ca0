#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/pool/IInitable.h"
#include "game/core/threads/SlowUpdateProc.h"
#include "game/npc/base/BaseControllerNPC.h"
#include "game/npc/base/TalkingObject.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace DunorGame::Character {
class WaterSensor;
}

namespace DunorGame::Enemy {

class BaseStatusNPC;
class SpecificNPCLinks;

// The root of a pooled NPC. Its body stays for the NPC's whole life; its behaviour is a pooled
// controller that it swaps at run time, one at a time. An NPC that has walked out of the active
// sectors goes back to its pool.
class BaseNPC : public engine::Behaviour, public GlobalComponent::IInitable {
  public:
    enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

    struct NPCControllerLink {
        NPCControllerType ControllerType = NPCControllerType::Simple;
        // A controller template, copied from the pool for each use.
        engine::Ref<BaseControllerNPC> Controller;
    };

    // Seconds after a pool take before the first sector check.
    static constexpr float ToCheckSectorTime = 1;

    // The first entry of a type wins.
    std::vector<NPCControllerLink> Controllers;
    // Started on every pool take; spawners overwrite it.
    NPCControllerType QuietControllerType = NPCControllerType::Simple;
    engine::Ref<engine::Rigidbody> NPCRigidbody;
    engine::Ref<engine::Animator> NPCAnimator;
    engine::Ref<engine::GameObject> RootModel;
    engine::Ref<SpecificNPCLinks> SpecificNpcLinks;
    engine::Ref<BaseStatusNPC> StatusNpc;
    engine::Ref<TalkingObject> NPCPhrases;
    engine::Ref<Character::WaterSensor> WaterSensor;

    void Awake() override;
    void FixedUpdate() override;

    void Init() override;
    void DeInit() override;
    virtual void ChangeController(NPCControllerType newControllerType);
    // Gives back the running controller: the old one when the type is unchanged, none when the pool had
    // none to give. Throws when the type has no controller assigned; the NPC then runs none.
    virtual void ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller);
    // True when the type has a controller assigned.
    bool HasController(NPCControllerType type) const;

    BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }
    float ToCheckSectorTimer() const { return toCheckSectorTimer; }

    void TryTalk(TalkingObject::PhraseType type);

    static void Register(engine::TypeRegistry& registry);

  protected:
    // Ends and pools the running controller, if any.
    void EndController();
    void SlowUpdate();

    NPCControllerType currentControllerType = NPCControllerType::None;
    engine::Ref<BaseControllerNPC> currentNpcController;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    float toCheckSectorTimer = 0;
};

// The concrete NPC of the city.
class HumanoidNPC : public BaseNPC {
  public:
    void Init() override;
    void DeInit() override;
    // Called by the smash clip's event: the combat brain's body smashes on behalf of the NPC's status,
    // sparing the NPC itself. Nothing happens under any other controller.
    void Smash();
    // The hand-back after a knock-down: the character's root is active again where its ragdoll got up.
    // The controller that ran before goes on (the quiet one starts when none runs) and the sector check
    // waits its full second again.
    void ResumeControl();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
