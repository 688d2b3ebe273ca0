#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

// The stars of the win panel: all hidden when it is created, the first n shown on a win.
class WinnerStarsController : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> Stars;

    void Awake() override;
    void SetStarts(int starsCount);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
