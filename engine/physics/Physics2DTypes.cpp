// Registration of the 2D physics types.
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Enums come first, then the component types, with Collider2D ahead of the two shapes that name it
// as their base. Values go in and out through the public getters and setters, so a value written
// through a property has the same side effects as one set from code.
void RegisterPhysics2DTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Names are paired with enumerators, so reordering or renumbering the enum leaves the
    // registered names valid.
    r.Enum<RigidbodyType2D>("Engine.RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                       {"Kinematic", RigidbodyType2D::Kinematic},
                                                       {"Static", RigidbodyType2D::Static}});
    r.Enum<ForceMode2D>("Engine.ForceMode2D",
                        {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
    using C = RigidbodyConstraints2D;
    // This enum is used as a bit set (see Has in the 2D world), so a value may combine several
    // flags.
    r.Enum<C>("Engine.RigidbodyConstraints2D", {{"None", C::None},
                                                {"FreezePositionX", C::FreezePositionX},
                                                {"FreezePositionY", C::FreezePositionY},
                                                {"FreezePosition", C::FreezePosition},
                                                {"FreezeRotation", C::FreezeRotation},
                                                {"FreezeAll", C::FreezeAll}});
    using R = Rigidbody2D;
    r.Type<R>("Engine.Rigidbody2D")
        .Base<Component>()
        .Property<RigidbodyType2D>(
            "bodyType", [](const R& b) { return b.BodyType(); },
            [](R& b, const RigidbodyType2D& v) { b.SetBodyType(v); })
        .Property<float>(
            "mass", [](const R& b) { return b.Mass(); }, [](R& b, const float& v) { b.SetMass(v); })
        .Property<float>(
            "drag", [](const R& b) { return b.Drag(); }, [](R& b, const float& v) { b.SetDrag(v); })
        .Property<float>(
            "angularDrag", [](const R& b) { return b.AngularDrag(); },
            [](R& b, const float& v) { b.SetAngularDrag(v); })
        .Property<float>(
            "gravityScale", [](const R& b) { return b.GravityScale(); },
            [](R& b, const float& v) { b.SetGravityScale(v); })
        .Property<C>(
            "constraints", [](const R& b) { return b.Constraints(); },
            [](R& b, const C& v) { b.SetConstraints(v); });
    // Trigger flag and offset are registered once on the base type, and box and circle get them
    // through their Base entry.
    r.Type<Collider2D>("Engine.Collider2D")
        .Base<Component>()
        .Property<bool>(
            "isTrigger", [](const Collider2D& c) { return c.IsTrigger(); },
            [](Collider2D& c, const bool& v) { c.SetIsTrigger(v); })
        .Property<Vector2>(
            "offset", [](const Collider2D& c) { return c.Offset(); },
            [](Collider2D& c, const Vector2& v) { c.SetOffset(v); });
    // Size is the full width and height before scale: Place halves it, so a size of 2 by 1 at unit
    // scale reaches 1 and 0.5 from the centre.
    r.Type<BoxCollider2D>("Engine.BoxCollider2D")
        .Base<Collider2D>()
        .Property<Vector2>(
            "size", [](const BoxCollider2D& c) { return c.Size(); },
            [](BoxCollider2D& c, const Vector2& v) { c.SetSize(v); });
    // Radius is also before scale; Place multiplies it by the larger of the absolute x and y
    // scales.
    r.Type<CircleCollider2D>("Engine.CircleCollider2D")
        .Base<Collider2D>()
        .Property<float>(
            "radius", [](const CircleCollider2D& c) { return c.Radius(); },
            [](CircleCollider2D& c, const float& v) { c.SetRadius(v); });
}

}  // namespace engine
