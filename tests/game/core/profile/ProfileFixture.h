#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/data/PreferenceStore.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/threads/MainThreadExecuter.h"
#include "tests/support/RuntimeFixture.h"

namespace profile_test {

// A runtime with a MainThreadExecuter, a preference store on a fresh temporary file and a loaded profile.
// No executor component is created, so save cycles run only when a test asks for one.
class ProfileTest : public testing_support::RuntimeTest {
  protected:
    using BaseProfile = DunorGame::GlobalComponent::BaseProfile;

    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("dunor-profile-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::PreferenceStore::SetDefaultPath((dir_ / "prefs.sqlite").string());
        BaseProfile::Reset();
        GameObject("Executer")->AddComponent<Game::GlobalComponent::MainThreadExecuter>();
        BaseProfile::Load();
    }
    void TearDown() override {
        BaseProfile::Reset();
        RuntimeTest::TearDown();
        engine::PreferenceStore::SetDefaultPath("");
        std::filesystem::remove_all(dir_);
    }

    static engine::GameObject* GameObject(const char* name) { return engine::GameObject::Create(name); }
    static engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Instance(); }
    static std::string Stored(const std::string& key) { return Prefs().GetString("v1_3_" + key, "<none>"); }
    static int RegistryCount() { return Prefs().GetInt("v1_3_SomeKeyLength", 0); }

    // Waits for the worker, then runs frames until every posted write has landed and been
    // committed by the store's writer.
    void Drain() {
        BaseProfile::WaitForSerialization();
        for (int i = 0; i < 10000 && Game::GlobalComponent::MainThreadExecuter::QueuedCount() > 0; ++i)
            Tick();
        Prefs().WaitForWrites();
    }
    void SaveCycle() {
        BaseProfile::SlowUpdate();
        Drain();
    }
    // A process restart: whatever is not in the file is gone, and the profile loads again.
    void Restart() {
        BaseProfile::Reset();
        Prefs().Reload();
        BaseProfile::Load();
    }

    std::filesystem::path dir_;
};

}  // namespace profile_test
