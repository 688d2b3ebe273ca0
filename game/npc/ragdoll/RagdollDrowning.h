/*
 * Per-step floating for one hips rigidbody, switched on by Init with the water's world height and
 * off by disabling.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Enemy {

// Keeps a drowned ragdoll's hips floating at the water surface.
class RagdollDrowning : public engine::Behaviour {
  public:
    static constexpr float FloatingForce = 200;
    static constexpr float Yofset = 0.5f;
    static constexpr float ClampVelocity = 0.5f;

    void Init(engine::Transform* hips, float hight);
    void FixedUpdate() override;
    // After a disable the component stays idle until Init is called again, so an old water height
    // is not reused on re-enabling.
    void OnDisable() override { isInit = false; }

    bool IsInit() const { return isInit; }
    float WaterHight() const { return waterHight; }

    static void Register(engine::TypeRegistry& registry);

  private:
    float waterHight = 0;
    engine::Ref<engine::Rigidbody> hips;
    bool isInit = false;
};

}  // namespace DunorGame::Enemy
