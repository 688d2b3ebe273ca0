/*
 * Derives x and y from the radius and angle on each call.
 */
#include "game/characters/abilities/rope/CPoint.h"

#include <cmath>

namespace DunorGame::RopeNamespace {

float CPoint::x() const {
    return r * std::cos(phi);
}

float CPoint::y() const {
    return r * std::sin(phi);
}

}  // namespace DunorGame::RopeNamespace
