#pragma once

#include <memory>

#include "app/Boot.h"
#include "engine/core/Runtime.h"

namespace testing_support {

// A runtime booted as the game boots, headless: every type registered, the project's settings applied
// and every module installed, as the tests that load the committed scenes and templates need.
inline std::unique_ptr<engine::Runtime> BootHeadlessGame() {
    app::RegisterAllTypes();
    app::ApplyProjectSettings();
    auto runtime = std::make_unique<engine::Runtime>();
    app::BootOptions boot;
    boot.headless = true;
    app::InstallModules(*runtime, boot);
    return runtime;
}

}  // namespace testing_support
