#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

enum class ToggleTransition { None = 0, Fade = 1 };

// An on/off switch. Setting isOn to the value it has does nothing (no event), so code that mirrors
// a setting into the toggle and back does not loop.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // Shown while on (faded in and out).
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on; with allowSwitchOff false exactly one is.
class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns the other toggles off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // With allowSwitchOff false: turns the first toggle on when none is.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
