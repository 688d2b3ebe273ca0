/*
 * Builds the built-in parameter sets of the twelve camera configuration classes and ties them into
 * loading and type registration. A chained builder fills one set, a plain function fixes the
 * names, values and ranges of that set, and Defaults() makes one such set for each mode of a
 * class. LoadDefault() hands the result to LoadDefaults() in the base class, which stores it and
 * then lays the file over it, so the numbers here are starting values. Nothing is cached between
 * calls, so a reload begins again from newly made parameters.
 */
#include "game/camera/config/ConfigClasses.h"

#include <initializer_list>

#include "engine/core/Reflect.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;

namespace {

// Builds one stored set; every call makes parameters of its own.
class SetBuilder {
  public:
    // The value comes before its bounds: Range("FOV", 60, 20, 100) starts at 60 within 20 to 100.
    // Returning the builder lets calls chain on an unnamed temporary, which lives until the end of
    // the full expression, so the reference must not be kept beyond it.
    SetBuilder& Range(const char* name, float value, float min, float max) {
        set_.Set(name, std::make_shared<RangeParam>(value, min, max));
        return *this;
    }
    SetBuilder& Bool(const char* name, bool value) {
        set_.Set(name, std::make_shared<BoolParam>(value));
        return *this;
    }
    SetBuilder& Vec3(const char* name, Vector3 value) {
        set_.Set(name, std::make_shared<Vector3Param>(value));
        return *this;
    }
    SetBuilder& Vec2(const char* name, Vector2 value) {
        set_.Set(name, std::make_shared<Vector2Param>(value));
        return *this;
    }
    SetBuilder& String(const char* name, const char* value) {
        set_.Set(name, std::make_shared<StringParam>(value));
        return *this;
    }
    // The index refers to a position in the list passed with it, so reordering the options changes
    // what an unchanged index means.
    SetBuilder& Selection(const char* name, int index, std::vector<std::string> options) {
        set_.Set(name, std::make_shared<SelectionParam>(index, std::move(options)));
        return *this;
    }
    // Must be the last call of a chain, because the move leaves the builder's map in an
    // unspecified state. Returning the member without the move would copy the map, and the copy
    // would point at the same parameters.
    ParamMap Build() { return std::move(set_); }

  private:
    ParamMap set_;
};

using SetFn = ParamMap (*)();

// Modes of equal content, in order.
OrderedMap<ParamMap> SameSets(std::initializer_list<const char*> modes, SetFn build) {
    // The builder function runs once per mode instead of one finished set being copied. A set
    // holds shared pointers, so copies would share their parameters, and a SetFloat() on "Crouch"
    // would also change "Default".
    OrderedMap<ParamMap> out;
    for (const char* mode : modes) out.Set(mode, build());
    return out;
}

// Base set for all thirteen third-person modes; Defaults() then replaces single entries in some of
// them. A name added here therefore reaches each mode at once, which keeps the sets alike when one
// mode blends into another.
ParamMap ThirdPersonSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 2, 0, 10)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("RotationYMax", 80, 0, 80)
        .Range("RotationYMin", -80, -80, 0)
        .Vec3("TargetOffset", {0, 0, 0})
        .Range("FollowCoef", 1, 0, 10)
        .Range("Spring", 0, 0, 1)
        .Range("DefaultYRotation", 0, -80, 80)
        .Range("AutoYRotation", 0, 0, 1)
        .Vec2("DeadZone", {0, 0})
        .Bool("Orthographic", false)
        .Build();
}

// Holds the thirteen third-person names with the same values, plus seven for automatic turning and
// reset. The lower bounds of SpeedRollback, AutoTurnMinSpeed, AutoTurnMaxSpeed and
// AutoTurnAcceleration lie above zero, unlike those of the plain speeds.
ParamMap CarSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 2, 0, 10)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("RotationYMax", 80, 0, 80)
        .Range("RotationYMin", -80, -80, 0)
        .Vec3("TargetOffset", {0, 0, 0})
        .Range("FollowCoef", 1, 0, 10)
        .Range("Spring", 0, 0, 1)
        .Range("DefaultYRotation", 0, -80, 80)
        .Range("AutoYRotation", 0, 0, 1)
        .Vec2("DeadZone", {0, 0})
        .Range("WhenRotateSpeed", 20, 0, 300)
        .Range("SpeedRollback", 0.03f, 0.001f, 1)
        .Range("AutoResetTimeout", 1, 0, 360)
        .Range("AutoTurnMinSpeed", 5, 0.1f, 720)
        .Range("AutoTurnMaxSpeed", 180, 1, 720)
        .Range("AutoTurnAcceleration", 1.1f, 1, 10)
        .Bool("AutoReset", true)
        .Bool("Orthographic", false)
        .Build();
}

