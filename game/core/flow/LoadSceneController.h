#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/flow/Constants.h"

namespace DunorGame::GlobalComponent {

class AsyncSceneLoader;

// Loads a scene after a delay: through the progress loader when one is set, else with a blocking
// load that first hands its menu state to the next scene.
class LoadSceneController : public engine::Behaviour {
  public:
    static constexpr int kBlockingWaitMilliseconds = 500;

    Constants::Scenes SceneToLoad = Constants::Scenes::Menu;
    Constants::MenuState MenuState = Constants::MenuState::None;
    engine::Ref<AsyncSceneLoader> Loader;
    float Delay = 0.0f;

    // Calls DelayLoad by name after Delay seconds of game time.
    void Load();
    void DelayLoad();

    // How the blocking path holds the main thread; tests record instead of sleeping. Empty restores
    // the real sleep.
    using BlockingWait = std::function<void(int milliseconds)>;
    static void SetBlockingWait(BlockingWait wait);

    static void Register(engine::TypeRegistry& registry);
};

// The first scene's hand-over: starts the LoadSceneController on its object before the first frame.
class LoadSceneOnStart : public engine::Behaviour {
  public:
    void Start() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
