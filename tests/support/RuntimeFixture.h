/*
 * Test fixture that owns one engine runtime from SetUp to TearDown; the test body moves its time
 * forward through Tick and Ticks.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"

namespace testing_support {

// A fresh runtime per test, ticked with a fixed frame time.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterCoreTypes();
        runtime_ = std::make_unique<engine::Runtime>();
    }
    // Runs before the destructors, so the runtime goes while a derived fixture's members still
    // exist.
    void TearDown() override { runtime_.reset(); }

    void Tick(double dt = 0.02) { runtime_->Tick(dt); }
    // Ticks(50) passes 50 * 0.02 = 1 second in all; n of zero or less does nothing.
    void Ticks(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) runtime_->Tick(dt);
    }
    engine::Runtime& Rt() { return *runtime_; }

    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