// Matches the car set except that DefaultYRotation is absent, so code used with both
// configurations can't count on that name being built in.
ParamMap FlySet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 2, 0, 10)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("RotationYMax", 80, 0, 80)
        .Range("RotationYMin", -80, -80, 0)
        .Vec3("TargetOffset", {0, 0, 0})
        .Range("FollowCoef", 1, 0, 10)
        .Range("Spring", 0, 0, 1)
        .Range("AutoYRotation", 0, 0, 1)
        .Vec2("DeadZone", {0, 0})
        .Range("WhenRotateSpeed", 20, 0, 300)
        .Range("SpeedRollback", 0.03f, 0.001f, 1)
        .Range("AutoResetTimeout", 1, 0, 360)
        .Range("AutoTurnMinSpeed", 5, 0.1f, 720)
        .Range("AutoTurnMaxSpeed", 180, 1, 720)
        .Range("AutoTurnAcceleration", 1.1f, 1, 10)
        .Bool("AutoReset", true)
        .Bool("Orthographic", false)
        .Build();
}

// Describes view collision and not a camera mode, which is why it is the one set here without
// Orthographic, and why it has no FOV either. ConeSegments starts at its lower bound of 3, so it
// can only be raised within its range.
ParamMap CollisionSet() {
    return SetBuilder()
        .Range("MinDistance", 0.5f, 0, 10)
        .Range("ReturnSpeed", 0.4f, 0, 1)
        .Range("ClipSpeed", 0.05f, 0, 1)
        .String("IgnoreCollisionTag", "Player")
        .String("TransparentCollisionTag", "CameraTransparent")
        .Range("TargetSphereRadius", 0.5f, 0, 1)
        .Range("RaycastTolerance", 0.5f, 0, 1)
        .Range("TargetClipSpeed", 0.1f, 0, 1)
        .Range("ReturnTargetSpeed", 0.1f, 0, 1)
        .Range("SphereCastRadius", 0.1f, 0, 1)
        .Range("SphereCastTolerance", 0.5f, 0, 1)
        .Selection("CollisionAlgorithm", 0, {"Simple", "Spherical", "Volumetric"})
        .Vec2("ConeRadius", {0.5f, 1})
        .Range("ConeSegments", 3, 3, 10)
        .Range("HeadOffset", 1.6f, 0, 10)
        .Range("NearClipPlane", 0.01f, 0, 1)
        .Build();
}

// RotationSpeed runs from -10 to 10 here, so its sign can carry a direction; the other sets start
// their rotation speeds at 0. It is also one value and not an X and Y pair.
ParamMap DeadSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 2, 0, 10)
        .Range("RotationSpeed", 0.5f, -10, 10)
        .Range("Angle", 50, 0, 80)
        .Vec3("TargetOffset", {0, 0, 0})
        .Bool("Collision", true)
        .Bool("Orthographic", false)
        .Build();
}

ParamMap LookAtSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Bool("InterpolateTarget", true)
        .Bool("Orthographic", false)
        .Build();
}

// MoveSpeed ranges from 0 to 1 here but from 0 to 10 in the RTS set, so a value can't be carried
// over by name alone.
ParamMap DebugSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Bool("Orthographic", false)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("MoveSpeed", 0.5f, 0, 1)
        .Build();
}

// Has no FOV, unlike the other camera mode sets, so code that handles any mode may expect
// Orthographic but not FOV.
ParamMap EmptySet() {
    return SetBuilder().Bool("Orthographic", false).Build();
}

// Distance, DistanceMin and DistanceMax share the range 0 to 100, so the ranges alone don't keep
// them in order; the defaults do, with 2 below 10 below 50. Keep that order when changing one of
// them. AngleY and AngleZoomMin both start at 50.
ParamMap RTSSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 10, 0, 100)
        .Range("DistanceMin", 2, 0, 100)
        .Range("DistanceMax", 50, 0, 100)
        .Range("ZoomSpeed", 0.5f, 0, 10)
        .Bool("EnableZoom", true)
        .Bool("EnableRotation", true)
        .Range("DefaultAngleX", 45, -180, 180)
        .Range("RotationSpeed", 8, 0, 10)
        .Range("GroundOffset", 0, -100, 100)
        .Range("AngleY", 50, 0, 85)
        .Range("AngleZoomMin", 50, 0, 85)
        .Bool("FollowTargetY", true)
        .Bool("DraggingMove", true)
        .Bool("ScreenBorderMove", true)
        .Range("ScreenBorderOffset", 10, 1, 500)
        .Range("ScreenBorderSpeed", 1, 0, 10)
        .Bool("KeyMove", true)
        .Range("MoveSpeed", 1, 0, 10)
        .Vec2("MapCenter", {0, 0})
        .Vec2("MapSize", {100, 100})
        .Range("SoftBorder", 5, 0, 20)
        .Bool("DisableHorizontal", false)
        .Bool("DisableVertical", false)
        .Range("DragMomentum", 1, 0, 3)
        .Bool("Orthographic", false)
        .Range("OrthoMin", 1, 0, 100)
        .Range("OrthoMax", 50, 0, 100)
        .Build();
}

