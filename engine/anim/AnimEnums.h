#pragma once

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

enum class AnimatorLayerBlendingMode { Override, Additive };

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// Which transitions may cut into a running transition.
enum class TransitionInterruptionSource {
    None,
    Source,
    Destination,
    SourceThenDestination,
    DestinationThenSource
};

enum class BlendTreeType {
    Simple1D,
    SimpleDirectional2D,
    FreeformDirectional2D,
    FreeformCartesian2D,
    Direct
};

// Normal runs on scaled frame time, AnimatePhysics in the fixed steps, UnscaledTime on real frame
// time (so menus animate at time scale 0).
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

// Stored for scene data; every animator is evaluated whether or not a camera sees it.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

enum class KeyInterpolation { Linear, Smooth, Constant };

enum class WrapMode { Once, Loop, PingPong, ClampForever };

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Humanoid roles a skeleton can give its bones.
enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    LastBone,
};

constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

}  // namespace engine

namespace engine {

// Names as they appear in JSON ("Hips", "LeftUpperArm"...); null / false when unknown.
const char* HumanBoneName(HumanBodyBones bone);
bool HumanBoneFromName(const char* name, HumanBodyBones& out);

}  // namespace engine
