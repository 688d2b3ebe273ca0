/*
 * Runs a zone that changes the camera when a marked object enters and can undo the change on exit
 * or after a time. OnTriggerEnter stores the occupant in cameraTrigger and the old state in
 * oldParam0 to oldParam2, whose meaning depends on the event type; Exit reads them by the same
 * type, so Type must not change in between. Smooth parameter changes become tweens that Update
 * advances, and Update also runs the restore timer. The functions at the end register the types
 * and enum names.
 */
#include "game/camera/triggers/CameraEvent.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/config/Config.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/manager/CameraMode.h"
#include "game/camera/utils/Interpolation.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;

namespace {

// The active mode's configuration; none without a mode or for a mode that has none (the shop camera).
Config* ActiveConfig() {
    // Looked up afresh on each call, so a tween or a restore acts on the mode that is active at
    // that moment, not on the one that was active at entry.
    CameraMode* mode = CameraManager::Instance()->GetCameraMode();
    return mode ? mode->Configuration() : nullptr;
}

// The kinds that can be blended. With SmoothFloatParams these go through a tween, while booleans,
// strings and selections switch at once.
bool IsFloatLike(ConfigValue kind) {
    return kind == ConfigValue::Range || kind == ConfigValue::Vector2 || kind == ConfigValue::Vector3;
}

// Blends one parameter from t0 to t1 and writes it under the config mode and key stored with the
// tween, so it keeps addressing that mode after a switch to another. Without an active
// configuration the step is skipped, but the time in Update still runs on.
template <class V>
struct TweenOf : CameraEvent::ITween {
    V t0{};
    V t1{};
    void Interpolate(float t) override {
        Config* config = ActiveConfig();
        if (!config) return;
        const V v = Interpolation::LerpS(t0, t1, t);
        // Only the setter that matches V is compiled; the last branch serves Vector3.
        if constexpr (std::is_same_v<V, float>)
            config->SetFloat(mode, key, v);
        else if constexpr (std::is_same_v<V, Vector2>)
            config->SetVector2(mode, key, v);
        else
            config->SetVector3(mode, key, v);
    }
};

}  // namespace

struct CameraEvent::FloatTween : TweenOf<float> {};
struct CameraEvent::Vector2Tween : TweenOf<Vector2> {};
struct CameraEvent::Vector3Tween : TweenOf<Vector3> {};

// There are no fields to register: OnTriggerEnter only asks whether the component is present.
void CameraTrigger::Register(engine::TypeRegistry& r) {
    r.Type<CameraTrigger>("DunorGame.CameraSystem.CameraTrigger").Base<engine::Behaviour>();
}

// The value an entry blends to. Text comes from StringParam1, because StringParam0 holds the
// parameter's key.
CameraEvent::Value CameraEvent::NewValue() const {
    switch (ConfigParamValueType) {
        case ConfigValue::Bool:
            return ConfigParamBool;
        case ConfigValue::Range:
            return ConfigParamFloat;
        case ConfigValue::Vector3:
            return ConfigParamVector3;
        case ConfigValue::Vector2:
            return ConfigParamVector2;
        case ConfigValue::String:
        case ConfigValue::Selection:
            return StringParam1;
    }
    return {};
}

// The first marked object becomes the occupant and blocks further entries until Exit clears
// cameraTrigger. What is recorded depends on the type: key, value and config mode for ConfigParam,
// the config mode for ConfigMode, the camera mode's type for LookAt, and nothing for effects and
// messages.
void CameraEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->IsAlive() || !other->GetGameObject()) return;
    // An object without the marker only re-arms the timer; a second marked object while one is inside
    // changes nothing.
    if (!other->GetGameObject()->GetComponent<CameraTrigger>()) {
        if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
        return;
    }
    if (cameraTrigger) return;
    cameraTrigger = other;
    // Each entry records afresh, so that a restore undoes only what this entry changed.
    oldParam0 = oldParam1 = oldParam2 = std::monostate{};
    paramChanged = false;
    switch (Type) {
        case EventType::Effect:
            if (EffectManager* effects = EffectManager::Instance()) {
                if (CameraSystem::CameraEffect* effect = effects->Create(CameraEffect)) effect->Play();
            } else {
                engine::Log::Warning("CameraEvent: no effect manager to play the zone's effect", this);
            }
            break;
        case EventType::ConfigParam:
            if (Config* config = ActiveConfig(); config && !StringParam0.empty()) EnterConfigParam(*config);
            break;
        case EventType::ConfigMode:
            if (Config* config = ActiveConfig(); config && !StringParam0.empty()) {
                oldParam0 = config->GetCurrentMode();
                // Set only if this entry really switched the mode. If the configuration was
                // already in the zone's mode, paramChanged stays false and leaving the zone does
                // not switch anything.
                if (config->GetCurrentMode() != StringParam0)
                    paramChanged = config->SetCameraMode(StringParam0);
            }
            break;
        case EventType::LookAt:
            // Each end that is switched on needs its object, and at least one end must be on. The
            // recorded type later tells Exit which camera mode gets RestoreConfigurationName.
            if ((!LookAtFrom || LookAtFromObject) && (!LookAtTo || LookAtToObject) &&
                (LookAtFrom || LookAtTo))
                if (CameraSystem::CameraMode* mode = CameraManager::Instance()->GetCameraMode())
                    oldParam0 = mode->Type();
            break;
        case EventType::CustomMessage:
            if (!StringParam0.empty()) Send(StringParam0);
            break;
    }
    engine::Log::Info("CameraEvent: " + other->GetGameObject()->GetName() + " entered " + GetName(), this);
    if (RestoreOnTimeout) restorationTimeout = RestoreTimeout;
}