// The switches here are worded the other way round from the RTS and RPG sets: DisableZoom is false
// where those have EnableZoom true. The vertical limits reach 90 degrees either way instead of 80,
// and there is no Distance entry.
ParamMap OrbitSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("ZoomSpeed", 2, 0, 10)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("PanSpeed", 1, 0, 10)
        .Range("RotationYMax", 90, 0, 90)
        .Range("RotationYMin", -90, -90, 0)
        .Bool("DragLimits", false)
        .Vec2("DragLimitX", {-10, 10})
        .Vec2("DragLimitY", {-10, 10})
        .Vec2("DragLimitZ", {-10, 10})
        .Bool("DisablePan", false)
        .Bool("DisableZoom", false)
        .Bool("DisableRotation", false)
        .Range("TargetInterpolation", 0.5f, 0, 1)
        .Bool("Orthographic", false)
        .Build();
}

// Shares its zoom, angle and orthographic entries with the RTS set at equal values, leaves out the
// map, border and movement ones, and adds TargetOffset, Spring and DeadZone.
ParamMap RPGSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("Distance", 10, 0, 100)
        .Range("DistanceMin", 2, 0, 100)
        .Range("DistanceMax", 50, 0, 100)
        .Range("ZoomSpeed", 0.5f, 0, 10)
        .Bool("EnableZoom", true)
        .Range("DefaultAngleX", 45, -180, 180)
        .Bool("EnableRotation", true)
        .Range("RotationSpeed", 8, 0, 10)
        .Range("AngleY", 50, 0, 85)
        .Range("AngleZoomMin", 50, 0, 85)
        .Vec3("TargetOffset", {0, 0, 0})
        .Range("Spring", 0, 0, 1)
        .Vec2("DeadZone", {0, 0})
        .Bool("Orthographic", false)
        .Range("OrthoMin", 1, 0, 100)
        .Range("OrthoMax", 50, 0, 100)
        .Build();
}

// Has no Distance, FollowCoef or Spring, so code written for the third-person set can't read those
// names from this one.
ParamMap FPSSet() {
    return SetBuilder()
        .Range("FOV", 60, 20, 100)
        .Range("RotationSpeedX", 8, 0, 10)
        .Range("RotationSpeedY", 5, 0, 10)
        .Range("RotationYMax", 80, 0, 80)
        .Range("RotationYMin", -80, -80, 0)
        .Vec3("TargetOffset", {0, 0, 0})
        .Bool("Orthographic", false)
        .Bool("HideTarget", true)
        .Build();
}

// Puts a whole new parameter under the name, so the bounds must be given again even when only the
// value differs from the base set.
void SetRange(ParamMap& set, const char* name, float value, float min, float max) {
    set.Set(name, std::make_shared<RangeParam>(value, min, max));
}

}  // namespace

