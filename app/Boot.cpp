/*
 * Start-up in separate steps, each acting on the engine's own static state or on the runtime it is
 * given. The smoke run shows the order: UseDataFolder first, so that the log has its file, then
 * RegisterAllTypes, then ApplyProjectSettings, and only after these a Runtime, which
 * InstallModules fills. NoDisplay stands apart: it reads the environment, and the caller uses its
 * answer to set BootOptions::headless before installing.
 */
#include "app/Boot.h"

#include <cstdlib>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/RigidbodyRootMotion.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Device.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/characters/CharactersTypes.h"
#include "game/characters/death/DeathTypes.h"
#include "game/characters/abilities/rope/RopeTypes.h"
#include "game/characters/sensing/SensingTypes.h"
#include "game/characters/obstacles/ObstaclesTypes.h"
#include "game/characters/helpers/HelpersTypes.h"
#include "game/characters/targeting/TargetingTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/demo/DemoTypes.h"
#include "game/input/GameInputTypes.h"
#include "game/missions/MissionsTypes.h"
#include "game/npc/NpcTypes.h"
#include "game/npc/brain/NpcBrainTypes.h"
#include "game/npc/weapons/NpcCombatBodyTypes.h"
#include "game/progression/ProgressionTypes.h"
#include "game/traffic/TrafficTypes.h"
#include "game/vehicles/VehiclesTypes.h"
#include "game/weapons/WeaponsTypes.h"
#include "game/weapons/combos/CombosTypes.h"
#include "game/weapons/melee/MeleeHitAssistant.h"
#include "game/weapons/visuals/ShotVisuals.h"

namespace app {

std::string UseDataFolder(const std::string& dataDir) {
    // An empty dataDir leaves the engine's own default path in force.
    if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
    // Read back from the engine because dataDir may be empty. If this gives "/tmp/run", the log is
    // "/tmp/run/dunor.log" and the preferences are "/tmp/run/prefs.sqlite".
    const std::string folder = engine::Application::PersistentDataPath();  // creates it
    engine::Log::SetFile(folder + "/dunor.log");
    engine::PreferenceStore::SetDefaultPath(folder + "/prefs.sqlite");
    return folder;
}

// A new module's registration belongs in this list: the smoke run freezes the registry straight
// after this call.
void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterDataTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    engine::RegisterRenderTypes();
    engine::RegisterInputTypes();
    engine::RegisterUiTypes();
    DunorGame::RegisterGameCoreTypes();
    DunorGame::CameraSystem::RegisterCameraTypes();
    DunorGame::InputSystem::RegisterGameInputTypes();
    DunorGame::RegisterCharactersTypes();
    DunorGame::RegisterCharactersDeathTypes();
    DunorGame::RegisterCharactersSensingTypes();
    DunorGame::RegisterCharactersTargetingTypes();
    DunorGame::RegisterCharactersObstaclesTypes();
    DunorGame::RegisterCharactersHelpersTypes();
    DunorGame::RegisterCharactersAbilitiesTypes();
    DunorGame::RegisterNpcTypes();
    DunorGame::RegisterNpcCombatBodyTypes();
    DunorGame::RegisterNpcBrainTypes();
    DunorGame::RegisterWeaponsTypes();
    DunorGame::Weapon::RegisterWeaponsVisualsTypes();
    DunorGame::Character::RegisterWeaponsMeleeTypes();
    DunorGame::Weapon::RegisterWeaponsCombosTypes();
    DunorGame::RegisterVehiclesTypes();
    DunorGame::RegisterTrafficTypes();
    DunorGame::RegisterMissionsTypes();
    DunorGame::RegisterProgressionTypes();
    DunorGame::RegisterAdsTypes();
    DunorGame::Demo::RegisterDemoTypes();
}

void ApplyProjectSettings() {
    // Load comes first, since the physics values below are read from the loaded data.
    engine::ProjectSettings::Load();
    engine::ProjectSettings::Apply();
    const engine::PhysicsSettings& p = engine::ProjectSettings::Data().physics;
    engine::Physics::SetGravity(p.gravity);
    engine::Physics::SetSolverIterations(p.solverIterations);
    engine::Physics::SetSleepThreshold(p.sleepThreshold);
    engine::Physics::SetDefaultContactOffset(p.defaultContactOffset);
    engine::Physics::SetBounceThreshold(p.bounceThreshold);
    // 2D gravity is a setting of its own and does not follow from the 3D value above.
    engine::Physics2D::SetGravity(p.gravity2D);
    engine::Physics::queriesHitTriggers = p.queriesHitTriggers;
    engine::QualitySettings::ApplyProjectSettings();
}

bool NoDisplay() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    // SDL's "offscreen" and "dummy" drivers need no display server, so the answer is false even
    // with both display variables unset. The null test has to come first: getenv gives null for an
    // unset variable, and a std::string must not be built from null.
    if (video && (std::string(video) == "offscreen" || std::string(video) == "dummy")) return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset, and one filled variable is enough:
    // DISPLAY=":0" without WAYLAND_DISPLAY gives false. Only the variables are looked at; no
    // connection is tried.
    return !(x && *x) && !(w && *w);
}

bool InstallModules(engine::Runtime& runtime, const BootOptions& options) {
    using namespace engine;
    SceneManager::Install(runtime);
    InputModule::Install(runtime);
    PhysicsModule::Install(runtime);
    Physics2DModule::Install(runtime);
    InstallRigidbodyRootMotion();
    NavModule::Install(runtime);
    AnimModule::Install(runtime);
    AudioModule::Install(runtime);
    WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.width = options.width;
    window.height = options.height;
    // Has to run before Window::IsHeadless is asked below, because this is where the window is
    // requested.
    RenderModule::Install(runtime, options.headless, window);
    UiModule::Install(runtime);
    // Headless by request is not a fallback: with options.headless set this is false and the
    // function returns true. Only a window that was asked for and is not there makes it true.
    bool fellBack = !options.headless && Window::IsHeadless();
    if (fellBack) Log::Warning("no window could be opened: running headless");
    // Headless frames run as fast as they can: loads wait for their parse so that runs repeat exactly.
    SceneManager::Install(runtime).SetWaitForLoads(options.headless || fellBack);
    // False does not mean that installing stopped: every module above is in place by now, and the
    // caller may run on headless, as the smoke run does by ignoring the result.
    return !fellBack;
}

}  // namespace app
