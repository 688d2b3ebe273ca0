#pragma once

#include <string>

#include "game/core/flow/LevelInfo.h"

namespace DunorGame::GlobalComponent {

// Level records in the profile store, one key per field: "LevelInfo_" + level + "_" + field name.
// Levels are numbered from 1.
class LevelsProfile {
  public:
    static constexpr const char* LevelInfo_isAvaiable = "LevelInfo.isAvaiable";
    static constexpr const char* LevelInfo_StarsCount = "LevelInfo.StarsCount";

    // Reading stores the defaults (not available, no stars) of a level never seen before.
    static LevelInfo GetLevelInfo(int level);
    static void SetLevelInfo(int level, const LevelInfo& info);
    static std::string GetLevelId(int level, const std::string& param);
};

}  // namespace DunorGame::GlobalComponent
