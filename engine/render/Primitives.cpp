/*
 * Builds ready-to-render objects for the built-in shapes, naming them after the shape when the
 * caller gives no name.
 */
#include "engine/render/Primitives.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new shape lacks a name.
    return "Primitive";
}

GameObject* Primitives::Create(PrimitiveType type, std::string name) {
    // An empty name, not just an omitted one, takes the shape's.
    GameObject* go = GameObject::Create(name.empty() ? Name(type) : std::move(name));
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    return go;
}

}  // namespace engine
