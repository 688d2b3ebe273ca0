/*
 * Drives the animators and legacy clip players held in two lists. Components join and leave
 * through Register and Unregister; Animate drops null references and evaluates what is left, while
 * PhysicsStep serves only the animators in AnimatePhysics mode. Both walk copies of the lists,
 * since evaluation can change them.
 */
#include "engine/anim/AnimModule.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    // A second registration must not add a second entry, or the item would advance twice in one
    // frame.
    if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase(list, Ref<T>(item));
}
}  // namespace

AnimModule* AnimModule::Install(Runtime& runtime) {
    if (AnimModule* m = runtime.GetModule<AnimModule>()) return m;
    return static_cast<AnimModule*>(runtime.AddModule(std::make_unique<AnimModule>(), kOrder));
}

void AnimModule::Register(Animator* animator) {
    AddOnce(animators_, animator);
}
void AnimModule::Unregister(Animator* animator) {
    RemoveItem(animators_, animator);
}
void AnimModule::Register(Animation* animation) {
    AddOnce(animations_, animation);
}
void AnimModule::Unregister(Animation* animation) {
    RemoveItem(animations_, animation);
}

void AnimModule::Animate(float dt) {
    // Null references are dropped here, before the copies are taken.
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    std::erase_if(animations_, [](const Ref<Animation>& a) { return !a; });
    // Callbacks may enable or destroy animators: walk a copy.
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators) {
        // Checked again for each entry, because an earlier callback in this walk may have
        // destroyed or disabled it.
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        switch (a->updateMode) {
            case AnimatorUpdateMode::Normal:
                a->Evaluate(dt);
                break;
            case AnimatorUpdateMode::UnscaledTime:
                a->Evaluate(Time::UnscaledDeltaTime());
                break;
            case AnimatorUpdateMode::AnimatePhysics:
                break;
        }
    }
    // Copied only after the animators ran, so a player enabled by one of their callbacks already
    // ticks in this frame.
    const std::vector<Ref<Animation>> animations = animations_;
    for (const Ref<Animation>& ref : animations)
        if (Animation* a = ref.Get(); a && a->IsActiveAndEnabled()) a->Tick(dt);
}

void AnimModule::PhysicsStep(float dt) {
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators)
        if (Animator* a = ref.Get();
            a && a->IsActiveAndEnabled() && a->updateMode == AnimatorUpdateMode::AnimatePhysics)
            a->Evaluate(dt);
}

}  // namespace engine
