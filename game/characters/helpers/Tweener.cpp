#include "game/characters/helpers/Tweener.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/utils/CameraInstance.h"

namespace DunorGame::Character::CharacterController {

namespace {
// Summed float step times fall short of a duration (fifteen steps of 0.02 s make 0.29999998 s): a tween
// ends in the step that completes its time, not one step later.
constexpr float kRounding = 1e-5f;  // seconds
}  // namespace

Tweener* Tweener::Instance() {
    if (Tweener* living = instance.Get()) return living;
    instance = CameraSystem::CameraInstance::CreateInstance<Tweener>("Tweener");
    return instance.Get();
}

void Tweener::Awake() {
    instance = this;
    tweens.clear();
    finishedTweens.clear();
}

void Tweener::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void Tweener::TweenPos::Update(float progress) {
    Transform->SetPosition(StartPos + (TargetPos - StartPos) * progress);
}

void Tweener::TweenRot::Update(float progress) {
    Transform->SetRotation(engine::Quaternion::Slerp(StartRot, TargetRot, progress));
}

void Tweener::MoveTo(engine::Transform* transform, const engine::Vector3& target, float time,
                     OnFinish onFinish) {
    if (!transform) return;
    auto t = std::make_unique<TweenPos>();
    t->Transform = transform;
    t->StartPos = transform->Position();
    t->TargetPos = target;
    t->Time = time;
    t->callback = std::move(onFinish);
    tweens.push_back(std::move(t));
}

void Tweener::RotateTo(engine::Transform* transform, const engine::Quaternion& target, float time,
                       OnFinish onFinish) {
    if (!transform) return;
    auto t = std::make_unique<TweenRot>();
    t->Transform = transform;
    t->StartRot = transform->Rotation();
    t->TargetRot = target;
    t->Time = time;
    t->callback = std::move(onFinish);
    tweens.push_back(std::move(t));
}

void Tweener::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    // A callback may start a tween: it joins the list and runs from the next step.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens[i].get();
        if (!tween->Transform) {
            // Its transform is gone: dropped without its callback, which would act on nothing.
            finishedTweens.push_back(tween);
            continue;
        }
        tween->Timeout += dt;
        const bool done = tween->Time <= tween->Timeout + kRounding;
        tween->Update(done ? 1.0f : engine::Mathf::Clamp01(tween->Timeout / tween->Time));
        if (done) {
            if (tween->callback) tween->callback();
            finishedTweens.push_back(tween);
        }
    }
    std::erase_if(tweens, [this](const std::unique_ptr<Tween>& t) {
        return std::find(finishedTweens.begin(), finishedTweens.end(), t.get()) != finishedTweens.end();
    });
    finishedTweens.clear();
}

void Tweener::Register(engine::TypeRegistry& r) {
    r.Type<Tweener>("DunorGame.Character.CharacterController.Tweener").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Character::CharacterController
