#pragma once

namespace DunorGame::Character {

// Push factors per kind of target, shared by blasts and kicks.
struct ForceMultipliers {
    float none = 1.5f;
    float car = 2;
    float motorcycle = 1.5f;
    float human = 5;
    float ragdoll = 5;
    float PDO = 1.5f;
};

}  // namespace DunorGame::Character
