#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/camera/manager/CameraType.h"
#include "game/input/manager/InputSlots.h"

namespace DunorGame::Demo {

// The demo arena's panels: "Camera modes" switches the camera (with its target, input preset and
// cursor lock), shows or hides the waypoint marker; "Camera effects" plays the camera effects by name;
// "Arena" sends in more enemies. Which of the avatar and the plain dummy has the input is chosen here
// too (the "Switch players" and "Game modes" windows ask for it).
class DemoMain : public engine::Behaviour {
  public:
    // What the cameras follow: the click-to-move avatar or the dummy, whichever has the input; the
    // on-foot and death cameras follow its "CameraTarget" point when it has one.
    engine::Ref<engine::Transform> Avatar;
    engine::Ref<engine::Transform> Dummy;
    bool ShowPanels = true;

    void Start() override;
    void OnGUI() override;

    // One per button, callable by name.
    void ThirdPerson();
    void FirstPerson();
    void Strategy();
    void RolePlay();
    void Orbit();
    void LookAt();
    void Dead();
    void DebugCamera();
    // The strategy camera on the custom input source, fed from the mouse by TestCustomInput.
    void CustomInput();
    void StopEffects();
    void ToggleMarker();
    // False when the scene has no effect of that name.
    bool PlayEffect(const std::string& name);
    void UseAvatar();
    void UseDummy();
    bool DummyInControl() const { return dummyInControl_; }
    void SpawnZombie();
    void SpawnWorm();
    void SpawnWave();
    void ToggleFlood();
    void Earthquake() { PlayEffect("Earthquake"); }
    void Explosion() { PlayEffect("Explosion"); }
    // The mode that is on, for the help screen.
    std::string CurrentModeName() const;

    static void Register(engine::TypeRegistry& r);

  private:
    bool Switch(CameraSystem::Type type, InputSystem::InputPreset preset, bool lockCursor, bool head = false);
    void ModesWindow();
    void EffectsWindow();
    void ArenaWindow();
    void HandOver(bool dummy);
    engine::Transform* Player() const;
    engine::Transform* Head() const;

    bool dummyInControl_ = false;
};

// The controls of the current camera mode, toggled with H.
class HelpScreen : public engine::Behaviour {
  public:
    bool Shown = false;

    void Update() override;
    void OnGUI() override;
    // The lines shown for a camera mode.
    static std::string HelpFor(CameraSystem::Type type);

    static void Register(engine::TypeRegistry& r);
};

}  // namespace DunorGame::Demo
