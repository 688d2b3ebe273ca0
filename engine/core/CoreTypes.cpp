/*
 * Describes the object model's types to the shared TypeRegistry under text names, with base types
 * and named members where they are given. Values behind a getter and setter are registered with a
 * pair of lambdas, plain data with member pointers. Component is registered before the types that
 * name it as their base.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace engine {

void RegisterCoreTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Type<GameObject>("Engine.GameObject");
    // The accessors are used because enabled_ is private to Component.
    r.Type<Component>("Engine.Component")
        .Property<bool>(
            "enabled", [](const Component& c) { return c.Enabled(); }, [](Component& c, const bool& v) { c.SetEnabled(v); });
    r.Type<Behaviour>("Engine.Behaviour").Base<Component>();
    // Local values, as a parent-relative pose.
    r.Type<Transform>("Engine.Transform")
        .Base<Component>()
        .Property<Vector3>(
            "position", [](const Transform& t) { return t.LocalPosition(); },
            [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); })
        .Property<Quaternion>(
            "rotation", [](const Transform& t) { return t.LocalRotation(); },
            [](Transform& t, const Quaternion& v) { t.SetLocalRotation(v); })
        .Property<Vector3>(
            "scale", [](const Transform& t) { return t.LocalScale(); },
            [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
    r.Enum<Space>("Engine.Space", {{"World", Space::World}, {"Self", Space::Self}});
    // The strings are independent of the C++ names, so renaming a member leaves them as they are.
    r.Type<Keyframe>("Engine.Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    r.Type<AnimationCurve>("Engine.AnimationCurve").Field("keys", &AnimationCurve::keys);
}

}  // namespace engine
