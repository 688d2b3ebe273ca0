#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace DunorGame::InputSystem {

// Runs the calls set in the scene when a pointer presses the object.
class ButtonOnDown : public engine::Behaviour, public engine::IPointerDownHandler {
  public:
    engine::UIEvent<> OnDownEvents;

    void OnPointerDown(engine::PointerEventData& e) override;

    static void Register(engine::TypeRegistry& registry);
};

// Runs the calls set in the scene when the pointer that pressed the object lifts.
class ButtonOnUp : public engine::Behaviour, public engine::IPointerUpHandler {
  public:
    engine::UIEvent<> OnUpEvents;

    void OnPointerUp(engine::PointerEventData& e) override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::InputSystem
