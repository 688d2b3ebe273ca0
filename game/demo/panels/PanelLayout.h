#pragma once

#include "engine/core/Rect.h"
#include "engine/data/Device.h"

namespace DunorGame::Demo::PanelLayout {

// The demo windows stand in columns from the right edge of the screen, in two rows.
constexpr float kButtonHeight = 26;
constexpr float kWindowWidth = 170;
constexpr float kGap = 10;
constexpr float kTop = 10;
constexpr float kTitle = 22;
// Below the tallest window of the top row (ten buttons).
constexpr float kBelow = kTitle + 10 * kButtonHeight + 16;

// Under "Switch players" (three buttons) in the right-hand column.
constexpr float kBelowPlayers = kBelow + kTitle + 3 * kButtonHeight + 6 + kGap;

// The windows' ids, apart from any other GUI of the scene.
constexpr int kModesWindow = 0x0de301;
constexpr int kEffectsWindow = 0x0de302;
constexpr int kPlayersWindow = 0x0de303;
constexpr int kArenaWindow = 0x0de304;
constexpr int kGameModesWindow = 0x0de305;

// The left edge of column n, 0 at the right edge of the screen.
inline float Column(int n) {
    return static_cast<float>(engine::Screen::Width()) - (kWindowWidth + kGap) * static_cast<float>(n + 1);
}
inline float WindowHeight(int buttons) {
    return kTitle + static_cast<float>(buttons) * kButtonHeight + 6;
}
// Button `i` inside a window.
inline engine::Rect ButtonRect(int i) {
    return engine::Rect{kGap, kTitle + static_cast<float>(i) * kButtonHeight, kWindowWidth - 2 * kGap,
                        kButtonHeight - 4};
}

}  // namespace DunorGame::Demo::PanelLayout
