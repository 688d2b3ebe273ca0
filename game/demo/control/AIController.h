#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/animation/AttackState.h"
#include "game/input/manager/InputFilter.h"

namespace engine {
class NavMeshAgent;
}

namespace DunorGame::Character {
class HitEntity;
class Human;
}  // namespace DunorGame::Character

namespace DunorGame::InputSystem {
class InputManager;
}

namespace DunorGame::Demo {

// Click-to-move for a humanoid: a clicked point becomes the navigation agent's destination (an enemy
// clicked near becomes the one to attack), and the character controller walks the agent's path on its
// own animation.
class AIController : public engine::Behaviour {
  public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<Character::CharacterController::AnimationController> animController;
    engine::Ref<InputSystem::InputManager> inputManager;
    engine::Ref<Character::Human> human;
    InputSystem::InputFilter velocityFilter{10, 1};
    engine::Ref<Character::HitEntity> enemyTarget;
    engine::Vector3 targetPos;
    bool stickMove = false;
    bool attackEnemy = false;
    float AttackDistance = 5;
    // A new target nearer than this to the current one is ignored.
    float TargetChangeTolerance = 1;
    float Speed = 100;
    float TargetLookOffset = 1.4f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Activate(bool status);
    // False when the point is too close to the current target to count as a new one.
    bool SetTarget(const engine::Vector3& target, bool groundClick);
    // What the character controller is handed on the next physics step.
    const Character::CharacterController::AnimationController::Input& PendingMove() const { return move_; }
    const Character::CharacterController::AttackState& PendingAttack() const { return attackState_; }
    // Logs where the avatar is and where it goes (a diagnostic for scripted runs).
    void ReportAvatar();

    static void Register(engine::TypeRegistry& r);

  private:
    void ReadInput();
    void UpdateEnemy();
    void UpdateMove();

    Character::CharacterController::AnimationController::Input move_;
    // What the weapon can do this frame; the animation's shooting state fires the shot it allows.
    Character::CharacterController::AttackState attackState_;
    bool wasDead_ = false;
};

}  // namespace DunorGame::Demo
