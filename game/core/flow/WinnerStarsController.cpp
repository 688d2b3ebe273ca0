/*
 * Shows a win's stars by switching on objects that Awake has hidden, taking them in list order.
 */
#include "game/core/flow/WinnerStarsController.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent {

void WinnerStarsController::Awake() {
    for (auto& star : Stars)
        if (engine::GameObject* go = star.Get()) go->SetActive(false);
}

// Only switches stars on, so a later call with a lower count leaves the earlier ones showing.
void WinnerStarsController::SetStarts(int starsCount) {
    // Limits the count to the stars there are: with 3 in the list, 5 shows 3 and 2 shows the first
    // two. Zero or a negative count shows none.
    const int shown = std::min(starsCount, static_cast<int>(Stars.size()));
    for (int i = 0; i < shown; ++i)
        if (engine::GameObject* go = Stars[i].Get()) go->SetActive(true);
}

void WinnerStarsController::Register(engine::TypeRegistry& r) {
    r.Type<WinnerStarsController>("DunorGame.GlobalComponent.WinnerStarsController")
        .Base<engine::Behaviour>()
        .Field("Stars", &WinnerStarsController::Stars)
        .Method("SetStarts", &WinnerStarsController::SetStarts);
}

}  // namespace DunorGame::GlobalComponent
