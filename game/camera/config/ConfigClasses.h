/*
 * Declares the camera configuration classes through one macro, since they differ only in name and
 * built-in sets. Awake() calls the class's LoadDefault(), which replaces the stored sets, so
 * values changed at run time are lost on a reload unless the file holds them.
 */
#pragma once

#include "game/camera/config/Config.h"

namespace DunorGame::CameraSystem {

// The configuration classes: each builds its own built-in sets and reloads them (with its file) on
// creation and whenever its mode asks.
#define DUNOR_CAMERA_CONFIG_CLASS(Name)                          \
    class Name : public Config {                                 \
      public:                                                    \
        void LoadDefault() override;                             \
        void Awake() override {                                  \
            Config::Awake();                                     \
            LoadDefault();                                       \
        }                                                        \
        std::string ClassName() const override { return #Name; } \
        static OrderedMap<ParamMap> Defaults();                  \
        static void Register(engine::TypeRegistry& r);           \
    };

// The class name is also the text ClassName() returns, and that picks the file and resource:
// CarConfig reads "Config/CarConfig" as its resource. Renaming a class without renaming its data
// leaves it on built-in values.
DUNOR_CAMERA_CONFIG_CLASS(ThirdPersonConfig)
DUNOR_CAMERA_CONFIG_CLASS(CarConfig)
DUNOR_CAMERA_CONFIG_CLASS(FlyConfig)
DUNOR_CAMERA_CONFIG_CLASS(CollisionConfig)
DUNOR_CAMERA_CONFIG_CLASS(DeadConfig)
DUNOR_CAMERA_CONFIG_CLASS(DebugConfig)
DUNOR_CAMERA_CONFIG_CLASS(EmptyConfig)
DUNOR_CAMERA_CONFIG_CLASS(LookAtConfig)
DUNOR_CAMERA_CONFIG_CLASS(FPSConfig)
DUNOR_CAMERA_CONFIG_CLASS(OrbitConfig)
DUNOR_CAMERA_CONFIG_CLASS(RPGConfig)
DUNOR_CAMERA_CONFIG_CLASS(RTSConfig)

#undef DUNOR_CAMERA_CONFIG_CLASS

void RegisterCameraConfigTypes(engine::TypeRegistry& r);

}  // namespace DunorGame::CameraSystem