// Default, Crouch, Sprint and Ragdoll keep the base values; the loops below adjust the other nine.
// Mode names in those loops must match this list exactly, since they are used as lookup keys.
OrderedMap<ParamMap> ThirdPersonConfig::Defaults() {
    OrderedMap<ParamMap> modes =
        SameSets({"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb", "BigFoot",
                  "MechSpider", "Transformer", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"},
                 ThirdPersonSet);
    // Aiming narrows FOV from 60 to 40 and drops FollowCoef from 1 to 0.
    for (const char* aim : {"Aim", "MeleeAim"}) {
        SetRange(modes[aim], "FOV", 40, 20, 100);
        SetRange(modes[aim], "FollowCoef", 0, 0, 10);
    }
    for (const char* mode : {"WallClimb", "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint"})
        SetRange(modes[mode], "FollowCoef", 0, 0, 10);
    // Vertical rotation narrows from 80 to 50 degrees each way. The bounds stay at 80 and -80, so
    // the wider limits remain within the range.
    for (const char* mode : {"SuperFlyNearWalls", "Transformer"}) {
        SetRange(modes[mode], "FollowCoef", 0, 0, 10);
        SetRange(modes[mode], "RotationYMax", 50, 0, 80);
        SetRange(modes[mode], "RotationYMin", -50, -80, 0);
    }
    return modes;
}

// The four modes start out equal, so switching between them blends between identical values until
// a file or a setter makes them differ. They still need separate entries, because parameters are
// stored and changed by mode.
OrderedMap<ParamMap> CarConfig::Defaults() {
    return SameSets({"Default", "Bike", "Tank", "Helicopter"}, CarSet);
}
OrderedMap<ParamMap> FlyConfig::Defaults() {
    return SameSets({"Default", "Glide"}, FlySet);
}
OrderedMap<ParamMap> CollisionConfig::Defaults() {
    return SameSets({"Default"}, CollisionSet);
}
OrderedMap<ParamMap> DeadConfig::Defaults() {
    return SameSets({"Default"}, DeadSet);
}
OrderedMap<ParamMap> DebugConfig::Defaults() {
    return SameSets({"Default"}, DebugSet);
}
OrderedMap<ParamMap> EmptyConfig::Defaults() {
    return SameSets({"Default"}, EmptySet);
}
OrderedMap<ParamMap> LookAtConfig::Defaults() {
    return SameSets({"Default"}, LookAtSet);
}
OrderedMap<ParamMap> FPSConfig::Defaults() {
    return SameSets({"Default", "Crouch"}, FPSSet);
}
OrderedMap<ParamMap> OrbitConfig::Defaults() {
    return SameSets({"Default"}, OrbitSet);
}
OrderedMap<ParamMap> RPGConfig::Defaults() {
    return SameSets({"Default", "Interior"}, RPGSet);
}
OrderedMap<ParamMap> RTSConfig::Defaults() {
    return SameSets({"Default"}, RTSSet);
}

// Defaults() is static and resolves to the class's own version, so each class needs its own
// LoadDefault() body; one in the base could not reach it. The # operator turns the class name into
// text, which joins the prefix to give, for example, "DunorGame.CameraSystem.CarConfig". Renaming
// a class therefore changes its registered name too.
#define DUNOR_CAMERA_CONFIG_DEFINE(Name)                              \
    void Name::LoadDefault() {                                        \
        LoadDefaults(Defaults());                                     \
    }                                                                 \
    void Name::Register(engine::TypeRegistry& r) {                    \
        r.Type<Name>("DunorGame.CameraSystem." #Name).Base<Config>(); \
    }

// A new configuration class needs a line here, a Defaults() body above, a declaration in the
// header and a Register() call below. Leaving out the last still compiles, but the type is then
// not registered by this function.
DUNOR_CAMERA_CONFIG_DEFINE(ThirdPersonConfig)
DUNOR_CAMERA_CONFIG_DEFINE(CarConfig)
DUNOR_CAMERA_CONFIG_DEFINE(FlyConfig)
DUNOR_CAMERA_CONFIG_DEFINE(CollisionConfig)
DUNOR_CAMERA_CONFIG_DEFINE(DeadConfig)
DUNOR_CAMERA_CONFIG_DEFINE(DebugConfig)
DUNOR_CAMERA_CONFIG_DEFINE(EmptyConfig)
DUNOR_CAMERA_CONFIG_DEFINE(LookAtConfig)
DUNOR_CAMERA_CONFIG_DEFINE(FPSConfig)
DUNOR_CAMERA_CONFIG_DEFINE(OrbitConfig)
DUNOR_CAMERA_CONFIG_DEFINE(RPGConfig)
DUNOR_CAMERA_CONFIG_DEFINE(RTSConfig)

#undef DUNOR_CAMERA_CONFIG_DEFINE

void RegisterCameraConfigTypes(engine::TypeRegistry& r) {
    // Config goes ahead of the classes that name it as their base.
    Config::Register(r);
    ThirdPersonConfig::Register(r);
    CarConfig::Register(r);
    FlyConfig::Register(r);
    CollisionConfig::Register(r);
    DeadConfig::Register(r);
    DebugConfig::Register(r);
    EmptyConfig::Register(r);
    LookAtConfig::Register(r);
    FPSConfig::Register(r);
    OrbitConfig::Register(r);
    RPGConfig::Register(r);
    RTSConfig::Register(r);
}

}  // namespace DunorGame::CameraSystem
