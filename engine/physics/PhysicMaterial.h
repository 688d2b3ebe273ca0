#pragma once

#include "engine/core/Asset.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

// Surface properties of a collider. Friction uses dynamicFriction (the solver has a single
// coefficient); staticFriction is kept for code that reads it. Values are read whenever a contact
// starts, so edits apply to new contacts.
class PhysicMaterial : public Asset {
  public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) { SetName(std::move(name)); }

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // Combines two values the way the winning mode of the pair says.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

}  // namespace engine
