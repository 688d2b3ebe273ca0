/*
 * Implements an on/off switch and the group that makes several of them exclusive. Set first stores
 * the new state and then consults the group, which calls back into the Set of the other toggles. A
 * toggle is registered with its group while enabled, so a disabled one does not count as the
 * group's lit toggle.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Stored before the group is asked: the others then see this toggle on and can go off, and
    // AnyTogglesOn no longer counts it when it is going off.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // A group that must keep one toggle on turns this one back on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    // Reports isOn_ rather than on, as the group may have turned the toggle back on.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* gr = graphic.Get()) gr->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() {
    PlayEffect(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    // SetGroup and OnEnable can both register the same toggle, so duplicates are skipped.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase(toggles_, Ref<Toggle>(t));
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    // Iterates over a copy, because listeners called from SetIsOn may change the membership.
    for (const Ref<Toggle>& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* other = r.Get();
        if (!other || other == t) continue;
        notify ? other->SetIsOn(false) : other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (r && r->IsOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // Without this the last lit toggle would turn itself back on in Set. Listeners called
    // meanwhile see the temporary value.
    allowSwitchOff = true;
    for (const Ref<Toggle>& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.Get()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, since front() is dereferenced below.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
    const auto on = ActiveToggles();
    // Keeps the earliest registered toggle that is on: with the first off and the next two on, the
    // second stays.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine
