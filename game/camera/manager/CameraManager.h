#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraMode.h"

namespace DunorGame::CameraSystem {

// Owns the game camera and lets one camera mode at a time drive it, blending from the previous mode's
// pose when the mode changes.
class CameraManager : public engine::Behaviour {
  public:
    using OnTransitionFinished = std::function<void()>;

    // The pose that a blend moves from the old mode's view towards the new mode's.
    struct CameraTransform {
        engine::Vector3 pos;
        engine::Quaternion rot;
        float fov = 60;
        engine::Vector3 posVel;
        engine::Vector3 rotVel;
        float fovVel = 0;
        float timeout = 0;
        float speedRatio = 1;

        CameraTransform() = default;
        explicit CameraTransform(const engine::Camera& camera);
        // One blend step towards the camera's pose (which the mode has just set), written back to the
        // camera. True while the blend goes on: it ends only when the pose has arrived.
        bool Interpolate(engine::Camera& cam, float speed, float timeMax);
    };

    static constexpr engine::Vector3 PointBounds{0.1f, 0.1f, 0.1f};

    engine::Ref<engine::Camera> KandroCamera;
    float NormalTransitionSpeed = 0.5f;
    float NormalTransitionTimeMax = 1.0f;
    float FastTransitionSpeed = 0.2f;
    float FastTransitionTimeMax = 0.5f;
    bool FastTranslation = false;
    engine::Ref<CameraMode> ActivateModeOnStart;
    engine::Ref<CameraMode> CameraModeOnDead;
    engine::Ref<CameraMode> CameraModeOnFly;
    engine::Ref<engine::Transform> CameraTarget;
    engine::Ref<CameraMode> currMode;

    // The living manager; else the one under the camera root, made there as "CameraManager".
    static CameraManager* Instance();
    static bool HasInstance() { return instance_.Get() != nullptr; }
    // The camera effects' after-update, set by the effect manager while it lives.
    static inline std::function<void()> EffectsPostUpdate;

    float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
    float TransitionTimeMax() const {
        return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax;
    }

    CameraMode* SetMode(CameraMode* cameraMode, bool FastTranslation);
    void SetCameraTarget(engine::Transform* target);
    CameraMode* GetCameraMode() const { return currMode.Get(); }
    // Throws engine::ArgumentException when the mode's kind is already registered.
    void RegisterMode(CameraMode* cameraMode);
    // Throws engine::ArgumentException when no mode of the kind is registered.
    void SetDefaultConfiguration(Type cameraMode, const std::string& configuration);
    // Returns an id for UnregisterTransitionCallback.
    int RegisterTransitionCallback(OnTransitionFinished callback);
    void UnregisterTransitionCallback(int id);
    bool IsInCameraFrustrum(const engine::Vector3& point) const;
    void Initialize() {}
    // Logs the active mode, the blend, the camera and a view-collision probe from the target to the
    // camera (a diagnostic for scripted runs).
    void ReportCamera();

    bool InTransition() const { return transition_; }
    CameraMode* RegisteredMode(Type type) const;
    const CameraTransform& BlendState() const { return oldModeTransform_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& r);

  private:
    std::map<Type, engine::Ref<CameraMode>> cameraModes_;
    bool transition_ = false;
    CameraTransform oldModeTransform_;
    std::vector<std::pair<int, OnTransitionFinished>> finishedCallbak_;
    int nextCallbackId_ = 1;
    static inline engine::Ref<CameraManager> instance_;
};

}  // namespace DunorGame::CameraSystem
