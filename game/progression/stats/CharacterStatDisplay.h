#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace DunorGame::Character::Stats {

// The on-screen view of one character stat. The stat writes the value and reports each change.
class CharacterStatDisplay : public engine::Behaviour {
  public:
    float current = 0;
    float max = 0;

    // Takes max when above 0, then shows current clamped to [0, max] when max is above 0.
    void Setup(float max, float current);
    void SetCurrent(float value);
    // The reaction to a change by `amount`.
    virtual void OnChanged(float amount) = 0;

    static void Register(engine::TypeRegistry& registry);

  protected:
    // Shows current and max.
    virtual void Refresh() {}
};

// A bar: a slider filled to current of max, blinking in its colour on a change when DoBlink is set.
class StatBar : public CharacterStatDisplay {
  public:
    engine::Ref<engine::Slider> Bar;
    engine::Ref<engine::Animator> BarAnimator;
    engine::Ref<engine::Image> BlinkImage;
    engine::Color barColor{1, 1, 1, 1};
    bool DoBlink = false;
    bool DoSetColor = false;

    void OnChanged(float amount) override;
    // Plays "Blink"; while the bar is hidden the blink waits until it shows.
    void Blink(const engine::Color& color);
    const engine::Color& BarColor() const { return barColor; }

    void OnEnable() override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void Refresh() override;

  private:
    void PlayBlink(const engine::Color& color);

    bool blinkPending_ = false;
    engine::Color pendingColor_;
};

// A number on screen, in whole units after a prefix (the money counter); a change has no reaction of
// its own.
class StatText : public CharacterStatDisplay {
  public:
    engine::Ref<engine::Text> Text;
    std::string Prefix;

    void OnChanged(float) override {}

    static void Register(engine::TypeRegistry& registry);

  protected:
    void Refresh() override;
};

}  // namespace DunorGame::Character::Stats
