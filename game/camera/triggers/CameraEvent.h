#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/camera/config/Param.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/manager/CameraType.h"

namespace DunorGame::CameraSystem {

class Config;

enum class EventType { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };

// Marks the object whose entry into a camera zone changes the camera (the followed character).
class CameraTrigger : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& r);
};

// A trigger volume that changes the camera while a CameraTrigger object is inside: plays an effect,
// changes one parameter of the active mode's configuration (at once or by a tween), switches its
// configuration mode, remembers the active mode for a look-at, or sends a named message. It can undo
// the change on exit or after a timeout.
class CameraEvent : public engine::Behaviour {
  public:
    // A remembered value: empty when the entry recorded nothing.
    using Value = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3, std::string,
                               CameraSystem::Type>;

    // A smooth change of one float-like parameter of a configuration mode of the active mode.
    struct ITween {
        std::string mode;
        std::string key;
        float time = 0;
        float timeout = 0;
        virtual ~ITween() = default;
        virtual void Interpolate(float t) = 0;
    };
    struct FloatTween;
    struct Vector2Tween;
    struct Vector3Tween;

    EventType Type = EventType::Effect;
    // Scene data only; the zone acts on whichever mode is active.
    CameraSystem::Type CameraMode = CameraSystem::Type::ThirdPerson;
    std::string StringParam0;
    std::string StringParam1;
    ConfigValue ConfigParamValueType = ConfigValue::Bool;
    bool ConfigParamBool = false;
    std::string ConfigParamString;
    float ConfigParamFloat = 0;
    engine::Vector2 ConfigParamVector2;
    engine::Vector3 ConfigParamVector3;
    EffectType CameraEffect = EffectType::Explosion;
    engine::Ref<engine::GameObject> CustomObject;
    bool RestoreOnExit = false;
    bool SmoothFloatParams = false;
    float SmoothTimeout = 0;
    bool LookAtFrom = false;
    bool LookAtTo = false;
    engine::Ref<engine::Transform> LookAtFromObject;
    engine::Ref<engine::Transform> LookAtToObject;
    bool RestoreOnTimeout = false;
    float RestoreTimeout = 0;
    bool RestoreConfiguration = false;
    std::string RestoreConfigurationName;

    engine::Ref<engine::Collider> cameraTrigger;
    Value oldParam0;
    Value oldParam1;
    Value oldParam2;
    float restorationTimeout = 0;
    bool paramChanged = false;
    std::vector<std::unique_ptr<ITween>> tweens;

    // The restore; timeout tells a timed restore from an exit of `other`.
    void Exit(bool timeout, engine::Collider* other);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override { Exit(false, other); }
    void Update() override;

    static void Register(engine::TypeRegistry& r);

  private:
    void EnterConfigParam(Config& config);
    void RestoreConfigParam(Config& config);
    // Starts a tween of the float-like parameter `key` of configuration mode `mode`.
    void StartTween(const std::string& mode, const std::string& key, const Value& from, const Value& to);
    Value NewValue() const;
    void Send(const std::string& message);
};

void RegisterCameraTriggerTypes(engine::TypeRegistry& r);

}  // namespace DunorGame::CameraSystem
