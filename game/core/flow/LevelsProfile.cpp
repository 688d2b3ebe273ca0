/*
 * Reads and writes level records as separate values in the profile store. Both directions build
 * their keys with GetLevelId, so what is saved under a level is found again.
 */
#include "game/core/flow/LevelsProfile.h"

#include "game/core/profile/BaseProfile.h"

namespace DunorGame::GlobalComponent {

// Level 3 with LevelInfo_StarsCount gives "LevelInfo_3_LevelInfo.StarsCount". The field constants
// are part of the saved keys, spelling included: changing one cuts off the values already stored.
std::string LevelsProfile::GetLevelId(int level, const std::string& param) {
    return "LevelInfo_" + std::to_string(level) + "_" + param;
}

LevelInfo LevelsProfile::GetLevelInfo(int level) {
    LevelInfo info;
    info.IsAvailable = BaseProfile::ResolveValue<bool>(GetLevelId(level, LevelInfo_isAvaiable), false);
    info.StarsCount = BaseProfile::ResolveValue<int>(GetLevelId(level, LevelInfo_StarsCount), 0);
    return info;
}

void LevelsProfile::SetLevelInfo(int level, const LevelInfo& info) {
    BaseProfile::StoreValue<bool>(info.IsAvailable, GetLevelId(level, LevelInfo_isAvaiable));
    BaseProfile::StoreValue<int>(info.StarsCount, GetLevelId(level, LevelInfo_StarsCount));
}

}  // namespace DunorGame::GlobalComponent