// Each old value must be read before the new one is written. The config mode is recorded too, so
// that the restore writes to the same mode even if the configuration has switched since. Smoothed
// kinds are not written here, because their tween starts from the old value.
void CameraEvent::EnterConfigParam(Config& config) {
    const std::string m = config.GetCurrentMode();
    const std::string& key = StringParam0;
    oldParam2 = m;
    oldParam0 = key;
    switch (ConfigParamValueType) {
        case ConfigValue::Bool:
            oldParam1 = config.GetBool(m, key);
            config.SetBool(m, key, ConfigParamBool);
            break;
        case ConfigValue::Range:
            oldParam1 = config.GetFloat(m, key);
            if (!SmoothFloatParams) config.SetFloat(m, key, ConfigParamFloat);
            break;
        case ConfigValue::Vector3:
            oldParam1 = config.GetVector3(m, key);
            if (!SmoothFloatParams) config.SetVector3(m, key, ConfigParamVector3);
            break;
        case ConfigValue::Vector2:
            oldParam1 = config.GetVector2(m, key);
            if (!SmoothFloatParams) config.SetVector2(m, key, ConfigParamVector2);
            break;
        case ConfigValue::String:
            // If there is no old text, oldParam1 stays empty and RestoreConfigParam leaves the
            // parameter alone. The same holds for selections.
            if (auto s = config.GetString(m, key)) oldParam1 = *s;
            config.SetString(m, key, StringParam1);
            break;
        case ConfigValue::Selection:
            if (auto s = config.GetSelection(m, key)) oldParam1 = *s;
            config.SetSelection(m, key, StringParam1);
            break;
    }
    if (SmoothFloatParams && IsFloatLike(ConfigParamValueType)) StartTween(m, key, oldParam1, NewValue());
}

// Both ends must hold the same blendable type; for a mixed pair, or for booleans and text, no
// tween is made. The list owns the tween until Update erases it.
void CameraEvent::StartTween(const std::string& mode, const std::string& key, const Value& from,
                             const Value& to) {
    std::unique_ptr<ITween> tween;
    if (const float* a = std::get_if<float>(&from); a && std::holds_alternative<float>(to)) {
        auto t = std::make_unique<FloatTween>();
        t->t0 = *a;
        t->t1 = std::get<float>(to);
        tween = std::move(t);
    } else if (const Vector2* b = std::get_if<Vector2>(&from); b && std::holds_alternative<Vector2>(to)) {
        auto t = std::make_unique<Vector2Tween>();
        t->t0 = *b;
        t->t1 = std::get<Vector2>(to);
        tween = std::move(t);
    } else if (const Vector3* c = std::get_if<Vector3>(&from); c && std::holds_alternative<Vector3>(to)) {
        auto t = std::make_unique<Vector3Tween>();
        t->t0 = *c;
        t->t1 = std::get<Vector3>(to);
        tween = std::move(t);
    }
    if (!tween) return;
    tween->mode = mode;
    tween->key = key;
    tween->time = SmoothTimeout;
    tween->timeout = SmoothTimeout;
    tweens.push_back(std::move(tween));
}

