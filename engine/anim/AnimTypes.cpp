/*
 * Makes the animation classes known by name to the type registry and teaches the asset system to
 * load three of them from JSON. RegisterAnimTypes is the single entry point: it registers the
 * enums, then the asset and component types with their properties and methods, and last the
 * loaders. The strings given here are the names by which the registry knows types, values and
 * members, so renaming one affects whatever looks it up by that name.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// Installs one loader for T, which must offer a static Parse(text, path, error) returning a new
// object or null. The lambda captures nothing; it gets the path and the error slot on each call.
template <class T>
void RegisterJsonLoader() {
    Assets::RegisterLoader(typeid(T), [](const std::string& path, std::string& error) -> Object* {
        std::string text;
        try {
            // Only reading the file is guarded here. Parse gets the same error slot and is
            // expected to report its own failures by filling it and returning null, as
            // AnimationClip::Parse does.
            text = animjson::ReadAssetFile(path);
        } catch (const animjson::ParseError& e) {
            error = e.what();
            return nullptr;
        }
        return T::Parse(text, path, error);
    });
}

// Pairs each enum value with its text name. A value added to one of these enums needs a line here
// too, or the registry has no name for it.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<AnimatorUpdateMode>("Engine.AnimatorUpdateMode",
                               {{"Normal", AnimatorUpdateMode::Normal},
                                {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
                                {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    r.Enum<AnimatorCullingMode>("Engine.AnimatorCullingMode",
                                {{"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
                                 {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms},
                                 {"CullCompletely", AnimatorCullingMode::CullCompletely}});
    r.Enum<AvatarIKGoal>("Engine.AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                 {"RightFoot", AvatarIKGoal::RightFoot},
                                                 {"LeftHand", AvatarIKGoal::LeftHand},
                                                 {"RightHand", AvatarIKGoal::RightHand}});
    r.Enum<AnimatorControllerParameterType>("Engine.AnimatorControllerParameterType",
                                            {{"Float", AnimatorControllerParameterType::Float},
                                             {"Int", AnimatorControllerParameterType::Int},
                                             {"Bool", AnimatorControllerParameterType::Bool},
                                             {"Trigger", AnimatorControllerParameterType::Trigger}});
    r.Enum<WrapMode>("Engine.WrapMode", {{"Once", WrapMode::Once},
                                         {"Loop", WrapMode::Loop},
                                         {"PingPong", WrapMode::PingPong},
                                         {"ClampForever", WrapMode::ClampForever}});
    // Kept in a named list only because of its length; it is passed on in the same way as the
    // shorter lists above. The names equal the enumerator names.
    std::initializer_list<std::pair<const char*, HumanBodyBones>> bones = {
        {"Hips", HumanBodyBones::Hips},
        {"Spine", HumanBodyBones::Spine},
        {"Chest", HumanBodyBones::Chest},
        {"UpperChest", HumanBodyBones::UpperChest},
        {"Neck", HumanBodyBones::Neck},
        {"Head", HumanBodyBones::Head},
        {"LeftShoulder", HumanBodyBones::LeftShoulder},
        {"LeftUpperArm", HumanBodyBones::LeftUpperArm},
        {"LeftLowerArm", HumanBodyBones::LeftLowerArm},
        {"LeftHand", HumanBodyBones::LeftHand},
        {"RightShoulder", HumanBodyBones::RightShoulder},
        {"RightUpperArm", HumanBodyBones::RightUpperArm},
        {"RightLowerArm", HumanBodyBones::RightLowerArm},
        {"RightHand", HumanBodyBones::RightHand},
        {"LeftUpperLeg", HumanBodyBones::LeftUpperLeg},
        {"LeftLowerLeg", HumanBodyBones::LeftLowerLeg},
        {"LeftFoot", HumanBodyBones::LeftFoot},
        {"LeftToes", HumanBodyBones::LeftToes},
        {"RightUpperLeg", HumanBodyBones::RightUpperLeg},
        {"RightLowerLeg", HumanBodyBones::RightLowerLeg},
        {"RightFoot", HumanBodyBones::RightFoot},
        {"RightToes", HumanBodyBones::RightToes},
        {"LeftEye", HumanBodyBones::LeftEye},
        {"RightEye", HumanBodyBones::RightEye},
        {"Jaw", HumanBodyBones::Jaw},
    };
    r.Enum<HumanBodyBones>("Engine.HumanBodyBones", bones);
}

}  // namespace

void RegisterAnimTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    RegisterEnums(r);
    // Asset comes first, ahead of the three types that name it as their base.
    r.Type<Asset>("Engine.Asset");
    r.Type<Avatar>("Engine.Avatar").Base<Asset>();
    r.Type<AnimationClip>("Engine.AnimationClip").Base<Asset>();
    r.Type<AnimatorController>("Engine.AnimatorController").Base<Asset>();
    r.Type<StateHook>("Engine.StateHook");
    // Controller and avatar are properties rather than fields, so that a write through the
    // registry runs the Animator's setter instead of just replacing a reference. The plain
    // settings below them are exposed as fields and change without any call.
    r.Type<Animator>("Engine.Animator")
        .Base<Behaviour>()
        .Property<Ref<AnimatorController>>(
            "controller",
            [](const Animator& a) { return Ref<AnimatorController>(a.GetRuntimeAnimatorController()); },
            [](Animator& a, const Ref<AnimatorController>& c) { a.SetRuntimeAnimatorController(c.Get()); })
        .Property<Ref<Avatar>>(
            "avatar", [](const Animator& a) { return Ref<Avatar>(a.GetAvatar()); },
            [](Animator& a, const Ref<Avatar>& v) { a.SetAvatar(v.Get()); })
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("updateMode", &Animator::updateMode)
        .Field("cullingMode", &Animator::cullingMode)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Field("fireEvents", &Animator::fireEvents)
        .Method("Rebind", &Animator::Rebind)
        .Method("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .Method("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger));
    // Play and Stop are overloaded, so the cast picks the version to expose: Play takes a clip
    // name, and Stop takes nothing and halts all clips. Without the cast the member pointer would
    // be ambiguous. SetTrigger and ResetTrigger above are cast to their string_view versions for
    // the same purpose.
    r.Type<Animation>("Engine.Animation")
        .Base<Behaviour>()
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play))
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
    // Each class needs its own call, because loaders are keyed by the exact typeid; registering
    // one for Asset would not cover the classes derived from it.
    RegisterJsonLoader<Avatar>();
    RegisterJsonLoader<AnimationClip>();
    RegisterJsonLoader<AnimatorController>();
}

}  // namespace engine
