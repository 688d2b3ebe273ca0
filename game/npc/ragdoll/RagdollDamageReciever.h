#pragma once

#include "engine/core/Ref.h"
#include "game/characters/damage/HitEntity.h"

namespace engine {
class Collision;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Enemy {

class RagdollStatus;

// Sits on a named bone of a lying ragdoll for one episode: shots and impacts on the bone become hits
// on the ragdoll's status, and push the whole body.
class RagdollDamageReciever : public Character::HitEntity {
  public:
    static constexpr float OnCollisionKnockingTreshold = 6;
    static constexpr float MaxVelocityCounter = 15;

    static inline int terrainLayerNumber = -1;
    static inline int staticObjectLayerNumber = -1;
    static inline int complexStaticObjectLayerNumber = -1;
    static inline int WaterLayerNumber = -1;
    static inline float AppliedForceReducer = 5;

    engine::Ref<RagdollStatus> RdStatus;
    // The copy of the status's bone source riding on this bone.
    engine::Ref<engine::GameObject> RecieverSensor;
    engine::Ref<engine::Transform> rootParent;
    float DamageMultiplier = 1;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector) override;
    // A receiver never dies itself: its status does.
    void OnDie() override {}
    // The bone source goes back to the pool.
    void DeInit();

    // The bone's speed, metres per second.
    float Magnitude();
    engine::Rigidbody* BodyPartRigidbody();

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::Rigidbody> rigidBody;
};

}  // namespace DunorGame::Enemy
