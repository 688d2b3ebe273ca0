#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Base of everything drawn in the world. Shared materials are the assets themselves; GetMaterial
// gives this renderer its own copy on first access, which lives and dies with the renderer.
class Renderer : public Component {
  public:
    bool HandlesPhysicsMessages() const override { return false; }
    ~Renderer() override = default;

    Material* GetSharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> GetSharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // This renderer's own copy of its first material, made on first access (null without one).
    Material* GetMaterial();
    // Puts the material in the first slot as is (no copy).
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every slot.
    std::vector<Material*> GetMaterials();
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    // True when slot `index` holds this renderer's own copy.
    bool OwnsMaterial(int index) const;

    // World-space box around what is drawn.
    virtual Bounds GetBounds() const = 0;
    // Seen by a camera in the last rendered frame (headless cameras count: there it is worked
    // out when asked, against the cameras of that moment).
    bool IsVisible() const;
    // Particles, lines and trails: cut by distance rather than by apparent size.
    virtual bool IsEffect() const { return false; }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Within a queue, lower orders draw first (sprites and lines use it).
    int sortingOrder = 0;
    std::vector<Ref<Material>> sharedMaterials;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Renderer use: seen in the frame being drawn.
    void MarkVisible();

  protected:
    Renderer() = default;

  private:
    std::vector<Ref<Material>> ownCopies_;
    // Number of the drawn frame this renderer was seen in, and of the last frame asked about.
    mutable uint64_t visibleFrame_ = 0;
    mutable uint64_t checkedFrame_ = 0;
};

}  // namespace engine
