/*
 * Computes scale factors from the current screen on each call, so a changed resolution shows up at
 * once.
 */
#include "game/core/flow/ScreenUtils.h"

#include "engine/data/Device.h"

namespace DunorGame::GlobalComponent {

float ScreenUtils::ScaleRatio() {
    // The layout size gives 1920 + 1080 = 3000, a ratio of 1; 1280 x 720 gives 2000 / 3000, about
    // 0.67.
    const int sum = engine::Screen::Height() + engine::Screen::Width();
    return static_cast<float>(sum) / 3000.0f;
}

float ScreenUtils::DpxRatio() {
    const float dpi = engine::Screen::Dpi();
    return dpi == 0 ? 1.0f : dpi / 160.0f;
}

float ScreenUtils::ScaleHeight() {
    return static_cast<float>(engine::Screen::Height()) / EthalonHeight;
}

}  // namespace DunorGame::GlobalComponent
