#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Invokes onClick when a pointer presses and releases on it. onClick.Invoke() from code does
// exactly what a tap does; Press() does it only when the button is active and interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> onClick;

    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
