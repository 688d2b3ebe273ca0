#pragma once

namespace DunorGame::GlobalComponent::Qwest {

// Profile keys of the quest store: QwestStatus holds a map of quest name to completed flag as one value,
// QwestArrow a flag.
enum class QwestProfileList {
    QwestStatus = 0,
    QwestArrow = 1,
};

}  // namespace DunorGame::GlobalComponent::Qwest
