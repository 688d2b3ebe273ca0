/*
 * Drives the demo from on-screen panels: camera modes, camera effects and arena spawns, plus a
 * help box for the current mode. A button leads to a parameterless method, and the camera ones go
 * through Switch, which sets target, mode, input preset and cursor together. HandOver decides
 * whether the avatar or the dummy receives input, and Player and Head turn that choice into the
 * transform a camera follows. Spawner, marker and effects are looked up through their instances on
 * each call and are skipped when absent.
 */
#include "game/demo/panels/DemoMain.h"

#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/data/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/utils/CursorLocking.h"
#include "game/demo/control/AIController.h"
#include "game/demo/control/DummyPlayer.h"
#include "game/demo/control/RTSProjector.h"
#include "game/demo/enemies/MedKit.h"
#include "game/input/manager/InputManager.h"

namespace DunorGame::Demo {

using CameraSystem::CameraManager;
using CameraSystem::Type;
using InputSystem::InputPreset;

namespace {

constexpr float kButtonHeight = 26;
constexpr float kWindowWidth = 170;
constexpr float kExplosionSpread = 5;

// Serves the log lines and CurrentModeName alike; a mode without its own case reads as "other".
const char* ModeName(Type t) {
    switch (t) {
        case Type::ThirdPerson:
            return "third person";
        case Type::FPS:
            return "first person";
        case Type::RTS:
            return "strategy";
        case Type::RPG:
            return "role-play";
        case Type::Orbit:
            return "orbit";
        case Type::LookAt:
            return "look-at";
        case Type::Dead:
            return "dead";
        case Type::Debug:
            return "debug";
        default:
            return "other";
    }
}

// The effect component's class name as the panel calls it.
std::string EffectName(const CameraSystem::CameraEffect& e) {
    // The pointer form of the cast gives null on a mismatch, so the tests simply fall through. An
    // object of a class derived from one of these matches as well, and the first match decides.
    if (dynamic_cast<const CameraSystem::ExplosionCFX*>(&e)) return "Explosion";
    if (dynamic_cast<const CameraSystem::Earthquake*>(&e)) return "Earthquake";
    if (dynamic_cast<const CameraSystem::Fall*>(&e)) return "Fall";
    if (dynamic_cast<const CameraSystem::FireKick*>(&e)) return "FireKick";
    if (dynamic_cast<const CameraSystem::No*>(&e)) return "No";
    if (dynamic_cast<const CameraSystem::Yes*>(&e)) return "Yes";
    if (dynamic_cast<const CameraSystem::Stomp*>(&e)) return "Stomp";
    if (dynamic_cast<const CameraSystem::SprintShake*>(&e)) return "Sprint";
    return "";
}

}  // namespace

void DemoMain::Start() {
    // Taken before any Switch call, because Switch may point the manager's target at a child of
    // the avatar instead.
    if (!Avatar && CameraManager::HasInstance()) Avatar = CameraManager::Instance()->CameraTarget;
    // Puts both figures into a known state, so the dummy does not react to input before it is
    // chosen.
    HandOver(false);
}

// Returns false and leaves target, mode, preset and cursor as they were when the scene lacks the
// camera. With head set, the camera follows the figure's head point instead of its root.
bool DemoMain::Switch(Type type, InputPreset preset, bool lockCursor, bool head) {
    CameraManager* manager = CameraManager::Instance();
    CameraSystem::CameraMode* mode = manager->RegisteredMode(type);
    if (!mode) {
        engine::Log::Warning(std::string("DemoMain: the scene has no ") + ModeName(type) + " camera", this);
        return false;
    }
    // With neither figure available the manager keeps the target it already has. The target is set
    // before the mode, so the new mode starts with the right one.
    if (engine::Transform* target = head ? Head() : Player()) manager->SetCameraTarget(target);
    manager->SetMode(mode, false);
    InputSystem::InputManager::Instance()->SetInputPreset(preset);
    // Cursor locking is optional in a scene; without it the mode still changes.
    if (CameraSystem::CursorLocking* locking = CameraSystem::CursorLocking::Instance()) {
        if (lockCursor)
            locking->Lock();
        else
            locking->Unlock();
    }
    engine::Log::Info(std::string("DemoMain: ") + ModeName(type) + " camera", this);
    return true;
}

engine::Transform* DemoMain::Player() const {
    // Dummy is tested again here because it may have gone since HandOver set the flag; the avatar
    // then takes over.
    return dummyInControl_ && Dummy ? Dummy.Get() : Avatar.Get();
}

engine::Transform* DemoMain::Head() const {
    engine::Transform* p = Player();
    if (!p) return nullptr;
    // Looks for a child with this name to aim at, and falls back to the figure itself, so a model
    // without the child still works.
    engine::Transform* head = p->Find("CameraTarget");
    return head ? head : p;
}

// Gives the input to one figure and takes it from the other, so that they do not both follow the
// same keys.
void DemoMain::HandOver(bool dummy) {
    // Asking for a dummy that does not exist leaves the flag false, and the avatar stays active.
    // UseDummy reads the flag afterwards to choose its log message.
    dummyInControl_ = dummy && Dummy;
    if (Avatar)
        if (auto* c = Avatar->GetComponent<AIController>()) c->Activate(!dummyInControl_);
    if (Dummy)
        if (auto* d = Dummy->GetComponent<DummyPlayer>()) d->SetEnabled(dummyInControl_);
}

void DemoMain::UseAvatar() {
    HandOver(false);
    engine::Log::Info("DemoMain: the avatar has the input", this);
    // The camera that is on follows the one in control now.
    if (CameraManager::HasInstance() && CameraManager::Instance()->GetCameraMode())
        CameraManager::Instance()->SetCameraTarget(Player());
}

void DemoMain::UseDummy() {
    HandOver(true);
    engine::Log::Info(
        dummyInControl_ ? "DemoMain: the dummy has the input" : "DemoMain: the arena has no dummy", this);
    // With no mode active there is nothing to retarget; a later Switch picks the right figure by
    // itself.
    if (CameraManager::HasInstance() && CameraManager::Instance()->GetCameraMode())
        CameraManager::Instance()->SetCameraTarget(Player());
}

void DemoMain::SpawnZombie() {
    if (ZombieSpawner* s = ZombieSpawner::Instance()) s->SpawnZombie();
}
void DemoMain::SpawnWorm() {
    if (ZombieSpawner* s = ZombieSpawner::Instance()) s->SpawnWorm();
}
void DemoMain::SpawnWave() {
    if (ZombieSpawner* s = ZombieSpawner::Instance()) s->SpawnWave();
}
void DemoMain::ToggleFlood() {
    if (ZombieSpawner* s = ZombieSpawner::Instance()) s->ToggleHell();
}

void DemoMain::ThirdPerson() {
    // Locks the cursor, as the mouse turns this camera, and follows the head point.
    Switch(Type::ThirdPerson, InputPreset::ThirdPerson, true, true);
}
void DemoMain::FirstPerson() {
    Switch(Type::FPS, InputPreset::FPS, true);
}
void DemoMain::Strategy() {
    Switch(Type::RTS, InputPreset::RTS, false);
}
void DemoMain::RolePlay() {
    Switch(Type::RPG, InputPreset::RPG, false);
}
void DemoMain::Orbit() {
    Switch(Type::Orbit, InputPreset::Orbit, false);
}
void DemoMain::LookAt() {
    // Has no preset of its own, so it borrows the third-person one; the dead and debug cameras do
    // the same.
    Switch(Type::LookAt, InputPreset::ThirdPerson, false);
}
void DemoMain::Dead() {
    Switch(Type::Dead, InputPreset::ThirdPerson, false, true);
}
void DemoMain::DebugCamera() {
    Switch(Type::Debug, InputPreset::ThirdPerson, true);
}

void DemoMain::CustomInput() {
    // The strategy camera again, with the custom input preset in place of its usual one.
    Switch(Type::RTS, InputPreset::Custom, false);
}

void DemoMain::StopEffects() {
    if (CameraSystem::EffectManager* effects = CameraSystem::EffectManager::Instance()) effects->StopAll();
}

void DemoMain::ToggleMarker() {
    RTSProjector* marker = RTSProjector::Instance();
    if (!marker) return;
    // Changes visibility only; the marker keeps its place and any running pulse.
    if (marker->Shown())
        marker->Disable();
    else
        marker->Enable();
}

// Plays the first registered effect whose panel name matches and returns true; later effects of
// the same kind are not played. It returns false when there is no effect manager or no match, and
// only the second case is logged.
bool DemoMain::PlayEffect(const std::string& name) {
    CameraSystem::EffectManager* effects = CameraSystem::EffectManager::Instance();
    if (!effects) return false;
    for (const auto& ref : effects->effects) {
        CameraSystem::CameraEffect* e = ref.Get();
        // Entries whose reference is empty are passed over.
        if (!e || EffectName(*e) != name) continue;
        // An explosion has a place in the world, so it is moved near the camera before it plays.
        // Without a manager or camera it still plays, at the position it already had.
        if (auto* blast = dynamic_cast<CameraSystem::ExplosionCFX*>(e);
            blast && CameraManager::HasInstance()) {
            if (const engine::Camera* camera = CameraManager::Instance()->KandroCamera.Get()) {
                // Up to 5 units away along x and z, at the camera's own height, so repeated blasts
                // come from different sides.
                const engine::Vector3 off{engine::Random::Range(-kExplosionSpread, kExplosionSpread), 0,
                                          engine::Random::Range(-kExplosionSpread, kExplosionSpread)};
                blast->position = camera->GetTransform()->Position() + off;
            }
        }
        e->Play();
        engine::Log::Info("DemoMain: effect " + name, this);
        return true;
    }
    engine::Log::Warning("DemoMain: no camera effect \"" + name + "\"", this);
    return false;
}

std::string DemoMain::CurrentModeName() const {
    // No manager and no active mode both read as "none".
    if (!CameraManager::HasInstance()) return "none";
    const CameraSystem::CameraMode* mode = CameraManager::Instance()->GetCameraMode();
    return mode ? ModeName(mode->Type()) : "none";
}

void DemoMain::ModesWindow() {
    struct Entry {
        const char* label;
        // A pointer to member can hold any method of this class that takes and returns nothing, so
        // a new button needs just one more table row. Methods with arguments or a result, such as
        // PlayEffect, do not fit.
        void (DemoMain::*fn)();
    };
    static const Entry entries[] = {{"Third person", &DemoMain::ThirdPerson},
                                    {"First person", &DemoMain::FirstPerson},
                                    {"Strategy", &DemoMain::Strategy},
                                    {"Role-play", &DemoMain::RolePlay},
                                    {"Orbit", &DemoMain::Orbit},
                                    {"Look-at", &DemoMain::LookAt},
                                    {"Dead", &DemoMain::Dead},
                                    {"Debug", &DemoMain::DebugCamera},
                                    {"Waypoint marker", &DemoMain::ToggleMarker}};
    // Leaves 22 pixels for the window's title; OnGUI counts the same 22 in its window heights.
    float y = 22;
    for (const Entry& e : entries) {
        // The row is 26 high but the button 22, which leaves a gap of 4 between neighbours.
        if (engine::GUI::Button(engine::Rect{10, y, kWindowWidth - 20, kButtonHeight - 4},
                                engine::GUIContent(e.label)))
            (this->*e.fn)();
        y += kButtonHeight;
    }
}

void DemoMain::EffectsWindow() {
    // These strings must match the results of EffectName exactly, since PlayEffect compares them.
    // A misspelt one yields a button that only logs a warning.
    static const std::vector<std::string> names = {"Earthquake", "Explosion", "Fall",  "FireKick",
                                                   "No",         "Yes",       "Stomp", "Sprint"};
    float y = 22;
    if (engine::GUI::Button(engine::Rect{10, y, kWindowWidth - 20, kButtonHeight - 4},
                            engine::GUIContent("Stop all")))
        StopEffects();
    y += kButtonHeight;
    for (const std::string& n : names) {
        if (engine::GUI::Button(engine::Rect{10, y, kWindowWidth - 20, kButtonHeight - 4},
                                engine::GUIContent(n)))
            PlayEffect(n);
        y += kButtonHeight;
    }
}

void DemoMain::ArenaWindow() {
    struct Entry {
        const char* label;
        void (DemoMain::*fn)();
    };
    static const Entry entries[] = {{"Zombie", &DemoMain::SpawnZombie},
                                    {"Worm", &DemoMain::SpawnWorm},
                                    {"Wave", &DemoMain::SpawnWave},
                                    {"Flood on/off", &DemoMain::ToggleFlood}};
    float y = 22;
    for (const Entry& e : entries) {
        if (engine::GUI::Button(engine::Rect{10, y, kWindowWidth - 20, kButtonHeight - 4},
                                engine::GUIContent(e.label)))
            (this->*e.fn)();
        y += kButtonHeight;
    }
}

void DemoMain::OnGUI() {
    if (!ShowPanels) return;
    // The left edge of the right-hand column, 10 pixels from the screen's border. On a screen 1920
    // wide this is 1740, and the second column starts at 1560.
    const float right = static_cast<float>(engine::Screen::Width()) - kWindowWidth - 10;
    // Works out to 22 + 260 + 16 = 298, the bottom edge of the camera modes window. The arena
    // window starts there and so clears the effects window, which ends at 272.
    const float below = 22 + 10 * kButtonHeight + 16;
    // The number identifies the window to the GUI and must differ between the three. The height
    // counts four rows, matching the arena table; a row added there needs a higher count here.
    engine::GUI::Window(
        0x0de304, engine::Rect{right - kWindowWidth - 10, below, kWindowWidth, 22 + 4 * kButtonHeight + 6},
        [this](int) { ArenaWindow(); }, "Arena");
    engine::GUI::Window(
        0x0de301, engine::Rect{right, 10, kWindowWidth, 22 + 10 * kButtonHeight + 6},
        [this](int) { ModesWindow(); }, "Camera modes");
    engine::GUI::Window(
        0x0de302, engine::Rect{right - kWindowWidth - 10, 10, kWindowWidth, 22 + 9 * kButtonHeight + 6},
        [this](int) { EffectsWindow(); }, "Camera effects");
}

void DemoMain::Register(engine::TypeRegistry& r) {
    // The strings are what reflection knows the members by, so renaming a member in C++ leaves
    // them valid as long as the text stays.
    r.Type<DemoMain>("DunorGame.Demo.DemoMain")
        .Base<engine::Behaviour>()
        .Field("Avatar", &DemoMain::Avatar)
        .Field("Dummy", &DemoMain::Dummy)
        .Method("UseAvatar", &DemoMain::UseAvatar)
        .Method("UseDummy", &DemoMain::UseDummy)
        .Method("SpawnZombie", &DemoMain::SpawnZombie)
        .Method("SpawnWorm", &DemoMain::SpawnWorm)
        .Method("SpawnWave", &DemoMain::SpawnWave)
        .Method("ToggleFlood", &DemoMain::ToggleFlood)
        .Field("ShowPanels", &DemoMain::ShowPanels)
        .Method("ThirdPerson", &DemoMain::ThirdPerson)
        .Method("FirstPerson", &DemoMain::FirstPerson)
        .Method("Strategy", &DemoMain::Strategy)
        .Method("RolePlay", &DemoMain::RolePlay)
        .Method("Orbit", &DemoMain::Orbit)
        .Method("LookAt", &DemoMain::LookAt)
        .Method("Dead", &DemoMain::Dead)
        .Method("DebugCamera", &DemoMain::DebugCamera)
        .Method("CustomInput", &DemoMain::CustomInput)
        .Method("StopEffects", &DemoMain::StopEffects)
        .Method("ToggleMarker", &DemoMain::ToggleMarker)
        .Method("Earthquake", &DemoMain::Earthquake)
        .Method("Explosion", &DemoMain::Explosion);
}

void HelpScreen::Update() {
    // Reacts to the press and not to the held key, so one press toggles once.
    if (engine::Input::GetKeyDown(engine::KeyCode::H)) Shown = !Shown;
}

std::string HelpScreen::HelpFor(Type type) {
    switch (type) {
        case Type::RTS:
            return "Strategy camera\nLeft click: go there\nMiddle drag: pan\nScreen border, W A S D: scroll\n"
                   "Right drag, Home/End: turn\nWheel, +/-: zoom";
        case Type::RPG:
            return "Role-play camera\nLeft button: go there\nRight drag, Home/End: turn\nWheel, +/-: zoom";
        case Type::Orbit:
            return "Orbit camera\nRight drag: orbit\nMiddle drag, W A S D: pan\nWheel: zoom\n"
                   "R or middle double click: centre on the cursor";
        case Type::FPS:
            return "First-person camera\nMouse (cursor locked, F7): look\nW A S D: move";
        case Type::ThirdPerson:
            return "Third-person camera\nMouse (cursor locked, F7), I J K L: look";
        // Covers the state without a camera as well as the modes that have no text of their own,
        // such as look-at and dead.
        default:
            return "Pick a camera mode in the panel";
    }
}

void HelpScreen::OnGUI() {
    // The manager is tested first, so its instance is not touched when there is none. Type::None
    // then selects the default text.
    const Type type = CameraManager::HasInstance() && CameraManager::Instance()->GetCameraMode()
                          ? CameraManager::Instance()->GetCameraMode()->Type()
                          : Type::None;
    // While the help is hidden, a one-line hint near the bottom edge tells which key brings it
    // back.
    if (!Shown) {
        engine::GUI::Label(engine::Rect{10, static_cast<float>(engine::Screen::Height()) - 30, 300, 24},
                           engine::GUIContent("H: help"));
        return;
    }
    // The box has a fixed size whatever the text, so a text longer than the six lines of the
    // strategy camera may need a taller one.
    engine::GUI::Box(engine::Rect{10, 90, 320, 150}, engine::GUIContent(HelpFor(type)));
}

void HelpScreen::Register(engine::TypeRegistry& r) {
    r.Type<HelpScreen>("DunorGame.Demo.HelpScreen")
        .Base<engine::Behaviour>()
        .Field("Shown", &HelpScreen::Shown);
}

}  // namespace DunorGame::Demo
