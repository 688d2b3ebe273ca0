/*
 * Copies a game object with its live descendants in two passes. The builder first creates each
 * object and component, and records in a map which copy belongs to which original. CopyFields then
 * copies the reflected fields with that map at hand, so that references within the tree can be
 * turned to the copies. The root is placed and parented last, and one creation batch spans all of
 * these steps.
 */
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// An object that was not copied maps to itself, so a reference leading out of the tree stays
// shared with the original.
class MapContext final : public CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(Object* original) override {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

void CopyFields(const Object* src, Object* dst, CloneContext& ctx) {
    const TypeInfo* type = src->GetType();
    if (!type) return;
    // Each level of the type's inheritance chain lists its own fields, so both objects are
    // converted to that level before its fields are copied.
    type->ForEachLevel([&](const TypeInfo& level) {
        const void* s = level.FromObject(src);
        void* d = level.FromObject(dst);
        if (!s || !d) return;
        for (const auto& f : level.OwnFields()) f->Copy(d, s, ctx);
    });
}

}  // namespace

GameObject* Runtime::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateMapped(original, parent, worldPositionStays, nullptr, nullptr, nullptr, nullptr);
}

GameObject* Runtime::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    // The false has no effect: a given position selects the first placement branch, which does not
    // read worldPositionStays.
    return InstantiateMapped(original, parent, false, &position, &rotation, nullptr, nullptr);
}

Component* Runtime::InstantiateComponent(const Component* component, Transform* parent, bool worldPositionStays) {
    if (!component || !component->IsAlive()) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    Object* found = nullptr;
    InstantiateMapped(component->GetGameObject(), parent, worldPositionStays, nullptr, nullptr, component, &found);
    return dynamic_cast<Component*>(found);
}

GameObject* Runtime::InstantiateMapped(const GameObject* original, Transform* parent, bool worldPositionStays,
                                       const Vector3* position, const Quaternion* rotation, const Object* find,
                                       Object** found) {
    if (!original || !original->IsAlive()) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    MapContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : activeScene_;

    // Attach reports each copy to the runtime while its fields are still unset, so the batch stays
    // open until fields, pose and parent are final.
    BeginCreationBatch();
    struct Builder {
        Runtime& rt;
        MapContext& ctx;
        std::vector<std::pair<const Component*, Component*>>& pairs;
        GameObject* Build(const GameObject* src, Scene* scene, Transform* parent, bool isRoot) {
            const TypeInfo* tt = src->GetTransform()->GetType();
            // Only the root gets the suffix: "Enemy" becomes "Enemy(Clone)", while its child "Gun"
            // stays "Gun". A null type makes NewObject build a plain Transform.
            GameObject* dst = rt.NewObject(isRoot ? src->GetName() + "(Clone)" : src->GetName(), scene, parent,
                                           tt && tt->CppType() != typeid(Transform) ? tt : nullptr);
            dst->tag_ = src->tag_;
            dst->layer_ = src->layer_;
            // Done before the components are attached, so that they join an object that is already
            // inactive.
            if (!src->activeSelf_) dst->SetActive(false);
            ctx.map[src] = dst;
            ctx.map[src->GetTransform()] = dst->GetTransform();
            pairs.emplace_back(src->GetTransform(), dst->GetTransform());
            for (Component* c : src->Components()) {
                if (c == src->GetTransform() || !c->IsAlive()) continue;
                const TypeInfo* type = c->GetType();
                Object* made = type ? type->CreateObject() : nullptr;
                auto* copy = dynamic_cast<Component*>(made);
                // A failed copy skips this one component and the rest of the tree is still built.
                if (!copy) {
                    delete made;
                    Log::Error("cannot copy component " + c->DebugName() + ": its type is not registered");
                    continue;
                }
                // Written directly and before Attach, so the runtime meets the component with its
                // final flag.
                copy->enabled_ = c->enabled_;
                dst->Attach(copy);
                ctx.map[c] = copy;
                pairs.emplace_back(c, copy);
            }
            for (Transform* child : src->GetTransform()->Children())
                if (child->IsAlive()) Build(child->GetGameObject(), scene, dst->GetTransform(), false);
            return dst;
        }
    } builder{*this, ctx, pairs};

    // Built without the parent, so a parent inside the original gains no child while the
    // original's children are being walked.
    GameObject* root = builder.Build(original, scene, nullptr, true);
    // Waits for the whole tree: a field may refer to a child that is built after its owner.
    for (auto& [src, dst] : pairs) CopyFields(src, dst, ctx);

    Transform* rt = root->GetTransform();
    const Transform* ot = original->GetTransform();
    // Fields gave the copy the original's local pose; place it.
    if (position || rotation) {
        // The parent comes first because the pose below is in world space. Under an unrotated,
        // unscaled parent at x = 10, position x = 12 gives local x = 2.
        if (parent) rt->SetParent(parent, false);
        rt->SetPosition(position ? *position : ot->Position());
        rt->SetRotation(rotation ? *rotation : ot->Rotation());
    } else if (parent && !worldPositionStays) {
        // Keeps the local pose: local x = 1 under such a parent at x = 10 ends at world x = 11.
        rt->SetParent(parent, false);
    } else {
        // The original's world pose, kept under the new parent if there is one.
        rt->SetLocalPosition(ot->Position());
        // The copy is still a root here, so its local values are its world values.
        rt->SetLocalRotation(ot->Rotation());
        rt->SetLocalScale(ot->LossyScale());
        if (parent) rt->SetParent(parent, true);
    }
    if (find && found) *found = ctx.Remap(const_cast<Object*>(find));
    EndCreationBatch();
    return root;
}

}  // namespace engine
