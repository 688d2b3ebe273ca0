/*
 * Casts the spot that marks a clicked ground point and animates its size. Project is the entry: it
 * tints the material, switches the projector on, places it above the point and starts the timeout,
 * which Update then counts down while it drives the field of view. Once the timeout has run out
 * the spot stays visible at its widest until Disable hides it. Awake must have run before the
 * first Project call, since it finds the projector and gives it a private material to tint.
 */
#include "game/demo/control/RTSProjector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"

namespace DunorGame::Demo {

void RTSProjector::Awake() {
    instance_ = this;
    // A projector assigned beforehand wins; the search through the children is just the fallback.
    if (!projector) projector = GetComponentInChildren<engine::Projector>(true);
    // Its own material: the marker's colour changes per click and must not tint a shared asset.
    if (engine::Projector* p = projector.Get()) {
        if (p->material)
            p->material = engine::Material::CreateCopy(*p->material);
        else
            p->material = engine::Material::Create("Transparent", engine::Color::White());
        p->fieldOfView = FovMax;
    }
}

void RTSProjector::OnDestroy() {
    // The check keeps a marker that is destroyed late from clearing the reference to a newer one
    // that has registered itself since.
    if (instance_.Get() == this) instance_ = nullptr;
}

void RTSProjector::Update() {
    engine::Projector* p = projector.Get();
    // Zero or less means that no pulse is running, so an idle marker costs nothing and its field
    // of view is left alone.
    if (!p || timeout <= 0) return;
    timeout -= engine::Time::DeltaTime();
    // The pulse ends at the widest spot, so the marker rests at the same size it had when clicked.
    // Testing AnimTimeout here also keeps the division below from meeting zero.
    if (timeout <= 0 || AnimTimeout <= 0) {
        p->fieldOfView = FovMax;
        return;
    }
    // The remaining fraction folded at one half: two shrinks from the widest spot to the narrowest.
    const float left = std::clamp(timeout / AnimTimeout, 0.0f, 1.0f);
    // With AnimTimeout 0.6 and 0.45 s left, the fraction is 0.75 and folds to 0.5, which gives a
    // field of view of 15 between 10 and 20. At a fraction of exactly 0.5 the fold is back at 1,
    // so the second shrink starts wide again.
    const float folded = left > 0.5f ? (left - 0.5f) * 2 : left * 2;
    p->fieldOfView = engine::Mathf::Lerp(FovMin, FovMax, folded);
}

void RTSProjector::Project(const engine::Vector3& position, const engine::Color& color) {
    engine::Projector* p = projector.Get();
    if (!p) return;
    if (p->material) p->material->SetColor(color);
    Enable();
    p->fieldOfView = FovMax;
    // A click during a running pulse restarts it from the full time.
    timeout = AnimTimeout;
    p->GetTransform()->SetPosition(position + engine::Vector3::Up() * Distance);
}

void RTSProjector::Enable() {
    if (engine::Projector* p = projector.Get()) p->SetEnabled(true);
}

void RTSProjector::Disable() {
    if (engine::Projector* p = projector.Get()) p->SetEnabled(false);
}

bool RTSProjector::Shown() const {
    const engine::Projector* p = projector.Get();
    return p && p->Enabled();
}

// Undoes the lift that Project applied, so it returns the marked point rather than the projector's
// own position. Changing Distance between the two calls shifts the result; without a projector it
// is the zero vector.
engine::Vector3 RTSProjector::Point() const {
    const engine::Projector* p = projector.Get();
    return p ? p->GetTransform()->Position() - engine::Vector3::Up() * Distance : engine::Vector3{};
}

void RTSProjector::Register(engine::TypeRegistry& r) {
    r.Type<RTSProjector>("DunorGame.Demo.RTSProjector")
        .Base<engine::Behaviour>()
        .Field("AnimTimeout", &RTSProjector::AnimTimeout)
        .Field("Distance", &RTSProjector::Distance)
        .Field("FovMax", &RTSProjector::FovMax)
        .Field("FovMin", &RTSProjector::FovMin)
        .Field("projector", &RTSProjector::projector)
        .Method("Enable", &RTSProjector::Enable)
        .Method("Disable", &RTSProjector::Disable);
}

}  // namespace DunorGame::Demo
