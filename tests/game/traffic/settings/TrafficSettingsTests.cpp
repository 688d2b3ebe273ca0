// The quality settings reach the traffic limits and the density slider through the traffic's hooks.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/core/quality/QualityManager.h"
#include "game/core/quality/QualitySeams.h"
#include "game/traffic/TrafficTypes.h"
#include "game/traffic/lanes/TrafficManager.h"
#include "game/traffic/settings/TrafficSlider.h"
#include "tests/game/core/profile/ProfileFixture.h"

namespace {

using DunorGame::GlobalComponent::Quality::QualityManager;
using DunorGame::Traffic::TrafficManager;

// Checks that the vehicle and pedestrian limits set on QualityManager reach the traffic manager,
// and that the density slider follows a limit and sets both. The traffic types are registered on
// top of the profile fixture, and the quality hooks are reset after each test.
class TrafficSettingsTest : public profile_test::ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        DunorGame::RegisterTrafficTypes();
    }
    void TearDown() override {
        // Reset before the base fixture is torn down, so that hooks set in one test do not carry
        // over into the next.
        DunorGame::GlobalComponent::QualitySeams::Reset();
        ProfileTest::TearDown();
    }
};

TEST_F(TrafficSettingsTest, TheLimitsReachTheTrafficManagerOnlyWhenThereIsOne) {
    // With no traffic manager in the scene, setting a limit must still succeed.
    EXPECT_NO_THROW(QualityManager::SetCountVehicles(6));
    auto* traffic = GameObject("Traffic")->AddComponent<TrafficManager>();
    QualityManager::SetCountVehicles(7);
    QualityManager::SetCountPedestrians(4);
    EXPECT_EQ(traffic->MaxCountVehicles, 7);
    EXPECT_EQ(traffic->MaxCountPedestrians, 4);
}

TEST_F(TrafficSettingsTest, TheDensitySliderShowsAndSetsBothLimits) {
    auto* traffic = GameObject("Traffic")->AddComponent<TrafficManager>();
    engine::GameObject* go = GameObject("Density");
    // Kept inactive until the slider has its range of 3 to 10, so TrafficSlider is activated on a
    // ready control.
    go->SetActive(false);
    auto* slider = go->AddComponent<engine::Slider>();
    slider->SetRangeWithoutNotify(3, 10);
    go->AddComponent<DunorGame::Traffic::TrafficSlider>();
    go->SetActive(true);
    QualityManager::SetCountPedestrians(8);
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    // The fraction is dropped, not rounded: 5.7 gives 5 for both limits.
    slider->SetValue(5.7f);
    EXPECT_EQ(traffic->MaxCountPedestrians, 5);
    EXPECT_EQ(traffic->MaxCountVehicles, 5);
}

}  // namespace
