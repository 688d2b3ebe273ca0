/*
 * Hosts the touch controls as components of one game object and answers named reads of buttons,
 * axes, zoom, rotation and pan. Update scans the touches once, then lets each control work out its
 * own state, so a read returns what the last Update left there. A read finds the control by name,
 * checks its kind and gives false or zero if either fails. Pan reads also set a flag that silences
 * zoom and rotation, so the order of those reads matters.
 */
#include "game/input/mobile/MobileControls.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/input/mobile/GestureControls.h"
#include "game/input/mobile/TouchControls.h"

namespace DunorGame::InputSystem {

namespace {

constexpr int kTouches = 2;

engine::Ref<MobileControls>& Recorded() {
    static engine::Ref<MobileControls> instance;
    return instance;
}

bool Answers(const BaseControl& c, std::string_view name) {
    return c.InputKey0 == name || c.InputKey1 == name;
}

}  // namespace

MobileControls* MobileControls::Instance() {
    if (MobileControls* m = Recorded().Get()) return m;
    MobileControls* m = CameraSystem::CameraInstance::CreateInstance<MobileControls>("MobileControls");
    Recorded() = m;
    return m;
}

// Does its work once per host, on whichever of Awake, Update or Add comes first. The processor has
// to exist before the loop, since each control already on the object is given a pointer to it; the
// host keeps ownership.
void MobileControls::EnsureSetUp() {
    if (processor_) return;
    Recorded() = this;
    processor_ = std::make_unique<TouchProcessor>(kTouches);
    for (BaseControl* c : GetControls()) c->Init(processor_.get());
}

void MobileControls::Awake() {
    EnsureSetUp();
    isPanning_ = false;
}

void MobileControls::OnEnable() {
    IMobileSource::SetCurrent(this);
}

void MobileControls::OnDisable() {
    // Another host may have become current since, so a host withdraws only its own registration.
    if (IMobileSource::Current() == this) IMobileSource::SetCurrent(nullptr);
}

void MobileControls::OnDestroy() {
    if (Recorded().Get() == this) Recorded() = nullptr;
    if (IMobileSource::Current() == this) IMobileSource::SetCurrent(nullptr);
}

void MobileControls::Update() {
    EnsureSetUp();
    // The scan comes first so that the controls work from this frame's touches.
    processor_->ScanInput();
    for (BaseControl* c : GetControls()) c->GameUpdate();
}

void MobileControls::OnGUI() {
    for (BaseControl* c : GetControls()) c->Draw();
}

// Returns a new list on each call, so a loop that adds or removes controls walks its own copy.
std::vector<BaseControl*> MobileControls::GetControls() const {
    return GetComponents<BaseControl>();
}

BaseControl* MobileControls::TryGetControl(std::string_view name) const {
    for (BaseControl* c : GetControls())
        if (Answers(*c, name)) return c;
    return nullptr;
}

bool MobileControls::GetButton(std::string_view name) const {
    // The cast gives null for an unknown name and for a control of another kind. Such a control
    // hides a button of the same name that comes later.
    auto* b = dynamic_cast<DunorGame::InputSystem::Button*>(TryGetControl(name));
    return b && b->pressed;
}

bool MobileControls::GetButtonDown(std::string_view name) const {
    auto* b = dynamic_cast<DunorGame::InputSystem::Button*>(TryGetControl(name));
    return b && b->State == ButtonState::Begin;
}

bool MobileControls::GetButtonUp(std::string_view name) const {
    auto* b = dynamic_cast<DunorGame::InputSystem::Button*>(TryGetControl(name));
    return b && b->State == ButtonState::End;
}

float MobileControls::GetAxis(std::string_view name) const {
    BaseControl* c = TryGetControl(name);
    if (!c || (c->Type() != ControlType::Stick && c->Type() != ControlType::CameraPanel)) return 0.0f;
    const engine::Vector2 v = c->GetInputAxis();
    // The first key reads x and the second y: a stick made with "MoveX" and "MoveY" answers
    // "MoveY" with v.y. If both keys are equal, x wins.
    if (c->InputKey0 == name) return v.x;
    return c->InputKey1 == name ? v.y : 0.0f;
}

float MobileControls::GetZoom(std::string_view name) const {
    auto* z = dynamic_cast<DunorGame::InputSystem::Zoom*>(TryGetControl(name));
    // Zero while the last pan read found a pan, so one two-finger move does not pan and zoom at
    // once. Read the pan first in a frame, or this goes by the flag of an earlier read.
    return !isPanning_ && z && z->Active ? z->ZoomDelta : 0.0f;
}

float MobileControls::GetRotation(std::string_view name) const {
    auto* r = dynamic_cast<DunorGame::InputSystem::Rotate*>(TryGetControl(name));
    return !isPanning_ && r && r->Active ? r->RotateAngle : 0.0f;
}

engine::Vector2 MobileControls::GetPan(std::string_view name) const {
    auto* p = dynamic_cast<DunorGame::InputSystem::Pan*>(TryGetControl(name));
    if (p && p->Active && p->Operations >= 4) {
        isPanning_ = true;
        return p->PanPosition;
    }
    // An unknown name, an inactive pan or fewer than four operations clears the flag, so zoom and
    // rotation can answer again.
    isPanning_ = false;
    return {};
}

bool MobileControls::ReadButton(std::string_view name, ButtonRead read) const {
    switch (read) {
        case ButtonRead::Down:
            return GetButtonDown(name);
        case ButtonRead::Up:
            return GetButtonUp(name);
        default:
            return GetButton(name);
    }
}

engine::Vector2 MobileControls::ReadPan(std::string_view name) const {
    return GetPan(name);
}

template <class T>
T* MobileControls::Add(const std::string& name) {
    // Init below needs the processor. Setting up before AddComponent also keeps the new control
    // out of the set-up loop, which would initialise it a second time.
    EnsureSetUp();
    T* c = GetGameObject()->AddComponent<T>();
    c->InputKey0 = name;
    c->Init(processor_.get());
    return c;
}

DunorGame::InputSystem::Button* MobileControls::CreateButton(const std::string& name) {
    return Add<DunorGame::InputSystem::Button>(name);
}

BaseControl* MobileControls::CreateZoom(const std::string& name) {
    return Add<DunorGame::InputSystem::Zoom>(name);
}

BaseControl* MobileControls::CreateRotation(const std::string& name) {
    return Add<DunorGame::InputSystem::Rotate>(name);
}

BaseControl* MobileControls::CreatePan(const std::string& name) {
    return Add<DunorGame::InputSystem::Pan>(name);
}

BaseControl* MobileControls::CreateMasterControl(const std::string& name0, const std::string& name1,
                                                 ControlSide side, ControlType type) {
    // The kind is checked before anything is removed, so an unsupported one leaves the side as it
    // was.
    if (type != ControlType::Stick && type != ControlType::CameraPanel) return nullptr;
    RemoveMasterControl(side);
    BaseControl* c = type == ControlType::Stick ? static_cast<BaseControl*>(Add<Stick>(name0))
                                                : static_cast<BaseControl*>(Add<CameraPanel>(name0));
    c->InputKey1 = name1;
    c->Side = side;
    return c;
}

void MobileControls::RemoveMasterControl(ControlSide side) {
    // Goes by side alone, whatever the kind of the control.
    for (BaseControl* c : GetControls())
        if (c->Side == side) RemoveControl(c);
}

void MobileControls::RemoveControl(BaseControl* control) {
    if (control && control->GetGameObject() == GetGameObject()) engine::Destroy(control);
}

void MobileControls::DuplicateBasicValues(const BaseControl& from, BaseControl& to) {
    to.Position = from.Position;
    to.Size = from.Size;
}

void MobileControls::DuplicateButtonValues(const DunorGame::InputSystem::Button& from,
                                           DunorGame::InputSystem::Button& to) {
    DuplicateBasicValues(from, to);
    to.PreserveTextureRatio = from.PreserveTextureRatio;
    to.TextureDefault = from.TextureDefault;
    to.Toggle = from.Toggle;
}

bool MobileControls::LoadLayout(DunorGame::InputSystem::Layout layout) {
    return MobileLayout::Load(*this, layout);
}

engine::AnyValue MobileControls::Serialize() const {
    return MobileLayout::Serialize(*this);
}

void MobileControls::Deserialize(const engine::AnyValue& layout) {
    MobileLayout::Deserialize(*this, layout);
}

// Add is defined in this source file, so the two kinds that MobileLayout.cpp adds directly are
// instantiated here for the linker. That file makes the other kinds through the Create methods.
template Stick* MobileControls::Add<Stick>(const std::string&);
template CameraPanel* MobileControls::Add<CameraPanel>(const std::string&);

void MobileControls::Register(engine::TypeRegistry& r) {
    BaseControl::Register(r);
    DunorGame::InputSystem::Button::Register(r);
    Stick::Register(r);
    CameraPanel::Register(r);
    DunorGame::InputSystem::Zoom::Register(r);
    DunorGame::InputSystem::Rotate::Register(r);
    DunorGame::InputSystem::Pan::Register(r);
    r.Enum<DunorGame::InputSystem::Layout>("DunorGame.InputSystem.Layout",
                                           {{"Empty", Layout::Empty},
                                            {"FPS", Layout::FPS},
                                            {"Orbit", Layout::Orbit},
                                            {"RPG", Layout::RPG},
                                            {"RTS", Layout::RTS},
                                            {"ThirdPerson", Layout::ThirdPerson}});
    r.Type<MobileControls>("DunorGame.InputSystem.MobileControls").Base<engine::Behaviour>();
}

}  // namespace DunorGame::InputSystem
