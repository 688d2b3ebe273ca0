#pragma once

namespace DunorGame::GlobalComponent {

// Screen ratios against the 1920 x 1080 layout the UI is made for.
class ScreenUtils {
  public:
    static constexpr int EthalonWidth = 1920;
    static constexpr int EthalonHeight = 1080;

    // (height + width) / 3000.
    static float ScaleRatio();
    // Dots per inch / 160; 1 when the display does not say.
    static float DpxRatio();
    // Height / 1080.
    static float ScaleHeight();
};

}  // namespace DunorGame::GlobalComponent
