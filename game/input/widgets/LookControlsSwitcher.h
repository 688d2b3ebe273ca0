#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/VirtualControls.h"

namespace DunorGame::InputSystem {

class JoyPad;

// On a fire button: while held, the look touch pad is off and this object's JoyPad steers the look
// with the same finger, and InputButtons stay down.
class LookControlsSwitcher : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
  public:
    // When not linked: the first touch pad among the children of the parent.
    engine::Ref<engine::TouchPad> TouchPad;
    // When not linked: the ones on this object.
    engine::Ref<DunorGame::InputSystem::JoyPad> JoyPad;
    engine::Ref<engine::ButtonHandler> ButtonHandler;
    std::vector<std::string> InputButtons{"Aim", "Fire"};

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Release(engine::PointerEventData* e);

    bool held_ = false;
};

}  // namespace DunorGame::InputSystem
