/*
 * Fades objects that block the camera's view and brings them back afterwards. The view collision
 * reports a see-through object through UpdateObject on each hit, which restarts that object's
 * timer; Update then moves the alpha towards TransparencyMax while hits keep coming, and back to
 * the original once they stop. Because alpha is written to shared materials, objects using the
 * same material affect one another, and the tracking list is searched for such neighbours before a
 * material is restored. RestoreAll puts the remembered alphas back on quit and on destruction.
 */
#include "game/camera/collision/TransparencyManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem {

namespace {
// Null for no object, no mesh renderer or no material, which lets GetAlpha answer 1 and SetAlpha
// do nothing.
engine::Material* SharedMaterial(const engine::GameObject* object) {
    if (!object) return nullptr;
    const auto* renderer = object->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->GetSharedMaterial() : nullptr;
}

// Reads the colour first so that red, green and blue stay as they are.
void WriteAlpha(engine::Material* material, float alpha) {
    engine::Color c = material->GetColor();
    c.a = alpha;
    material->SetColor(c);
}
}  // namespace

// The record is an engine Ref that is checked on each call, so a manager that has been destroyed
// is replaced at the next request.
TransparencyManager* TransparencyManager::Instance() {
    if (TransparencyManager* living = instance_.Get()) return living;
    TransparencyManager* made = CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
    instance_ = made;
    return made;
}

// Unlike an overwrite, this leaves a living manager in its place when a second one wakes.
void TransparencyManager::Awake() {
    if (!instance_.Get()) instance_ = this;
}

float TransparencyManager::GetAlpha(const engine::GameObject* object) {
    engine::Material* m = SharedMaterial(object);
    return m ? m->GetColor().a : 1.0f;
}

void TransparencyManager::SetAlpha(const engine::GameObject* object, float alpha) {
    if (engine::Material* m = SharedMaterial(object)) WriteAlpha(m, alpha);
}

// Records stay until RestoreAll, even after the object has faded back and left the tracking list.
// A material first seen at alpha 0.8 and now faded to 0.5 therefore still answers 0.8.
float TransparencyManager::OriginalAlphaOf(engine::Material* material) {
    for (const Original& o : originals_)
        if (o.material.Get() == material) return o.alpha;
    const float alpha = material->GetColor().a;
    originals_.push_back({material, alpha});
    return alpha;
}

void TransparencyManager::UpdateObject(engine::GameObject* object) {
    if (!object) return;
    // A repeated hit does not add a second entry. It also turns around an object that was already
    // fading back.
    for (Entry& e : objects_)
        if (e.object.Get() == object) {
            e.state.fadeIn = true;
            e.state.fadeoutTimer = 0;
            return;
        }
    engine::Material* material = SharedMaterial(object);
    TransObject state;
    // Taken once per material: a second object on an already faded material must not take the faded
    // alpha for the original.
    state.originalAlpha = material ? OriginalAlphaOf(material) : GetAlpha(object);
    objects_.push_back({object, material, state});
}

bool TransparencyManager::IsTracked(const engine::GameObject* object) const {
    return Tracked(object) != nullptr;
}

const TransparencyManager::TransObject* TransparencyManager::Tracked(const engine::GameObject* object) const {
    for (const Entry& e : objects_)
        if (e.object.Get() == object) return &e.state;
    return nullptr;
}

// Looks for another living object that still wants this material faded. The index `except` is the
// asking entry, which must not count itself.
bool TransparencyManager::HeldByAnother(const engine::Material* material, size_t except) const {
    if (!material) return false;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (i != except && objects_[i].state.fadeIn && objects_[i].material.Get() == material &&
            objects_[i].object.Get())
            return true;
    return false;
}

// Counts neighbours that are fading back as well, unlike HeldByAnother: such a neighbour will
// bring the material to its original alpha by itself.
bool TransparencyManager::SharedWithAnother(const engine::Material* material, size_t except) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (i != except && objects_[i].material.Get() == material && objects_[i].object.Get()) return true;
    return false;
}

void TransparencyManager::Update() {
    const float dt = engine::Time::DeltaTime();
    // The index moves on inside the body, because erasing entry i shifts the next one into its
    // place.
    for (size_t i = 0; i < objects_.size();) {
        Entry& e = objects_[i];
        engine::Material* material = e.material.Get();
        if (!e.object.Get()) {
            // Destroyed while faded: its material goes back unless another tracked object still uses it.
            if (material && !SharedWithAnother(material, i)) WriteAlpha(material, e.state.originalAlpha);
            objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The short grace time bridges frames without a hit. With steps of 0.03 s and a limit of
        // 0.1 s, the timer reads 0.03, 0.06, 0.09 and then 0.12, so the fourth update after the
        // last hit starts the way back.
        e.state.fadeoutTimer += dt;
        if (e.state.fadeoutTimer > fadeoutTimerMax) e.state.fadeIn = false;
        if (e.state.fadeIn) {
            const float alpha =
                Math::SmoothDamp(GetAlpha(e.object.Get()), TransparencyMax, fadeVelocity_, TransparencyFadeIn,
                                 std::numeric_limits<float>::infinity(), dt);
            SetAlpha(e.object.Get(), alpha);
            ++i;
            continue;
        }
        // Another object on the same material is still in view: the material stays faded for it.
        if (HeldByAnother(material, i)) {
            ++i;
            continue;
        }
        // The current alpha is read back from the material, so a fade interrupted halfway turns
        // around from where it stands.
        float alpha = Math::SmoothDamp(GetAlpha(e.object.Get()), e.state.originalAlpha, fadeVelocity_,
                                       TransparencyFadeOut, std::numeric_limits<float>::infinity(), dt);
        // No nonzero difference is smaller than the smallest positive float, so the entry counts
        // as arrived only when its alpha equals the original.
        const bool arrived =
            std::fabs(alpha - e.state.originalAlpha) < std::numeric_limits<float>::denorm_min();
        if (arrived) alpha = e.state.originalAlpha;
        SetAlpha(e.object.Get(), alpha);
        if (arrived) {
            // One removal per frame; the rest wait for the next.
            objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        ++i;
    }
}

// Goes through the materials rather than the tracked objects, so it also covers materials whose
// objects are already gone. Clearing the records means a later hit takes the original alpha anew.
void TransparencyManager::RestoreAll() {
    for (const Original& o : originals_)
        if (engine::Material* m = o.material.Get()) WriteAlpha(m, o.alpha);
    objects_.clear();
    originals_.clear();
    fadeVelocity_ = 0;
}

void TransparencyManager::OnApplicationQuit() {
    RestoreAll();
}

// After a quit the lists are already empty, so restoring a second time changes nothing.
void TransparencyManager::OnDestroy() {
    RestoreAll();
    if (instance_.Get() == this) instance_ = nullptr;
}

void TransparencyManager::Register(engine::TypeRegistry& r) {
    r.Type<TransparencyManager>("DunorGame.CameraSystem.TransparencyManager")
        .Base<engine::Behaviour>()
        .Field("TransparencyMax", &TransparencyManager::TransparencyMax)
        .Field("TransparencyFadeOut", &TransparencyManager::TransparencyFadeOut)
        .Field("TransparencyFadeIn", &TransparencyManager::TransparencyFadeIn);
}

}  // namespace DunorGame::CameraSystem