// Ends the occupant's stay. An exit counts only with RestoreOnExit and only for the collider that
// was recorded, a timeout only with RestoreOnTimeout. If both are on, whichever comes first
// restores, and the other then finds no occupant.
void CameraEvent::Exit(bool timeout, engine::Collider* other) {
    const bool byExit = !timeout && RestoreOnExit && other && other == cameraTrigger.Get();
    if ((timeout && RestoreOnTimeout) || byExit) {
        cameraTrigger = nullptr;
        switch (Type) {
            case EventType::ConfigParam:
                if (Config* config = ActiveConfig()) RestoreConfigParam(*config);
                break;
            case EventType::ConfigMode:
                if (Config* config = ActiveConfig(); config && paramChanged) {
                    if (const std::string* mode = std::get_if<std::string>(&oldParam0))
                        config->SetCameraMode(*mode);
                }
                break;
            case EventType::LookAt:
                if (RestoreConfiguration && !RestoreConfigurationName.empty()) {
                    // The pointer is null if entry recorded no type, and then no configuration is
                    // set.
                    const CameraSystem::Type* type = std::get_if<CameraSystem::Type>(&oldParam0);
                    CameraManager* manager = CameraManager::Instance();
                    if (type && manager->RegisteredMode(*type))
                        manager->SetDefaultConfiguration(*type, RestoreConfigurationName);
                }
                break;
            case EventType::CustomMessage:
                if (!StringParam1.empty()) Send(StringParam1);
                break;
            case EventType::Effect:
                break;
        }
        // Clearing the records keeps a later call from restoring the same state twice.
        oldParam0 = oldParam1 = oldParam2 = std::monostate{};
        paramChanged = false;
        engine::Log::Info(std::string("CameraEvent: ") + GetName() +
                              (timeout ? " restored on timeout" : " restored on exit"),
                          this);
        return;
    }
    // With no restore asked for, the zone is only freed for the next entry and its change stays.
    // With RestoreOnTimeout alone, leaving does nothing here and the timer frees it.
    if (!timeout && !RestoreOnExit && !RestoreOnTimeout) cameraTrigger = nullptr;
}

// Puts the recorded value back under its recorded mode and key. Nothing happens unless all three
// records are there.
void CameraEvent::RestoreConfigParam(Config& config) {
    const std::string* key = std::get_if<std::string>(&oldParam0);
    const std::string* mode = std::get_if<std::string>(&oldParam2);
    if (!key || !mode || std::holds_alternative<std::monostate>(oldParam1)) return;
    if (SmoothFloatParams && IsFloatLike(ConfigParamValueType)) {
        // The way back starts from the value as it is now. If an entry blend from 60 to 40 has
        // only reached 50, the restore runs from 50 to 60.
        Value current;
        if (std::holds_alternative<float>(oldParam1))
            current = config.GetFloat(*mode, *key);
        else if (std::holds_alternative<Vector2>(oldParam1))
            current = config.GetVector2(*mode, *key);
        else if (std::holds_alternative<Vector3>(oldParam1))
            current = config.GetVector3(*mode, *key);
        StartTween(*mode, *key, current, oldParam1);
        return;
    }
    // The type held in oldParam1 picks the setter. Strings and selections are both stored as
    // std::string, so only ConfigParamValueType can tell them apart. Other held types match no
    // branch and are ignored.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                config.SetBool(*mode, *key, v);
            else if constexpr (std::is_same_v<V, float>)
                config.SetFloat(*mode, *key, v);
            else if constexpr (std::is_same_v<V, Vector2>)
                config.SetVector2(*mode, *key, v);
            else if constexpr (std::is_same_v<V, Vector3>)
                config.SetVector3(*mode, *key, v);
            else if constexpr (std::is_same_v<V, std::string>) {
                if (ConfigParamValueType == ConfigValue::Selection)
                    config.SetSelection(*mode, *key, v);
                else
                    config.SetString(*mode, *key, v);
            }
        },
        oldParam1);
}

// Entry sends StringParam0 and the restore sends StringParam1; without a receiver the message is
// dropped.
void CameraEvent::Send(const std::string& message) {
    if (engine::GameObject* receiver = CustomObject.Get()) receiver->SendMessage(message);
}

