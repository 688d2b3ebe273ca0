/*
 * Holds a stat's value and limit and draws them as a slider bar or as a number. New values pass
 * through SetCurrent, which clamps them and then calls the derived class's Refresh. Reactions to a
 * change are separate: OnChanged on a bar may start a blink, which is held back while the bar is
 * hidden.
 */
#include "game/progression/stats/CharacterStatDisplay.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace DunorGame::Character::Stats {

void CharacterStatDisplay::Setup(float newMax, float newCurrent) {
    // The limit is set first because SetCurrent clamps against it. With max at 100, Setup(0, 130)
    // keeps the 100 and shows 100.
    if (newMax > 0) max = newMax;
    SetCurrent(newCurrent);
}

void CharacterStatDisplay::SetCurrent(float value) {
    // Until a positive max is known there is nothing to clamp against, so the value is taken as it
    // is.
    current = max > 0 ? std::clamp(value, 0.0f, max) : value;
    Refresh();
}

void StatBar::Refresh() {
    engine::Slider* bar = Bar.Get();
    if (!bar) return;
    // The range goes in before the value, so that the value is not held to the old limits. An
    // unset max gives the range 0 to 1 instead of an empty one.
    bar->SetRangeWithoutNotify(0, max > 0 ? max : 1);
    bar->SetValueWithoutNotify(current);
}

void StatBar::OnChanged(float) {
    if (DoBlink) Blink(barColor);
}

void StatBar::Blink(const engine::Color& color) {
    if (!GetGameObject()->ActiveInHierarchy()) {
        // One blink is remembered, not a queue: a later call while hidden replaces the colour, and
        // OnEnable plays the last one once.
        blinkPending_ = true;
        pendingColor_ = color;
        return;
    }
    PlayBlink(color);
}

void StatBar::OnEnable() {
    if (!blinkPending_) return;
    blinkPending_ = false;
    PlayBlink(pendingColor_);
}

void StatBar::PlayBlink(const engine::Color& color) {
    // The image keeps its own colour unless DoSetColor is set; the animation is triggered either
    // way.
    if (DoSetColor)
        if (engine::Image* image = BlinkImage.Get()) image->color = color;
    if (engine::Animator* animator = BarAnimator.Get()) animator->SetTrigger("Blink");
}

void CharacterStatDisplay::Register(engine::TypeRegistry& r) {
    r.Type<CharacterStatDisplay>("DunorGame.Character.Stats.CharacterStatDisplay")
        .Base<engine::Behaviour>()
        .Field("current", &CharacterStatDisplay::current)
        .Field("max", &CharacterStatDisplay::max);
    StatBar::Register(r);
    StatText::Register(r);
}

void StatText::Refresh() {
    if (engine::Text* text = Text.Get())
        text->text = Prefix + std::to_string(static_cast<long long>(current));
}

void StatText::Register(engine::TypeRegistry& r) {
    r.Type<StatText>("DunorGame.Character.Stats.StatText")
        .Base<CharacterStatDisplay>()
        .Field("Text", &StatText::Text)
        .Field("Prefix", &StatText::Prefix);
}

void StatBar::Register(engine::TypeRegistry& r) {
    r.Type<StatBar>("DunorGame.Character.Stats.StatBar")
        .Base<CharacterStatDisplay>()
        .Field("Bar", &StatBar::Bar)
        .Field("BarAnimator", &StatBar::BarAnimator)
        .Field("BlinkImage", &StatBar::BlinkImage)
        .Field("BarColor", &StatBar::barColor)
        .Field("DoBlink", &StatBar::DoBlink)
        .Field("DoSetColor", &StatBar::DoSetColor);
}

}  // namespace DunorGame::Character::Stats
