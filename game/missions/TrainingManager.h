#pragma once

namespace DunorGame::GlobalComponent::Training {

// The tutorial hints' manager. For now only the part the reset of saves needs.
class TrainingManager {
public:
    static constexpr const char* CompletedTrainingsArrayName = "CompletedTrainingsArray";

    // Forgets which hints were completed.
    static void ClearCompletedTrainingsInfo();
};

}  // namespace DunorGame::GlobalComponent::Training
