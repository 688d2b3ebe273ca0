#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace DunorGame::Character::CharacterController {

// Moves or turns transforms over a given time on the physics step, with a callback at the end. One
// lives under the camera root; tweens on one transform are not merged, the latest started wins.
class Tweener : public engine::Behaviour {
  public:
    using OnFinish = std::function<void()>;

    struct Tween {
        virtual ~Tween() = default;
        engine::Ref<engine::Transform> Transform;
        float Time = 0;     // seconds
        float Timeout = 0;  // seconds run so far
        OnFinish callback;
        virtual void Update(float progress) = 0;
    };
    struct TweenPos : Tween {
        engine::Vector3 TargetPos;
        engine::Vector3 StartPos;
        void Update(float progress) override;
    };
    struct TweenRot : Tween {
        engine::Quaternion TargetRot;
        engine::Quaternion StartRot;
        void Update(float progress) override;
    };

    // The recorded one; else the one under the camera root, made there when missing.
    static Tweener* Instance();

    void MoveTo(engine::Transform* transform, const engine::Vector3& target, float time, OnFinish onFinish);
    void RotateTo(engine::Transform* transform, const engine::Quaternion& target, float time,
                  OnFinish onFinish);

    size_t RunningCount() const { return tweens.size(); }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    static inline engine::Ref<Tweener> instance;
    std::vector<std::unique_ptr<Tween>> tweens;
    std::vector<Tween*> finishedTweens;
};

}  // namespace DunorGame::Character::CharacterController
