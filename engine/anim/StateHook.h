#pragma once

#include "engine/core/Object.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to a controller state. Each animator gets its own instances, built from the hook's
// registered type and the field values in the controller asset. In one update a state that ends
// gets OnStateExit, one that starts OnStateEnter, and the states that go on OnStateUpdate; a state
// gets no update in the update it enters or leaves.
class StateHook : public Object {
  public:
    virtual void OnStateEnter(Animator*, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator*, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator*, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // After root motion has been handled, for the states playing on the layer.
    virtual void OnStateMove(Animator*, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // After OnAnimatorIK, on layers with an IK pass.
    virtual void OnStateIK(Animator*, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

}  // namespace engine
