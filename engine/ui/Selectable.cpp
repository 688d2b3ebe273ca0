/*
 * Derives one visual state from the interactable flag, the canvas groups and two pointer flags,
 * and shows it on the target graphic. The event handlers change a flag and then call RefreshState,
 * which compares the derived state with shown_ and passes a change on to the virtual
 * DoStateTransition. Awake has to run before the first sprite swap, because it records the sprite
 * that swaps overwrite.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // Drops a press in progress; otherwise a widget made interactable again before the release
    // would come back looking pressed.
    if (!v) pointerDown_ = false;
    if (IsActiveAndEnabled()) RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && (!GetGameObject() || CanvasGroup::GroupsAllowInteraction(GetGameObject()));
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order of the tests is the priority. A press stays shown while the pointer is dragged off
    // the widget, since leaving it clears only pointerInside_.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    const SelectionState s = CurrentSelectionState();
    // An instant refresh is applied even when the state is unchanged, so OnEnable can repaint a
    // graphic whose shown_ is already Normal.
    if (s == shown_ && !instant) return;
    shown_ = s;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == SelectableTransition::ColorTint) {
        Color c = colors.normalColor;
        switch (state) {
            case SelectionState::Highlighted:
                c = colors.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = colors.pressedColor;
                break;
            case SelectionState::Selected:
                c = colors.selectedColor;
                break;
            case SelectionState::Disabled:
                c = colors.disabledColor;
                break;
            default:
                break;
        }
        g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
    } else if (transition == SelectableTransition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(g);
        if (!image) return;
        Sprite* s = normalSprite_.Get();
        switch (state) {
            case SelectionState::Highlighted:
                s = spriteState.highlightedSprite.Get();
                break;
            case SelectionState::Pressed:
                s = spriteState.pressedSprite.Get();
                break;
            case SelectionState::Selected:
                s = spriteState.selectedSprite.Get();
                break;
            case SelectionState::Disabled:
                s = spriteState.disabledSprite.Get();
                break;
            default:
                break;
        }
        // A state without a sprite of its own falls back to the one recorded in Awake.
        image->sprite = s ? s : normalSprite_.Get();
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Interactability is not tested here, so a press is released even if a canvas group has
    // blocked the widget since.
    if (e.button != InputButton::Left) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (auto* image = dynamic_cast<Image*>(targetGraphic.Get())) normalSprite_ = image->sprite;
}

void Selectable::OnEnable() {
    if (UiModule* m = UiModule::Instance()) m->RegisterSelectable(this);
    RefreshState(true);
}

void Selectable::OnDisable() {
    if (UiModule* m = UiModule::Instance()) m->UnregisterSelectable(this);
    pointerInside_ = pointerDown_ = false;
    shown_ = SelectionState::Normal;
    // Called directly because RefreshState would derive the state again and could pick Disabled
    // instead of Normal.
    DoStateTransition(SelectionState::Normal, true);
}

}  // namespace engine
