/*
 * Draws debug spheres from a fixed pool. Sphere finds or makes the one component and hands over to
 * Place, which picks a slot, creates its sphere on first use and sets its timer. Update counts the
 * timers down and hides spheres that run out, leaving the objects for reuse. Awake must run before
 * Place, since it creates the holder that the spheres are parented to.
 */
#include "game/camera/utils/DebugDraw.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/camera/utils/CameraInstance.h"

namespace DunorGame::CameraSystem {

DebugDraw* DebugDraw::Instance() {
    if (DebugDraw* living = instance_.Get()) return living;
    DebugDraw* made = CameraInstance::CreateInstance<DebugDraw>("DebugDraw");
    instance_ = made;
    return made;
}

void DebugDraw::Awake() {
    // The first living component keeps the role; a later one doesn't replace it.
    if (!instance_.Get()) instance_ = this;
    // The spheres hang below a holder rather than this object, so that switching them off never stops
    // this component's own frame.
    engine::GameObject* holder = engine::GameObject::Create("Spheres", GetGameObject()->GetScene());
    holder->GetTransform()->SetParent(GetTransform(), false);
    debugRoot_ = holder;
}

void DebugDraw::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void DebugDraw::Sphere(const engine::Vector3& position, float size, const engine::Color& color, int frames) {
    Instance()->Place(position, size, color, frames);
}

void DebugDraw::Place(const engine::Vector3& position, float size, const engine::Color& color, int frames) {
    DbgObject* slot = nullptr;
    // A slot is free when it has no sphere yet or its sphere is hidden; the timer isn't consulted.
    for (DbgObject& d : dbgObjects_)
        if (!d.obj || !d.obj->ActiveSelf()) {
            slot = &d;
            break;
        }
    if (!slot) {
        slot = &dbgObjects_[0];
        for (DbgObject& d : dbgObjects_)
            if (d.timer < slot->timer) slot = &d;
    }
    if (!slot->obj) {
        engine::GameObject* sphere = engine::Primitives::Create(engine::PrimitiveType::Sphere, "DebugSphere");
        sphere->GetTransform()->SetParent(debugRoot_->GetTransform(), false);
        // Each slot gets a material of its own, so the SetColor below recolours this sphere alone.
        if (auto* renderer = sphere->GetComponent<engine::MeshRenderer>())
            renderer->SetSharedMaterial(engine::Material::Create("VertexLit", color));
        slot->obj = sphere;
    }
    engine::GameObject* sphere = slot->obj.Get();
    sphere->SetActive(true);
    sphere->GetTransform()->SetPosition(position);
    sphere->GetTransform()->SetLocalScale({size, size, size});
    if (auto* renderer = sphere->GetComponent<engine::MeshRenderer>())
        if (engine::Material* m = renderer->GetSharedMaterial()) m->SetColor(color);
    slot->timer = frames;
}

void DebugDraw::Update() {
    // Hiding the holder leaves the spheres' own active flags as they were, so their slots stay
    // busy and their timers keep running.
    if (engine::GameObject* root = debugRoot_.Get(); root && root->ActiveSelf() != Enabled)
        root->SetActive(Enabled);
    for (DbgObject& d : dbgObjects_) {
        engine::GameObject* sphere = d.obj.Get();
        if (!sphere) continue;
        --d.timer;
        // Zero still shows: a sphere placed with frames = 2 counts 1, 0, -1 and is hidden by the
        // third Update.
        if (d.timer < 0) sphere->SetActive(false);
    }
}

void DebugDraw::Register(engine::TypeRegistry& r) {
    r.Type<DebugDraw>("DunorGame.CameraSystem.DebugDraw").Base<engine::Behaviour>();
}

}  // namespace DunorGame::CameraSystem
