#pragma once

#include <string>

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// The first-run check's events, handed to the analytics manager when one exists and dropped
// silently otherwise.
class Analytics : public engine::Behaviour {
  public:
    static void InitialQualitySet(const std::string& qualityName, int qualityValue);
    static void PlayBonusGame();
    static void PlayOnSlowDevice();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
