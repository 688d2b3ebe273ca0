/*
 * Turns the input widgets of each vehicle's control panel on when it opens and off when it closes.
 * The bike, mech and helicopter panels also schedule a call by name that shows the get-out button
 * after GetInAnimationLength, and the tank panel inherits this from the bike panel. The tank, mech
 * and helicopter panels record themselves in Awake, which must come before any use of their
 * Instance().
 */
#include "game/input/controls/VehiclePanels.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

namespace DunorGame::InputSystem {

namespace {

// Used for Invoke and for the Method entries in Register alike, so the scheduled name and the
// registered name cannot drift apart.
constexpr const char* kGetOut = "DefferedGetOutButtonActivate";

// An unset reference is skipped, so a panel works without all of its objects assigned.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// Changes only the component's enabled state, whereas Show switches a whole object.
void Switch(engine::Behaviour* b, bool on) {
    if (b) b->SetEnabled(on);
}

// Each T gets its own static, so the tank, mech and helicopter records are independent of each
// other.
template <class T>
engine::Ref<T>& Recorded() {
    static engine::Ref<T> instance;
    return instance;
}

template <class T>
T& InstanceOr(const char* message) {
    T* t = Recorded<T>().Get();
    // Callers receive a reference and have no null to test, so a missing panel has to end in an
    // exception.
    if (!t) throw engine::InvalidOperationException(message);
    return *t;
}

}  // namespace

void CarControlPanel::SetSticks(bool on) {
    // The widgets are looked up afresh on every call, so sticks added below the panel after its
    // creation are switched too.
    for (auto* s : GetComponentsInChildren<engine::VirtualJoystick>(true)) s->SetEnabled(on);
    for (auto* s : GetComponentsInChildren<JoyPad>(true)) s->SetEnabled(on);
}

void BikeControlPanel::OnOpen() {
    for (auto& j : Joysticks) Switch(j.Get(), true);
    Switch(ButtonManager.Get(), true);
    // With the default length of 0 the delay is zero, but the button is still shown by the
    // scheduled call and not by OnOpen itself.
    Invoke(kGetOut, GetInAnimationLength);
}

void BikeControlPanel::OnClose() {
    for (auto& j : Joysticks) Switch(j.Get(), false);
    Switch(ButtonManager.Get(), false);
    Show(GetOutButton, false);
}

void BikeControlPanel::DefferedGetOutButtonActivate() {
    Show(GetOutButton, true);
}

TankControlPanel& TankControlPanel::Instance() {
    return InstanceOr<TankControlPanel>("TankControlPanel is not initialized");
}

void TankControlPanel::Awake() {
    // A panel that wakes later replaces the one recorded before it.
    Recorded<TankControlPanel>() = this;
}

MechControlPanel& MechControlPanel::Instance() {
    return InstanceOr<MechControlPanel>("MechControlPanel is not initialized");
}

void MechControlPanel::Awake() {
    Recorded<MechControlPanel>() = this;
}

void MechControlPanel::OnOpen() {
    // The aim stick stays off on opening while rotating and moving work at once; no method of this
    // class turns it on.
    Switch(AimJoystick.Get(), false);
    Switch(RotatePad.Get(), true);
    Switch(MoveJoystick.Get(), true);
    Invoke(kGetOut, GetInAnimationLength);
}

void MechControlPanel::OnClose() {
    Switch(AimJoystick.Get(), false);
    Switch(RotatePad.Get(), false);
    Switch(MoveJoystick.Get(), false);
    Show(GetOutButton, false);
    // EnableToSideRotationButtons shows these two. Hiding them here means that a reopened panel
    // starts without them until that method is called again.
    Show(RotateLeft, false);
    Show(RotateRight, false);
}

void MechControlPanel::DefferedGetOutButtonActivate() {
    Show(GetOutButton, true);
}

void MechControlPanel::EnableToSideRotationButtons() {
    Show(RotateLeft, true);
    Show(RotateRight, true);
}

HelicopterControlPanel& HelicopterControlPanel::Instance() {
    return InstanceOr<HelicopterControlPanel>("HelicopterControlPanel is not initialized");
}

void HelicopterControlPanel::Awake() {
    Recorded<HelicopterControlPanel>() = this;
}

void HelicopterControlPanel::OnOpen() {
    Switch(AimJoystick.Get(), false);
    // The delayed call of an earlier opening may have shown the button after the panel closed, so
    // it is hidden again before the new wait starts.
    Show(GetOutButton, false);
    Switch(RotatePad.Get(), true);
    Switch(MoveJoystick.Get(), true);
    Invoke(kGetOut, GetInAnimationLength);
}

void HelicopterControlPanel::OnClose() {
    Switch(AimJoystick.Get(), false);
    Show(GetOutButton, false);
    Switch(RotatePad.Get(), false);
    Switch(MoveJoystick.Get(), false);
}

void HelicopterControlPanel::DefferedGetOutButtonActivate() {
    Show(GetOutButton, true);
}

void CarControlPanel::Register(engine::TypeRegistry& r) {
    r.Type<CarControlPanel>("DunorGame.InputSystem.CarControlPanel").Base<ControlPanel>();
}

void BikeControlPanel::Register(engine::TypeRegistry& r) {
    r.Type<BikeControlPanel>("DunorGame.InputSystem.BikeControlPanel")
        .Base<ControlPanel>()
        .Field("Joysticks", &BikeControlPanel::Joysticks)
        .Field("ButtonManager", &BikeControlPanel::ButtonManager)
        .Field("GetOutButton", &BikeControlPanel::GetOutButton)
        .Field("GetInAnimationLength", &BikeControlPanel::GetInAnimationLength)
        .Method(kGetOut, &BikeControlPanel::DefferedGetOutButtonActivate);
}

// Only ReloadIndicator is listed here; the sticks, the get-out button and the delayed method are
// registered by BikeControlPanel, named as the base.
void TankControlPanel::Register(engine::TypeRegistry& r) {
    r.Type<TankControlPanel>("DunorGame.InputSystem.TankControlPanel")
        .Base<BikeControlPanel>()
        .Field("ReloadIndicator", &TankControlPanel::ReloadIndicator);
}

void MechControlPanel::Register(engine::TypeRegistry& r) {
    r.Type<MechControlPanel>("DunorGame.InputSystem.MechControlPanel")
        .Base<ControlPanel>()
        .Field("AimJoystick", &MechControlPanel::AimJoystick)
        .Field("RotatePad", &MechControlPanel::RotatePad)
        .Field("MoveJoystick", &MechControlPanel::MoveJoystick)
        .Field("ReloadIndicator", &MechControlPanel::ReloadIndicator)
        .Field("GetOutButton", &MechControlPanel::GetOutButton)
        .Field("RotateRight", &MechControlPanel::RotateRight)
        .Field("RotateLeft", &MechControlPanel::RotateLeft)
        .Field("GetInAnimationLength", &MechControlPanel::GetInAnimationLength)
        .Method(kGetOut, &MechControlPanel::DefferedGetOutButtonActivate)
        .Method("EnableToSideRotationButtons", &MechControlPanel::EnableToSideRotationButtons);
}

// GetInAnimationLength is a static constant in this class, 5.0f for every helicopter panel, so it
// is not a member that Field could list as the bike and mech panels do.
void HelicopterControlPanel::Register(engine::TypeRegistry& r) {
    r.Type<HelicopterControlPanel>("DunorGame.InputSystem.HelicopterControlPanel")
        .Base<ControlPanel>()
        .Field("AimJoystick", &HelicopterControlPanel::AimJoystick)
        .Field("RotatePad", &HelicopterControlPanel::RotatePad)
        .Field("MoveJoystick", &HelicopterControlPanel::MoveJoystick)
        .Field("ReloadIndicator", &HelicopterControlPanel::ReloadIndicator)
        .Field("GetOutButton", &HelicopterControlPanel::GetOutButton)
        .Method(kGetOut, &HelicopterControlPanel::DefferedGetOutButtonActivate);
}

}  // namespace DunorGame::InputSystem
