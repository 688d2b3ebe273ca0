#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/progression/pickups/PickUpManager.h"

namespace fakes {

// A pick-up manager that records the drops asked of it instead of placing items.
class RecordingPickUpManager : public DunorGame::PickUps::PickUpManager {
  public:
    struct Drop {
        std::string kind;
        engine::Vector3 position;
        int detail = 0;  // the weapon or the health pack size
    };
    std::vector<Drop> drops;

    void GenerateMoneyOnPoint(const engine::Vector3& p) override { drops.push_back({"Money", p, 0}); }
    void GenerateBulletsOnPoint(const engine::Vector3& p, DunorGame::Shop::WeaponNameList w) override {
        drops.push_back({"Bullets", p, static_cast<int>(w)});
    }
    void GenerateEnergyOnPoint(const engine::Vector3& p) override { drops.push_back({"Energy", p, 0}); }
    void GenerateHealthPackOnPoint(const engine::Vector3& p, HealthPackType t) override {
        drops.push_back({"HealthPack", p, static_cast<int>(t)});
    }
};

}  // namespace fakes
