// Registration of every physics type, field and enum, in one place.
#include "engine/core/CoreTypes.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

// Fills the TypeRegistry with the physics module's reflected types, so that they can be found,
// read and written by name. RegisterPhysicsTypes is the way in: it runs the core registration,
// then hands one registry to four local functions for enums, plain records, bodies with colliders,
// and joints, and ends with the 2D types and the loaders. Records are bound straight to their data
// members, while components go through getters and setters, mostly by way of the Prop helper.
// Within each function a base type is registered ahead of the types that name it as their base.
void RegisterPhysicsLoaders();
void RegisterPhysics2DTypes();

namespace {

// A field reached through a getter and a setter of the class.
template <class V, class T, class G, class S>
void Prop(TypeBuilder<T>& b, const char* name, G get, S set) {
    // Both member pointers are captured by value, so the lambdas stay valid after Prop returns. V
    // is given explicitly at each call and the getter's result is converted to it, which makes the
    // property hand out a value even where a getter returns a reference. The setter gets the whole
    // new value, so changing one member of a struct property means get, edit, set.
    b.template Property<V>(
        name, [get](const T& t) { return V((t.*get)()); }, [set](T& t, const V& v) { (t.*set)(v); });
}

// Each entry ties a name to an enumerator rather than to a number, so reordering an enum in its
// header leaves these tables right. A new enumerator has to be added here as well to be known by
// name.
void RegisterEnums(TypeRegistry& r) {
    r.Enum<ForceMode>("Engine.ForceMode", {{"Force", ForceMode::Force},
                                           {"Impulse", ForceMode::Impulse},
                                           {"VelocityChange", ForceMode::VelocityChange},
                                           {"Acceleration", ForceMode::Acceleration}});
    r.Enum<QueryTriggerInteraction>("Engine.QueryTriggerInteraction",
                                    {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                     {"Ignore", QueryTriggerInteraction::Ignore},
                                     {"Collide", QueryTriggerInteraction::Collide}});
    r.Enum<RigidbodyInterpolation>("Engine.RigidbodyInterpolation",
                                   {{"None", RigidbodyInterpolation::None},
                                    {"Interpolate", RigidbodyInterpolation::Interpolate},
                                    {"Extrapolate", RigidbodyInterpolation::Extrapolate}});
    r.Enum<CollisionDetectionMode>(
        "Engine.CollisionDetectionMode",
        {{"Discrete", CollisionDetectionMode::Discrete},
         {"Continuous", CollisionDetectionMode::Continuous},
         {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
         {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
    // Used by two fields of PhysicMaterial, frictionCombine and bounceCombine, so a material can
    // average its friction and take the maximum for its bounce.
    r.Enum<PhysicMaterialCombine>("Engine.PhysicMaterialCombine",
                                  {{"Average", PhysicMaterialCombine::Average},
                                   {"Multiply", PhysicMaterialCombine::Multiply},
                                   {"Minimum", PhysicMaterialCombine::Minimum},
                                   {"Maximum", PhysicMaterialCombine::Maximum}});
    using C = RigidbodyConstraints;
    // The table names the single axes and three groups. A mix such as FreezePositionX with
    // FreezeRotationY has no entry of its own.
    r.Enum<C>("Engine.RigidbodyConstraints", {{"None", C::None},
                                              {"FreezePositionX", C::FreezePositionX},
                                              {"FreezePositionY", C::FreezePositionY},
                                              {"FreezePositionZ", C::FreezePositionZ},
                                              {"FreezeRotationX", C::FreezeRotationX},
                                              {"FreezeRotationY", C::FreezeRotationY},
                                              {"FreezeRotationZ", C::FreezeRotationZ},
                                              {"FreezePosition", C::FreezePosition},
                                              {"FreezeRotation", C::FreezeRotation},
                                              {"FreezeAll", C::FreezeAll}});
    // The value type of the six motion properties of ConfigurableJoint, three linear and three
    // angular.
    r.Enum<ConfigurableJointMotion>("Engine.ConfigurableJointMotion",
                                    {{"Locked", ConfigurableJointMotion::Locked},
                                     {"Limited", ConfigurableJointMotion::Limited},
                                     {"Free", ConfigurableJointMotion::Free}});
}

// These are bound by pointer to data member, so a write lands in the object directly and no setter
// runs. That suits values copied in and out as a whole, such as a hinge's limits, where the owning
// component's setter sees the finished record.
void RegisterRecords(TypeRegistry& r) {
    // Shared by the hinge's spring and the wheel's suspensionSpring, so a field added or renamed
    // here shows in both.
    r.Type<JointSpring>("Engine.JointSpring")
        .Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
    // A two-sided range with min and max in one record, used by the hinge. The other joints use
    // SoftJointLimit, which holds a single limit.
    r.Type<JointLimits>("Engine.JointLimits")
        .Field("min", &JointLimits::min)
        .Field("max", &JointLimits::max)
        .Field("bounciness", &JointLimits::bounciness)
        .Field("bounceMinVelocity", &JointLimits::bounceMinVelocity)
        .Field("contactDistance", &JointLimits::contactDistance);
    r.Type<JointMotor>("Engine.JointMotor")
        .Field("targetVelocity", &JointMotor::targetVelocity)
        .Field("force", &JointMotor::force)
        .Field("freeSpin", &JointMotor::freeSpin);
    // One bound per record, so a two-sided range takes two of them, as with lowTwistLimit and
    // highTwistLimit of the character joint.
    r.Type<SoftJointLimit>("Engine.SoftJointLimit")
        .Field("limit", &SoftJointLimit::limit)
        .Field("bounciness", &SoftJointLimit::bounciness)
        .Field("contactDistance", &SoftJointLimit::contactDistance);
    // Two points of a curve, each a slip and a value, and a stiffness. A wheel has two such
    // records, one for forward and one for sideways friction.
    r.Type<WheelFrictionCurve>("Engine.WheelFrictionCurve")
        .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
    // Registered without fields, only so that the two asset types below have a base to name.
    r.Type<Asset>("Engine.Asset");
    // The contact callback in PhysicsWorld.cpp reads these fields each time it runs, so a new
    // friction or bounciness written here counts from the next contact point it handles, with no
    // collider told.
    r.Type<PhysicMaterial>("Engine.PhysicMaterial")
        .Base<Asset>()
        .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness)
        .Field("frictionCombine", &PhysicMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicMaterial::bounceCombine);
    r.Type<PhysicsMesh>("Engine.PhysicsMesh")
        .Base<Asset>()
        .Field("vertices", &PhysicsMesh::vertices)
        .Field("triangles", &PhysicsMesh::triangles);
}

// What all colliders share is declared once on Collider; the five shapes below name it as base and
// add just their own dimensions.
void RegisterBodies(TypeRegistry& r) {
    // The builder is kept in a variable because Prop takes it by reference, and each call adds one
    // more property to the same type.
    auto rb = r.Type<Rigidbody>("Engine.Rigidbody").Base<Component>();
    // Going through SetMass and its fellows, not the fields, means that a value set by name takes
    // the same path as one set from code.
    Prop<float>(rb, "mass", &Rigidbody::Mass, &Rigidbody::SetMass);
    Prop<float>(rb, "drag", &Rigidbody::Drag, &Rigidbody::SetDrag);
    Prop<float>(rb, "angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag);
    Prop<bool>(rb, "useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity);
    Prop<bool>(rb, "isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic);
    // Here V is an enum, so the property's values match the table that RegisterEnums made for the
    // same type.
    Prop<RigidbodyInterpolation>(rb, "interpolation", &Rigidbody::Interpolation,
                                 &Rigidbody::SetInterpolation);
    Prop<CollisionDetectionMode>(rb, "collisionDetectionMode", &Rigidbody::GetCollisionDetectionMode,
                                 &Rigidbody::SetCollisionDetectionMode);
    Prop<RigidbodyConstraints>(rb, "constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints);
    Prop<float>(rb, "maxAngularVelocity", &Rigidbody::MaxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
    Prop<bool>(rb, "detectCollisions", &Rigidbody::DetectCollisions, &Rigidbody::SetDetectCollisions);
    // The only two methods registered by name in these functions; the other members are fields and
    // properties.
    rb.Method("WakeUp", &Rigidbody::WakeUp).Method("Sleep", &Rigidbody::Sleep);

    // Registered before the concrete colliders, which name it in Base<Collider>().
    auto col = r.Type<Collider>("Engine.Collider").Base<Component>();
    Prop<bool>(col, "isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
    // Two names for the one material slot, as scene files use either.
    for (const char* name : {"sharedMaterial", "material"})
        col.Property<Ref<PhysicMaterial>>(
            name, [](const Collider& c) { return Ref<PhysicMaterial>(c.SharedMaterial()); },
            [](Collider& c, const Ref<PhysicMaterial>& m) { c.SetSharedMaterial(m.Get()); });

    auto box = r.Type<BoxCollider>("Engine.BoxCollider").Base<Collider>();
    Prop<Vector3>(box, "center", &BoxCollider::Center, &BoxCollider::SetCenter);
    Prop<Vector3>(box, "size", &BoxCollider::Size, &BoxCollider::SetSize);
    auto sphere = r.Type<SphereCollider>("Engine.SphereCollider").Base<Collider>();
    Prop<Vector3>(sphere, "center", &SphereCollider::Center, &SphereCollider::SetCenter);
    Prop<float>(sphere, "radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    auto capsule = r.Type<CapsuleCollider>("Engine.CapsuleCollider").Base<Collider>();
    Prop<Vector3>(capsule, "center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter);
    Prop<float>(capsule, "radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
    Prop<float>(capsule, "height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
    // The direction is a plain int with no table of names, so this layer passes any number on to
    // SetDirection.
    Prop<int>(capsule, "direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
    auto mesh = r.Type<MeshCollider>("Engine.MeshCollider").Base<Collider>();
    // Written out instead of using Prop because the value has to be unwrapped: the property deals
    // in Ref<PhysicsMesh>, while SetSharedMesh is given what Get() returns. Prop would pass the
    // Ref itself.
    mesh.Property<Ref<PhysicsMesh>>(
        "sharedMesh", [](const MeshCollider& c) { return Ref<PhysicsMesh>(c.SharedMesh()); },
        [](MeshCollider& c, const Ref<PhysicsMesh>& m) { c.SetSharedMesh(m.Get()); });
    Prop<bool>(mesh, "convex", &MeshCollider::Convex, &MeshCollider::SetConvex);

    // A wheel is a Collider too, so it shares isTrigger and the material names, although
    // PhysicsWorld::Place lists it with its body and builds no shape for it.
    auto wheel = r.Type<WheelCollider>("Engine.WheelCollider").Base<Collider>();
    Prop<Vector3>(wheel, "center", &WheelCollider::Center, &WheelCollider::SetCenter);
    Prop<float>(wheel, "radius", &WheelCollider::Radius, &WheelCollider::SetRadius);
    // The registered name differs from the C++ one: "mass" reads WheelMass and writes
    // SetWheelMass. Anything that looks the property up must use the string.
    Prop<float>(wheel, "mass", &WheelCollider::WheelMass, &WheelCollider::SetWheelMass);
    Prop<float>(wheel, "wheelDampingRate", &WheelCollider::WheelDampingRate,
                &WheelCollider::SetWheelDampingRate);
    Prop<float>(wheel, "suspensionDistance", &WheelCollider::SuspensionDistance,
                &WheelCollider::SetSuspensionDistance);
    Prop<float>(wheel, "forceAppPointDistance", &WheelCollider::ForceAppPointDistance,
                &WheelCollider::SetForceAppPointDistance);
    // The record is read and written as one value. To change just the damper, get the JointSpring,
    // edit its copy and set it again.
    Prop<JointSpring>(wheel, "suspensionSpring", &WheelCollider::SuspensionSpring,
                      &WheelCollider::SetSuspensionSpring);
    Prop<WheelFrictionCurve>(wheel, "forwardFriction", &WheelCollider::ForwardFriction,
                             &WheelCollider::SetForwardFriction);
    Prop<WheelFrictionCurve>(wheel, "sidewaysFriction", &WheelCollider::SidewaysFriction,
                             &WheelCollider::SetSidewaysFriction);
    // Torques and steering angle are registered like the fixed dimensions above, so they can be
    // driven by name as well.
    Prop<float>(wheel, "motorTorque", &WheelCollider::MotorTorque, &WheelCollider::SetMotorTorque);
    Prop<float>(wheel, "brakeTorque", &WheelCollider::BrakeTorque, &WheelCollider::SetBrakeTorque);
    Prop<float>(wheel, "steerAngle", &WheelCollider::SteerAngle, &WheelCollider::SetSteerAngle);
}

// Joint comes first with the properties that all joints share, then each kind adds its own on top.
void RegisterJoints(TypeRegistry& r) {
    auto j = r.Type<Joint>("Engine.Joint").Base<Component>();
    // Like sharedMesh, this wraps the getter's result in a Ref and unwraps it again for the
    // setter, which Prop can't do.
    j.Property<Ref<Rigidbody>>(
        "connectedBody", [](const Joint& t) { return Ref<Rigidbody>(t.ConnectedBody()); },
        [](Joint& t, const Ref<Rigidbody>& b) { t.SetConnectedBody(b.Get()); });
    Prop<Vector3>(j, "anchor", &Joint::Anchor, &Joint::SetAnchor);
    Prop<Vector3>(j, "axis", &Joint::Axis, &Joint::SetAxis);
    Prop<bool>(j, "autoConfigureConnectedAnchor", &Joint::AutoConfigureConnectedAnchor,
               &Joint::SetAutoConfigureConnectedAnchor);
    Prop<Vector3>(j, "connectedAnchor", &Joint::ConnectedAnchor, &Joint::SetConnectedAnchor);
    Prop<float>(j, "breakForce", &Joint::BreakForce, &Joint::SetBreakForce);
    Prop<float>(j, "breakTorque", &Joint::BreakTorque, &Joint::SetBreakTorque);
    Prop<bool>(j, "enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision);
    // Adds no properties of its own, so the builder is not kept.
    r.Type<FixedJoint>("Engine.FixedJoint").Base<Joint>();

    // Limits, spring and motor each come as a flag and a record with separate setters. Setting
    // useMotor to false therefore doesn't pass through SetMotor, and the motor's numbers can be
    // set before or after the flag.
    auto h = r.Type<HingeJoint>("Engine.HingeJoint").Base<Joint>();
    Prop<bool>(h, "useLimits", &HingeJoint::UseLimits, &HingeJoint::SetUseLimits);
    Prop<JointLimits>(h, "limits", &HingeJoint::Limits, &HingeJoint::SetLimits);
    Prop<bool>(h, "useSpring", &HingeJoint::UseSpring, &HingeJoint::SetUseSpring);
    Prop<JointSpring>(h, "spring", &HingeJoint::Spring, &HingeJoint::SetSpring);
    Prop<bool>(h, "useMotor", &HingeJoint::UseMotor, &HingeJoint::SetUseMotor);
    Prop<JointMotor>(h, "motor", &HingeJoint::Motor, &HingeJoint::SetMotor);

    auto c = r.Type<CharacterJoint>("Engine.CharacterJoint").Base<Joint>();
    Prop<Vector3>(c, "swingAxis", &CharacterJoint::SwingAxis, &CharacterJoint::SetSwingAxis);
    // Low and high twist are two properties of one bound each, unlike the hinge, whose min and max
    // travel together in JointLimits. Moving both ends of the range takes two setter calls.
    Prop<SoftJointLimit>(c, "lowTwistLimit", &CharacterJoint::LowTwistLimit,
                         &CharacterJoint::SetLowTwistLimit);
    Prop<SoftJointLimit>(c, "highTwistLimit", &CharacterJoint::HighTwistLimit,
                         &CharacterJoint::SetHighTwistLimit);
    Prop<SoftJointLimit>(c, "swing1Limit", &CharacterJoint::Swing1Limit, &CharacterJoint::SetSwing1Limit);
    Prop<SoftJointLimit>(c, "swing2Limit", &CharacterJoint::Swing2Limit, &CharacterJoint::SetSwing2Limit);

    using CJ = ConfigurableJoint;
    using M = ConfigurableJointMotion;
    auto k = r.Type<CJ>("Engine.ConfigurableJoint").Base<Joint>();
    Prop<Vector3>(k, "secondaryAxis", &CJ::GetSecondaryAxis, &CJ::SetSecondaryAxis);
    // The joint sets its three linear motions in one call, so each property reads the other two
    // back and passes them along unchanged. With X Locked, Y Limited and Z Free, writing Free to
    // yMotion calls SetLinearMotion(Locked, Free, Free). The arguments must stay in X, Y, Z order,
    // or one axis would overwrite another. The angular motions work in the same way through
    // SetAngularMotion.
    k.Property<M>(
         "xMotion", [](const CJ& t) { return t.XMotion(); },
         [](CJ& t, const M& v) { t.SetLinearMotion(v, t.YMotion(), t.ZMotion()); })
        .Property<M>(
            "yMotion", [](const CJ& t) { return t.YMotion(); },
            [](CJ& t, const M& v) { t.SetLinearMotion(t.XMotion(), v, t.ZMotion()); })
        .Property<M>(
            "zMotion", [](const CJ& t) { return t.ZMotion(); },
            [](CJ& t, const M& v) { t.SetLinearMotion(t.XMotion(), t.YMotion(), v); })
        .Property<M>(
            "angularXMotion", [](const CJ& t) { return t.AngularXMotion(); },
            [](CJ& t, const M& v) { t.SetAngularMotion(v, t.AngularYMotion(), t.AngularZMotion()); })
        .Property<M>(
            "angularYMotion", [](const CJ& t) { return t.AngularYMotion(); },
            [](CJ& t, const M& v) { t.SetAngularMotion(t.AngularXMotion(), v, t.AngularZMotion()); })
        .Property<M>(
            "angularZMotion", [](const CJ& t) { return t.AngularZMotion(); },
            [](CJ& t, const M& v) { t.SetAngularMotion(t.AngularXMotion(), t.AngularYMotion(), v); });
    // One limit serves the three linear axes together. Of the angular axes, X has a separate low
    // and high bound, while Y and Z have one record each.
    Prop<SoftJointLimit>(k, "linearLimit", &CJ::LinearLimit, &CJ::SetLinearLimit);
    Prop<SoftJointLimit>(k, "lowAngularXLimit", &CJ::LowAngularXLimit, &CJ::SetLowAngularXLimit);
    Prop<SoftJointLimit>(k, "highAngularXLimit", &CJ::HighAngularXLimit, &CJ::SetHighAngularXLimit);
    Prop<SoftJointLimit>(k, "angularYLimit", &CJ::AngularYLimit, &CJ::SetAngularYLimit);
    Prop<SoftJointLimit>(k, "angularZLimit", &CJ::AngularZLimit, &CJ::SetAngularZLimit);
}

}  // namespace

// Enums and records go in before the components whose properties use them, and bodies before
// joints, since Joint has a property of type Ref<Rigidbody>. A new type belongs after whatever its
// base and properties refer to.
void RegisterPhysicsTypes() {
    // Component, the base of Rigidbody, Collider and Joint, is not registered by the four local
    // functions, so the core types are put in first.
    RegisterCoreTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    RegisterEnums(r);
    RegisterRecords(r);
    RegisterBodies(r);
    RegisterJoints(r);
    RegisterPhysics2DTypes();
    RegisterPhysicsLoaders();
}

}  // namespace engine