void CameraEvent::Update() {
    const float dt = engine::Time::DeltaTime();
    for (size_t i = 0; i < tweens.size(); ++i) {
        ITween& tween = *tweens[i];
        tween.timeout -= dt;
        // A zero-length tween lands at once (and never divides by zero).
        const float ratio = tween.time > 0 ? tween.timeout / tween.time : -1.0f;
        // The share of the time that has passed: with 2 s in total and 1.5 s left, t = 1 - 0.75 =
        // 0.25. Once the time is overrun t is exactly 1, so the end value is written before the
        // tween is erased.
        const float t = ratio < 0 ? 1.0f : 1 - std::clamp(ratio, 0.0f, 1.0f);
        tween.Interpolate(t);
        if (tween.timeout < 0) {
            // One finished tween leaves per frame; the rest wait for the next pass.
            tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // The timer runs only while the zone has an occupant. It comes after the tweens, so a blend
    // started by this restore takes its first step in the next frame.
    if (cameraTrigger && RestoreOnTimeout) {
        restorationTimeout -= dt;
        if (restorationTimeout < 0) Exit(true, nullptr);
    }
}

// Registers the settings only; the occupant, the recorded values, the tweens and the running timer
// are left out.
void CameraEvent::Register(engine::TypeRegistry& r) {
    r.Type<CameraEvent>("DunorGame.CameraSystem.CameraEvent")
        .Base<engine::Behaviour>()
        .Field("Type", &CameraEvent::Type)
        .Field("CameraMode", &CameraEvent::CameraMode)
        .Field("StringParam0", &CameraEvent::StringParam0)
        .Field("StringParam1", &CameraEvent::StringParam1)
        .Field("ConfigParamValueType", &CameraEvent::ConfigParamValueType)
        .Field("ConfigParamBool", &CameraEvent::ConfigParamBool)
        .Field("ConfigParamString", &CameraEvent::ConfigParamString)
        .Field("ConfigParamFloat", &CameraEvent::ConfigParamFloat)
        .Field("ConfigParamVector2", &CameraEvent::ConfigParamVector2)
        .Field("ConfigParamVector3", &CameraEvent::ConfigParamVector3)
        .Field("CameraEffect", &CameraEvent::CameraEffect)
        .Field("CustomObject", &CameraEvent::CustomObject)
        .Field("RestoreOnExit", &CameraEvent::RestoreOnExit)
        .Field("SmoothFloatParams", &CameraEvent::SmoothFloatParams)
        .Field("SmoothTimeout", &CameraEvent::SmoothTimeout)
        .Field("LookAtFrom", &CameraEvent::LookAtFrom)
        .Field("LookAtTo", &CameraEvent::LookAtTo)
        .Field("LookAtFromObject", &CameraEvent::LookAtFromObject)
        .Field("LookAtToObject", &CameraEvent::LookAtToObject)
        .Field("RestoreOnTimeout", &CameraEvent::RestoreOnTimeout)
        .Field("RestoreTimeout", &CameraEvent::RestoreTimeout)
        .Field("RestoreConfiguration", &CameraEvent::RestoreConfiguration)
        .Field("RestoreConfigurationName", &CameraEvent::RestoreConfigurationName);
}

// The strings are the registered names and do not follow a renamed enumerator by themselves, so
// each pair has to be kept in step by hand.
void RegisterCameraTriggerTypes(engine::TypeRegistry& r) {
    r.Enum<EventType>("DunorGame.CameraSystem.EventType", {{"Effect", EventType::Effect},
                                                           {"ConfigParam", EventType::ConfigParam},
                                                           {"ConfigMode", EventType::ConfigMode},
                                                           {"LookAt", EventType::LookAt},
                                                           {"CustomMessage", EventType::CustomMessage}});
    r.Enum<ConfigValue>("DunorGame.CameraSystem.ConfigValue", {{"Bool", ConfigValue::Bool},
                                                               {"Range", ConfigValue::Range},
                                                               {"Vector3", ConfigValue::Vector3},
                                                               {"Vector2", ConfigValue::Vector2},
                                                               {"String", ConfigValue::String},
                                                               {"Selection", ConfigValue::Selection}});
    r.Enum<EffectType>("DunorGame.CameraSystem.EffectManager.Type",
                       {{"Explosion", EffectType::Explosion},
                        {"Stomp", EffectType::Stomp},
                        {"Earthquake", EffectType::Earthquake},
                        {"Yes", EffectType::Yes},
                        {"No", EffectType::No},
                        {"FireKick", EffectType::FireKick},
                        {"SprintShake", EffectType::SprintShake}});
    r.Enum<CameraSystem::Type>("DunorGame.CameraSystem.Type",
                               {{"ThirdPerson", Type::ThirdPerson},
                                {"ThirdPersonVehicle", Type::ThirdPersonVehicle},
                                {"RTS", Type::RTS},
                                {"RPG", Type::RPG},
                                {"LookAt", Type::LookAt},
                                {"Orbit", Type::Orbit},
                                {"Dead", Type::Dead},
                                {"FPS", Type::FPS},
                                {"Debug", Type::Debug},
                                {"None", Type::None},
                                {"Shop", Type::Shop},
                                {"Fly", Type::Fly}});
    CameraTrigger::Register(r);
    CameraEvent::Register(r);
}

}  // namespace DunorGame::CameraSystem
