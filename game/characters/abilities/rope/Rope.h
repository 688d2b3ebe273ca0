#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/abilities/rope/RopePointsMaker.h"

namespace engine {
class LineRenderer;
class Material;
class Transform;
}  // namespace engine

namespace DunorGame::RopeNamespace {

enum class State {
    disabled = 0,
    increasing = 1,
    straightening = 2,
    decreasing = 3,
    dragDecreasing = 4,
    fail = 5
};

// The visible grapple rope: a line from the hand ("HookPlaceholder") to the target that spirals out while
// the material's "_Progress" reveals it, straightens, then stays stretched or fades. It does no physics.
class Rope : public engine::Behaviour {
  public:
    static constexpr const char* kProgress = "_Progress";

    State state = State::disabled;
    float StartDelay = 0;
    float increasingTime = 0.5f;
    float straighteningTime = 0.5f;
    float dragDecreasingTime = 0.1f;
    float startTime = 0;
    bool failShoot = false;
    engine::Vector3 staticTarget;
    engine::Ref<engine::Transform> HookPlaceholder;
    engine::Ref<engine::Transform> movingTarget;
    engine::Vector3 offset;
    engine::Ref<engine::Material> mat;
    engine::Ref<engine::LineRenderer> lr;
    RopePointsMaker maker;
    float t = 0;

    engine::Vector3 target() const;
    bool RopeEnabled() const;
    void SetRopeExpandProgress(float n);
    // useDelay is accepted for the callers' sake and changes nothing.
    void ShootTarget(const engine::Vector3& point, float incTime, float strTime, bool useDelay = false);
    void ShootMovingTarget(engine::Transform* targetTransform, const engine::Vector3& offset, float incTime,
                           float strTime, bool useDelay = false);
    void ShootFail(const engine::Vector3& direction, float maxDistance, float incTime, float strTime,
                   bool useDelay = false);
    void Disable();
    void Decrease();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void SetUp();
    void FollowHook();
    void Launch(float distance, float incTime, float strTime);
    void ShowLine(bool shown);

    bool setUp_ = false;
};

}  // namespace DunorGame::RopeNamespace
