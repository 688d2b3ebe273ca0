#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/collision/ViewCollision.h"

namespace DunorGame::CameraSystem {

class CollisionConfig;

// The view collision of the camera modes, with its CollisionConfig on the same object.
class CameraCollision : public engine::Behaviour {
  public:
    bool Enabled = true;

    // The recorded instance; none until one has been created.
    static CameraCollision* Instance() { return instance_.Get(); }

    // How far along head -> camera target the target may stay (fraction) and how far the camera may be
    // from it (distance). Throws engine::ArgumentException for an unknown "CollisionAlgorithm".
    void ProcessCollision(const engine::Vector3& cameraTarget, const engine::Vector3& targetHead,
                          const engine::Vector3& dir, float distance, float& collisionTarget,
                          float& collisionDistance);
    void Enable(bool status) { Enabled = status; }
    ViewCollision* GetCollisionAlgorithm(const std::string& name) const;
    ViewCollision::CollisionClass GetCollisionClass(const engine::Collider* coll) const;

    float GetRaycastTolerance() const;
    float GetClipSpeed() const;
    float GetTargetClipSpeed() const;
    float GetReturnSpeed() const;
    float GetReturnTargetSpeed() const;
    float GetHeadOffset() const;

    Config* GetConfig() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& r);

  private:
    float Float(const char* name) const;

    engine::Ref<engine::Camera> kandroCamera_;
    engine::Ref<Config> config_;
    std::unique_ptr<TargetCollision> targetCollision_;
    std::unique_ptr<SimpleCollision> simpleCollision_;
    std::unique_ptr<VolumetricCollision> volumetricCollision_;
    std::unique_ptr<SphericalCollision> sphericalCollision_;
    static inline engine::Ref<CameraCollision> instance_;
};

}  // namespace DunorGame::CameraSystem
