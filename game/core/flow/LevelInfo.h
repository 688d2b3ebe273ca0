#pragma once

namespace DunorGame::GlobalComponent {

// What the profile knows of one level.
struct LevelInfo {
    int StarsCount = 0;
    bool IsAvailable = false;
};

}  // namespace DunorGame::GlobalComponent
