/*
 * Works out how far the camera may stand from its target when scenery is in the way.
 * ProcessCollision first pulls the look-at point towards the head if something stands between
 * them, then lets the algorithm named in the config measure the free distance behind that point.
 * Awake builds the algorithms around one shared config, so it has to run before ProcessCollision.
 * The speed and tolerance getters read the same config, so they follow its blending between modes.
 */
#include "game/camera/collision/CameraCollision.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/manager/CameraManager.h"

namespace DunorGame::CameraSystem {

using engine::Vector3;

// The newest instance to wake becomes the recorded one. A CollisionConfig is preferred, and a
// plain Config on the same object is the fallback. All four collision helpers receive that same
// config.
void CameraCollision::Awake() {
    instance_ = this;
    Enabled = true;
    kandroCamera_ = CameraManager::Instance()->KandroCamera;
    config_ = GetComponent<CollisionConfig>();
    if (!config_) config_ = GetComponent<Config>();
    Config* cfg = config_.Get();
    targetCollision_ = std::make_unique<TargetCollision>(cfg);
    simpleCollision_ = std::make_unique<SimpleCollision>(cfg);
    volumetricCollision_ = std::make_unique<VolumetricCollision>(cfg);
    sphericalCollision_ = std::make_unique<SphericalCollision>(cfg);
}

void CameraCollision::Start() {
    // A manager found before its own creation may not have had its camera yet.
    if (!kandroCamera_) kandroCamera_ = CameraManager::Instance()->KandroCamera;
    // Copied once; the camera does not follow later changes of this parameter from here.
    if (engine::Camera* camera = kandroCamera_.Get(); camera && config_)
        camera->nearClipPlane = Float("NearClipPlane");
}

void CameraCollision::OnDestroy() {
    // A newer instance may have taken the record since, and it must not be wiped by the old one
    // leaving.
    if (instance_.Get() == this) instance_ = nullptr;
}

Config* CameraCollision::GetConfig() const {
    return config_.Get();
}

// Gives the blended working value, so during a mode change it lies between the two modes' values.
// A missing config is reported with the object's name.
float CameraCollision::Float(const char* name) const {
    if (!config_) throw engine::NullReferenceException("CameraCollision: no CollisionConfig on " + GetName());
    return config_->GetFloat(name);
}

// These spellings must match the options of the "CollisionAlgorithm" selection. Null means an
// unknown name, which ProcessCollision turns into an exception.
ViewCollision* CameraCollision::GetCollisionAlgorithm(const std::string& name) const {
    if (name == "Simple") return simpleCollision_.get();
    if (name == "Spherical") return sphericalCollision_.get();
    if (name == "Volumetric") return volumetricCollision_.get();
    return nullptr;
}

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(const engine::Collider* coll) const {
    return ViewCollision::GetCollisionClass(coll, config_->GetString("IgnoreCollisionTag").value_or(""),
                                            config_->GetString("TransparentCollisionTag").value_or(""));
}

void CameraCollision::ProcessCollision(const Vector3& cameraTarget, const Vector3& targetHead,
                                       const Vector3& dir, float distance, float& collisionTarget,
                                       float& collisionDistance) {
    // Switched off, the target keeps its full way from the head and the camera its full distance.
    if (!Enabled) {
        collisionTarget = 1;
        collisionDistance = distance;
        return;
    }
    const float t = targetCollision_->CalculateTarget(targetHead, cameraTarget);
    collisionTarget = t;
    // Linear blend from head to target: with the head at x = 0, the target at x = 2 and t = 0.25,
    // the camera looks at x = 0.5.
    const Vector3 effectiveTarget = targetHead * (1 - t) + cameraTarget * t;
    // A selection is read from the current mode and is not blended, so the algorithm changes at
    // once with the mode.
    const std::string name = config_->GetSelection("CollisionAlgorithm").value_or("");
    ViewCollision* algorithm = GetCollisionAlgorithm(name);
    if (!algorithm)
        throw engine::ArgumentException("CameraCollision: unknown CollisionAlgorithm \"" + name + "\"");
    collisionDistance = algorithm->Process(effectiveTarget, dir, distance);
}

float CameraCollision::GetRaycastTolerance() const {
    return Float("RaycastTolerance");
}
float CameraCollision::GetClipSpeed() const {
    return Float("ClipSpeed");
}
float CameraCollision::GetTargetClipSpeed() const {
    return Float("TargetClipSpeed");
}
float CameraCollision::GetReturnSpeed() const {
    return Float("ReturnSpeed");
}
float CameraCollision::GetReturnTargetSpeed() const {
    return Float("ReturnTargetSpeed");
}
float CameraCollision::GetHeadOffset() const {
    return Float("HeadOffset");
}

void CameraCollision::Register(engine::TypeRegistry& r) {
    r.Type<CameraCollision>("DunorGame.CameraSystem.CameraCollision")
        .Base<engine::Behaviour>()
        .Field("Enabled", &CameraCollision::Enabled);
}

void IgnoreCollision::Register(engine::TypeRegistry& r) {
    r.Type<IgnoreCollision>("DunorGame.CameraSystem.IgnoreCollision").Base<engine::Behaviour>();
}

void TransparentCollision::Register(engine::TypeRegistry& r) {
    r.Type<TransparentCollision>("DunorGame.CameraSystem.TransparentCollision").Base<engine::Behaviour>();
}

}  // namespace DunorGame::CameraSystem
