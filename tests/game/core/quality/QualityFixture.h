#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/core/quality/QualitySeams.h"
#include "tests/game/core/profile/ProfileFixture.h"

namespace quality_test {

using DunorGame::GlobalComponent::IAnalyticsEvents;
using DunorGame::GlobalComponent::PlayerSkinView;
using DunorGame::GlobalComponent::QualitySeams;

// Stand-ins for the subsystems quality reaches through its seams; each records what it was given.
struct FakeServices : IAnalyticsEvents {
    // The traffic manager's limits; -1 until set. Without a traffic manager the setters throw.
    bool hasTraffic = true;
    int trafficVehicles = -1;
    int trafficPedestrians = -1;
    int sliderRefreshes = 0;
    bool hasAnalytics = true;
    std::vector<std::string> events;
    engine::Renderer* skinRenderer = nullptr;
    engine::Material* lowMaterial = nullptr;
    engine::Material* highMaterial = nullptr;
    engine::Camera* gameCamera = nullptr;

    void SendIntEvent(const std::string& name, const std::string& valueName, int value) override {
        events.push_back(name + ":" + valueName + "=" + std::to_string(value));
    }
    void SendEvent(const std::string& name) override { events.push_back(name); }

    void Install() {
        QualitySeams::SetTrafficMaxCountVehicles = [this](int v) {
            if (!hasTraffic) throw std::runtime_error("TrafficManager is not initialized");
            trafficVehicles = v;
        };
        QualitySeams::SetTrafficMaxCountPedestrians = [this](int v) {
            if (!hasTraffic) throw std::runtime_error("TrafficManager is not initialized");
            trafficPedestrians = v;
        };
        QualitySeams::TrafficSliderUpdteValue = [this] { ++sliderRefreshes; };
        QualitySeams::AnalyticsManager = [this]() -> IAnalyticsEvents* {
            return hasAnalytics ? this : nullptr;
        };
        QualitySeams::PlayerSkin = [this](PlayerSkinView& view) {
            if (!skinRenderer) return false;
            view = PlayerSkinView{skinRenderer, lowMaterial, highMaterial};
            return true;
        };
        QualitySeams::GameCamera = [this] { return gameCamera; };
    }
};

// A loaded profile, render and UI types, default render and quality settings, and the fakes behind
// the seams (a test that wants a service absent clears its hook or its flag).
class QualityTest : public profile_test::ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RenderSettings::Reset();
        engine::QualitySettings::ResetToBuiltIn();
        QualitySeams::Reset();
        fakes_.Install();
    }
    void TearDown() override {
        QualitySeams::Reset();
        ProfileTest::TearDown();
    }

    static engine::Camera* MakeMainCamera() {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        return go->AddComponent<engine::Camera>();
    }
    // A player skin with two materials, reached through the player seam.
    void MakePlayerSkin() {
        engine::GameObject* go = engine::GameObject::Create("PlayerSkin");
        fakes_.skinRenderer = go->AddComponent<engine::MeshRenderer>();
        fakes_.lowMaterial = engine::Material::Create("Standard");
        fakes_.highMaterial = engine::Material::Create("Standard");
    }

    FakeServices fakes_;
};

}  // namespace quality_test
