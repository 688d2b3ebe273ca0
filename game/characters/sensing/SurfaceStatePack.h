#pragma once

namespace DunorGame::Character {

// What lies under and around a sensor after its last check.
struct SurfaceStatePack {
    bool AboveGround = false;
    bool AboveWater = false;
    bool InWater = false;

    SurfaceStatePack() = default;
    SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater)
        : AboveGround(aboveGround), AboveWater(aboveWater), InWater(inWater) {}
    void Set(bool aboveGround, bool aboveWater, bool inWater) {
        AboveGround = aboveGround;
        AboveWater = aboveWater;
        InWater = inWater;
    }
};

}  // namespace DunorGame::Character
