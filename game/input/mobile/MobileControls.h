#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/input/manager/MobileSource.h"
#include "game/input/mobile/BaseControl.h"
#include "game/input/mobile/MobileLayout.h"

namespace DunorGame::InputSystem {

class Button;

// The host of the self-drawn touch controls ("MobileControls" under the camera root). It scans two
// fingers each frame, updates its controls in component order and answers the input wrapper's
// mobile reads by name.
class MobileControls : public engine::Behaviour, public IMobileSource {
  public:
    static MobileControls* Instance();

    std::vector<BaseControl*> GetControls() const;
    // The first control, in the host's order, that answers to the name.
    BaseControl* TryGetControl(std::string_view name) const;

    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    float GetZoom(std::string_view name) const;
    float GetRotation(std::string_view name) const;
    // A pan of at least four operations; reading it sets or clears the panning state.
    engine::Vector2 GetPan(std::string_view name) const;

    Button* CreateButton(const std::string& name);
    BaseControl* CreateZoom(const std::string& name);
    BaseControl* CreateRotation(const std::string& name);
    BaseControl* CreatePan(const std::string& name);
    // Replaces the controls of a side with one stick or camera panel.
    BaseControl* CreateMasterControl(const std::string& name0, const std::string& name1, ControlSide side,
                                     ControlType type);
    void RemoveMasterControl(ControlSide side);
    void RemoveControl(BaseControl* control);
    static void DuplicateBasicValues(const BaseControl& from, BaseControl& to);
    static void DuplicateButtonValues(const Button& from, Button& to);

    bool isPanning() const { return isPanning_; }
    TouchProcessor* touchProcessor() { return processor_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnGUI() override;

    // What the input wrapper reads.
    float ReadAxis(std::string_view name) const override { return GetAxis(name); }
    bool ReadButton(std::string_view name, ButtonRead read) const override;
    bool ReadPanning() const override { return isPanning_; }
    float ReadZoom(std::string_view name) const override { return GetZoom(name); }
    float ReadRotation(std::string_view name) const override { return GetRotation(name); }
    engine::Vector2 ReadPan(std::string_view name) const override;

    static void Register(engine::TypeRegistry& registry);

    // Loads the layout resource; a missing one keeps the current controls.
    bool LoadLayout(DunorGame::InputSystem::Layout layout);
    engine::AnyValue Serialize() const;
    void Deserialize(const engine::AnyValue& layout);

    // A control of kind T answering to the name, initialised with the host's touches.
    template <class T>
    T* Add(const std::string& name);

  private:
    void EnsureSetUp();

    std::unique_ptr<TouchProcessor> processor_;
    // Set by reading a pan, as the wrapper's reads of zoom and rotation depend on it.
    mutable bool isPanning_ = false;
};

}  // namespace DunorGame::InputSystem
