#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/camera/config/Config.h"

namespace DunorGame::CameraSystem {

struct RayHitComparer {
    bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const {
        return a.distance < b.distance;
    }
};

// One way of finding how far the camera may stand behind its target.
class ViewCollision {
  public:
    enum class CollisionClass { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

    explicit ViewCollision(Config* config) : config_(config) {}
    virtual ~ViewCollision() = default;

    // The allowed distance from cameraTarget against the view direction, at most `distance`.
    virtual float Process(const engine::Vector3& cameraTarget, const engine::Vector3& dir,
                          float distance) = 0;

    static CollisionClass GetCollisionClass(const engine::Collider* coll, const std::string& ignoreTag,
                                            const std::string& transparentTag);
    static void UpdateTransparency(const engine::Collider* coll);

  protected:
    // Walks the hits nearest first: the nearest blocking one gives its distance minus the tolerance, every
    // see-through one is faded; the result is at most `distance` and at least "MinDistance".
    float Resolve(std::vector<engine::RaycastHit>& hits, float distance, float tolerance) const;
    float Param(const char* name) const;
    std::string IgnoreTag() const;
    std::string TransparentTag() const;

    engine::Ref<Config> config_;
};

class SimpleCollision final : public ViewCollision {
  public:
    using ViewCollision::ViewCollision;
    float Process(const engine::Vector3& cameraTarget, const engine::Vector3& dir, float distance) override;

  private:
    std::vector<engine::RaycastHit> hits_;
};

class SphericalCollision final : public ViewCollision {
  public:
    using ViewCollision::ViewCollision;
    float Process(const engine::Vector3& cameraTarget, const engine::Vector3& dir, float distance) override;

  private:
    std::vector<engine::RaycastHit> hits_;
};

class VolumetricCollision final : public ViewCollision {
  public:
    static constexpr float offset = -0.5f;
    static constexpr int maxRays = 4;

    explicit VolumetricCollision(Config* config) : ViewCollision(config) { hits_.reserve(16); }
    float Process(const engine::Vector3& cameraTarget, const engine::Vector3& dir, float distance) override;

  private:
    std::vector<engine::RaycastHit> hits_;
    engine::Vector2 coneRadius_;
};

// Pulls the look-at point towards the head when something stands between them.
class TargetCollision {
  public:
    explicit TargetCollision(Config* config) : config_(config) {}
    // The fraction 0..1 of the way from the head to the camera target that stays clear.
    float CalculateTarget(const engine::Vector3& targetHead, const engine::Vector3& cameraTarget);

  private:
    std::vector<engine::RaycastHit> hits_;
    engine::Ref<Config> config_;
};

}  // namespace DunorGame::CameraSystem
