/*
 * Hands the demo's component types to the engine's type registry in a single call. Each type
 * describes itself in its own static Register, and the function here passes the one shared
 * registry to them in turn.
 */
#include "game/demo/DemoTypes.h"

#include "engine/core/Reflect.h"
#include "game/demo/control/AIController.h"
#include "game/demo/control/DummyPlayer.h"
#include "game/demo/control/RTSProjector.h"
#include "game/demo/enemies/EnemyAI.h"
#include "game/demo/enemies/MedKit.h"
#include "game/demo/enemies/Zombie.h"
#include "game/demo/hud/HealthBar.h"
#include "game/demo/hud/ZombieHUD.h"
#include "game/demo/panels/DemoMain.h"
#include "game/demo/panels/DummyDemo.h"
#include "game/demo/panels/MultiplayerDemo.h"
#include "game/demo/panels/SpawnDespawn.h"
#include "game/demo/panels/TestCustomInput.h"

namespace DunorGame::Demo {

// A new demo component needs a line here as well as its own Register, or this call leaves it out
// of the registry.
void RegisterDemoTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    RTSProjector::Register(r);
    AIController::Register(r);
    DummyPlayer::Register(r);
    EnemyAI::Register(r);
    Zombie::Register(r);
    CaveWorm::Register(r);
    MedKit::Register(r);
    ZombieSpawner::Register(r);
    HealthBar::Register(r);
    ZombieHUD::Register(r);
    DemoMain::Register(r);
    HelpScreen::Register(r);
    TestCustomInput::Register(r);
    DummyDemo::Register(r);
    MultiplayerDemo::Register(r);
    SpawnDespawn::Register(r);
}

}  // namespace DunorGame::Demo
