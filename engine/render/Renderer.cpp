/*
 * Manages a renderer's material slots, its entry in the registry of enabled renderers and the
 * answer to whether a camera saw it. GetMaterial and GetMaterials swap a shared entry for a
 * private copy and record it in ownCopies_, from which OnDestroy destroys it. Visibility is a
 * comparison of frame numbers with the registry's counter, so nothing has to be cleared between
 * frames.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/detail/Culling.h"
#include "engine/render/detail/Registry.h"

namespace engine {

Material* Renderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(material);
    else
        sharedMaterials[0] = material;
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    for (const auto& m : sharedMaterials) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    sharedMaterials.assign(materials.begin(), materials.end());
}

bool Renderer::OwnsMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(sharedMaterials.size())) return false;
    Material* m = sharedMaterials[static_cast<size_t>(index)].Get();
    if (!m) return false;
    // Ownership goes by identity, not by slot: a copy moved to another slot still counts, and one
    // that was replaced stays listed until OnDestroy.
    for (const auto& own : ownCopies_)
        if (own.Get() == m) return true;
    return false;
}

Material* Renderer::GetMaterial() {
    if (sharedMaterials.empty()) return nullptr;
    Material* m = sharedMaterials[0].Get();
    if (!m || OwnsMaterial(0)) return m;
    Material* copy = Material::CreateCopy(*m);
    copy->SetName(m->GetName() + " (Instance)");
    ownCopies_.emplace_back(copy);
    sharedMaterials[0] = copy;
    return copy;
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        Material* m = sharedMaterials[i].Get();
        // Slots are handled one at a time, so [A, A] becomes two separate copies of A.
        if (m && !OwnsMaterial(static_cast<int>(i))) {
            Material* copy = Material::CreateCopy(*m);
            copy->SetName(m->GetName() + " (Instance)");
            ownCopies_.emplace_back(copy);
            sharedMaterials[i] = copy;
            m = copy;
        }
        out.push_back(m);
    }
    return out;
}

void Renderer::Awake() {}

void Renderer::OnEnable() {
    render_detail::GetRegistry().renderers.Add(this);
}

void Renderer::OnDisable() {
    render_detail::GetRegistry().renderers.Remove(this);
    // Frame 0 counts as never seen, since IsVisible returns false before comparing when the
    // counter is 0.
    visibleFrame_ = 0;
}

bool Renderer::IsVisible() const {
    const auto& registry = render_detail::GetRegistry();
    if (registry.frame == 0) return false;
    // checkedFrame_ limits the camera test to one per frame; later calls in that frame reuse the
    // answer even if a camera has moved.
    if (registry.visibilityOnDemand && checkedFrame_ != registry.frame) {
        checkedFrame_ = registry.frame;
        visibleFrame_ = render_detail::AnyCameraSees(*this) ? registry.frame : 0;
    }
    return visibleFrame_ == registry.frame;
}

void Renderer::MarkVisible() {
    visibleFrame_ = render_detail::GetRegistry().frame;
}

void Renderer::OnDestroy() {
    // Own copies die with the renderer; shared materials belong to their assets.
    if (Runtime* rt = Runtime::Current())
        for (const auto& own : ownCopies_)
            if (Material* m = own.Get()) rt->Destroy(m);
    ownCopies_.clear();
}

}  // namespace engine
