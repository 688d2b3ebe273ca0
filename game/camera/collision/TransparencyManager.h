#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace DunorGame::CameraSystem {

// Fades the see-through objects that stand in the camera's view and fades them back once the view is
// clear. Alpha lives in the shared material, so the original alpha is kept per material, taken once,
// and every original is put back when the manager goes (scene unload or quit).
class TransparencyManager : public engine::Behaviour {
  public:
    struct TransObject {
        float originalAlpha = 1;
        bool fadeIn = true;
        // Seconds since the last hit.
        float fadeoutTimer = 0;
    };

    // Alpha of a faded object.
    float TransparencyMax = 0.5f;
    // Smoothing times back to the original alpha and towards TransparencyMax, seconds.
    float TransparencyFadeOut = 0.2f;
    float TransparencyFadeIn = 0.1f;
    static constexpr float fadeoutTimerMax = 0.1f;

    // The recorded instance, else the one under the camera root (made there as "TransparencyManager").
    static TransparencyManager* Instance();

    // The object was hit this frame.
    void UpdateObject(engine::GameObject* object);
    // The alpha of the object's mesh renderer's shared material; 1 without one.
    static float GetAlpha(const engine::GameObject* object);
    static void SetAlpha(const engine::GameObject* object, float alpha);

    bool IsTracked(const engine::GameObject* object) const;
    const TransObject* Tracked(const engine::GameObject* object) const;
    size_t TrackedCount() const { return objects_.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    static void Register(engine::TypeRegistry& r);

  private:
    struct Entry {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Material> material;
        TransObject state;
    };
    struct Original {
        engine::Ref<engine::Material> material;
        float alpha = 1;
    };
    float OriginalAlphaOf(engine::Material* material);
    bool HeldByAnother(const engine::Material* material, size_t except) const;
    bool SharedWithAnother(const engine::Material* material, size_t except) const;
    void RestoreAll();

    std::vector<Entry> objects_;
    std::vector<Original> originals_;
    float fadeVelocity_ = 0;
    static inline engine::Ref<TransparencyManager> instance_;
};

}  // namespace DunorGame::CameraSystem
