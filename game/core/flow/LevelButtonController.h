#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/flow/LevelInfo.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// One button of the level list: its number, its stars, and disabled while the level is locked.
class LevelButtonController : public engine::Behaviour {
  public:
    using LevelSelected = std::function<void(int level)>;

    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Button> Button;

    void Init(LevelSelected levelSelected, const LevelInfo& levelInfo, int level);
    // For the button's click in scene data.
    void SelectLevel();

    int Level() const { return level_; }
    const LevelInfo& Info() const { return levelInfo_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    LevelSelected levelSelected_;
    int level_ = 0;
    LevelInfo levelInfo_;
};

}  // namespace DunorGame::GlobalComponent
