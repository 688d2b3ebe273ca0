#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// Loads a scene in the background and draws its progress with the immediate GUI: a bar near the
// bottom of the screen and a spinner above the middle. The loader goes away with the old scene.
class AsyncSceneLoader : public engine::Behaviour {
  public:
    static constexpr float kStartDelay = 0.5f;  // before the load starts, and before the spinner turns
    static constexpr float kSpinPeriod = 0.1f;
    static constexpr float kSpinStep = -5.0f;  // degrees per period

    // Regions of a texture atlas, or whole images; each is copied out into a texture of its own.
    engine::Ref<engine::Sprite> Spinner;
    engine::Ref<engine::Sprite> Back;
    engine::Ref<engine::Sprite> Bar;

    void LoadScene(const std::string& scene);
    // One spinner step; a repeating call by name.
    void Inscreace();

    float Progress() const { return progress_; }
    bool Loading() const { return loading_; }
    float Angle() const { return angle_; }
    engine::Texture2D* SpinnerTexture() const;
    engine::Texture2D* BackTexture() const;
    engine::Texture2D* BarTexture() const;

    // Screen pixels from the top-left corner for a W x H screen.
    struct Layout {
        engine::Rect back;      // the bar's background
        engine::Rect fillClip;  // the group that clips the fill to the progress
        engine::Rect bar;       // the fill, inside fillClip
        engine::Rect spinner;
        engine::Vector2 spinnerPivot;
    };
    static Layout ComputeLayout(int width, int height, float progress);

    void OnGUI() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Routine LoadRoutine(std::string scene);
    void ReleaseTextures();

    engine::Ref<engine::Texture2D> spinner_;
    engine::Ref<engine::Texture2D> back_;
    engine::Ref<engine::Texture2D> bar_;
    float progress_ = 0.0f;
    bool loading_ = false;
    float angle_ = 0.0f;
};

}  // namespace DunorGame::GlobalComponent
