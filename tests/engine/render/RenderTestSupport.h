/*
 * Gives the render tests a common fixture and a vector comparison. HeadlessRenderTest builds on
 * the runtime fixture, puts the static window, render and quality state back to known values, and
 * then installs the render module, so each test starts alike.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "tests/support/RuntimeFixture.h"

namespace render_tests {

// A fresh runtime with the render module installed headless, a 1280×720 screen and default
// render and quality settings.
class HeadlessRenderTest : public testing_support::RuntimeTest {
protected:
    // The base set-up must come first, because the render module is installed into the runtime
    // that Rt() returns.
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterRenderTypes();
        engine::Window::SetSize(1280, 720);
        engine::RenderSettings::Reset();
        engine::QualitySettings::ResetToBuiltIn();
        module_ = engine::RenderModule::Install(Rt(), true);
    }

    engine::Camera* MakeCamera(const engine::Vector3& position = {}, const engine::Vector3& euler = {}) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        return go->AddComponent<engine::Camera>();
    }

    engine::RenderModule* module_ = nullptr;
};

// Comparing each axis separately lets a failure name the one that differs.
inline void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace render_tests
