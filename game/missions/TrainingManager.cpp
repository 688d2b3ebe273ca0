/*
 * Clears the profile array stored under CompletedTrainingsArrayName, leaving the work to
 * BaseProfile.
 */
#include "game/missions/TrainingManager.h"

#include "game/core/profile/BaseProfile.h"

namespace DunorGame::GlobalComponent::Training {

void TrainingManager::ClearCompletedTrainingsInfo() {
    BaseProfile::ClearArray(CompletedTrainingsArrayName);
}

}  // namespace DunorGame::GlobalComponent::Training
