#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class TypeRegistry;
}

namespace DunorGame::GlobalComponent::Quality {

// One picture per quality button, set in scene data (a set for "on", a set for "off").
struct QualityImages {
    engine::Ref<engine::Sprite> lowButton;
    engine::Ref<engine::Sprite> midButton;
    engine::Ref<engine::Sprite> highButton;
    engine::Ref<engine::Sprite> ultraButton;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent::Quality
