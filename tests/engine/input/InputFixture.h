/*
 * Gives input tests a runtime with the input types registered and the input module installed, and
 * keeps the module's pointer for direct calls.
 */
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace testing_support {

class InputTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterInputTypes();
        module_ = engine::InputModule::Install(Rt());
    }
    engine::InputModule* module_ = nullptr;
};

}  // namespace testing_support
