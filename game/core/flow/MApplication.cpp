/*
 * Keeps the chosen level and the requested menu state in one lazily made object, which all
 * accessors reach through S(). The first access of any kind also performs the start-up work in
 * State's constructor.
 */
#include "game/core/flow/MApplication.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/data/Device.h"

namespace DunorGame::GlobalComponent {

namespace {

struct State {
    int currentLevel = 1;
    Constants::MenuState menuState = Constants::MenuState::None;

    State() {
        engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
        engine::Log::Info("MApplication initialization performed.");
    }
};

// Held by pointer so that Reset can destroy the state; the next S() then builds a new one, with
// level 1, no menu state and the start-up work done again.
std::unique_ptr<State>& Slot() {
    static std::unique_ptr<State> state;
    return state;
}

State& S() {
    auto& s = Slot();
    if (!s) s = std::make_unique<State>();
    return *s;
}

}  // namespace

int MApplication::CurrentLevel() {
    return S().currentLevel;
}

void MApplication::SetCurrentLevel(int level) {
    S().currentLevel = level;
}

Constants::MenuState MApplication::MenuState() {
    return S().menuState;
}

void MApplication::SetMenuState(Constants::MenuState state) {
    S().menuState = state;
}

MApplication& MApplication::instance() {
    // Touches the state so that asking for the instance alone is enough to run the start-up work.
    S();
    static MApplication app;
    return app;
}

void MApplication::Reset() {
    Slot().reset();
}

}  // namespace DunorGame::GlobalComponent
