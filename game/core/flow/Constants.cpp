/*
 * Turns scene values into the names that scenes are loaded by, and registers both enums with the
 * type registry under text names.
 */
#include "game/core/flow/Constants.h"

#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent {

// The switch has no default case, so a value cast from a bad number falls through to the last
// line: 7, for example, gives "7".
std::string Constants::SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::Menu:
            return "Menu";
        case Scenes::Game:
            return "Game";
        case Scenes::PerformanceDetecting:
            return "PerformanceDetecting";
        case Scenes::BonusGame:
            return "BonusGame";
    }
    // A value from data outside the list: its number, which no scene is named after.
    return std::to_string(static_cast<int>(scene));
}

void Constants::Register(engine::TypeRegistry& r) {
    // These strings are a second copy of the ones in SceneName, so a new or renamed scene has to
    // be changed in both places.
    r.Enum<Scenes>("DunorGame.GlobalComponent.Constants.Scenes",
                   {{"Menu", Scenes::Menu},
                    {"Game", Scenes::Game},
                    {"PerformanceDetecting", Scenes::PerformanceDetecting},
                    {"BonusGame", Scenes::BonusGame}});
    r.Enum<MenuState>("DunorGame.GlobalComponent.Constants.MenuState",
                      {{"None", MenuState::None}, {"Levels", MenuState::Levels}});
}

}  // namespace DunorGame::GlobalComponent
