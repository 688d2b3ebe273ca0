/*
 * Loads the configured scene in two steps: Load schedules DelayLoad, which picks the progress
 * loader or the blocking path. The blocking path holds the main thread, leaves a menu state in
 * MApplication and then loads. LoadSceneOnStart triggers the same sequence without a click.
 */
#include "game/core/flow/LoadSceneController.h"

#include <chrono>
#include <thread>

#include "engine/core/Reflect.h"
#include "engine/data/SceneManager.h"
#include "game/core/flow/AsyncSceneLoader.h"
#include "game/core/flow/MApplication.h"

namespace DunorGame::GlobalComponent {

namespace {

// A function-local static is built on first use, so the hook can be set at any point of start-up.
LoadSceneController::BlockingWait& Wait() {
    static LoadSceneController::BlockingWait wait;
    return wait;
}

}  // namespace

void LoadSceneController::SetBlockingWait(BlockingWait wait) {
    Wait() = std::move(wait);
}

void LoadSceneController::Load() {
    // Found by its string name, which has to match the registered method.
    Invoke("DelayLoad", Delay);
}

void LoadSceneController::DelayLoad() {
    const std::string scene = Constants::SceneName(SceneToLoad);
    if (AsyncSceneLoader* loader = Loader.Get()) {
        // This path hands no menu state on.
        loader->LoadScene(scene);
        // Returning here keeps the blocking wait and a second load from following the loader's
        // own.
        return;
    }
    // This wait comes on top of Delay: with a Delay of 1 second the load starts after about 1.5
    // seconds. No frame is drawn during the real sleep, as it blocks the calling thread.
    if (Wait())
        Wait()(kBlockingWaitMilliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(kBlockingWaitMilliseconds));
    // Set before the load because MenuPreSetter reads it in the Awake of the next scene. None is
    // not written, so a state set earlier by other code stays in force.
    if (MenuState != Constants::MenuState::None) MApplication::SetMenuState(MenuState);
    engine::SceneManager::LoadScene(scene);
}

void LoadSceneController::Register(engine::TypeRegistry& r) {
    r.Type<LoadSceneController>("DunorGame.GlobalComponent.LoadSceneController")
        .Base<engine::Behaviour>()
        .Field("SceneToLoad", &LoadSceneController::SceneToLoad)
        .Field("MenuState", &LoadSceneController::MenuState)
        .Field("Loader", &LoadSceneController::Loader)
        .Field("Delay", &LoadSceneController::Delay)
        .Method("Load", &LoadSceneController::Load)
        .Method("DelayLoad", &LoadSceneController::DelayLoad);
}

void LoadSceneOnStart::Start() {
    if (LoadSceneController* c = GetComponent<LoadSceneController>()) c->Load();
}

void LoadSceneOnStart::Register(engine::TypeRegistry& r) {
    r.Type<LoadSceneOnStart>("DunorGame.GlobalComponent.LoadSceneOnStart").Base<engine::Behaviour>();
}

}  // namespace DunorGame::GlobalComponent
