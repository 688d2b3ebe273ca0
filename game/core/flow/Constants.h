#pragma once

#include <string>

namespace engine {
class TypeRegistry;
}

namespace DunorGame::GlobalComponent {

// Scene names and menu states. Scenes are loaded by the member names of Scenes.
class Constants {
  public:
    enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2, BonusGame = 3 };
    enum class MenuState { None = 0, Levels = 1 };

    // The member name, which is the scene's name.
    static std::string SceneName(Scenes scene);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
