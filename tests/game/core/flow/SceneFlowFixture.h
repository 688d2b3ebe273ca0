/*
 * Gives the tests of application flow a common starting point: a fixture that registers engine
 * types, puts static state back to known values and undoes what it changed afterwards. The base
 * profile set-up runs inside it, after the types are registered and before the static state is
 * reset. A test that needs scene changes calls UseScenes from its own set-up or body, which swaps
 * the asset root for a temporary one, and the tear-down swaps it back. The recording ads
 * controller answers at once and keeps what it was told, so a test can compare the calls
 * afterwards.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Asset.h"
#include "engine/core/Transform.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Device.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsManager.h"
#include "game/core/flow/BackButton.h"
#include "game/core/flow/GameplayUtils.h"
#include "game/core/flow/MApplication.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/profile/ProfileFixture.h"

namespace sceneflow_test {

// Records what the facade forwards, as the ads controller would receive it.
class RecordingAds : public IAdsController {
  public:
    int fullscreen = 0;
    int reward = 0;
    // Arguments in the order of the calls, so a test can check the sequence and not just the last
    // value; pauses works the same way.
    std::vector<bool> banner;
    std::vector<bool> pauses;
    // Answers both readiness questions but does not hold back the two Show calls, which count and
    // call back either way.
    bool ready = false;

    // The callback runs before this returns, so code under test sees its result within the same
    // call. Full-screen ads end as Skipped and reward ads as Finished, which lets a test tell the
    // two paths apart. An empty callback is allowed.
    void ShowFullscreenAd(AdsCallback callback) override {
        ++fullscreen;
        if (callback) callback(AdsResult::Skipped);
    }
    void ShowRewardAd(AdsCallback callback) override {
        ++reward;
        if (callback) callback(AdsResult::Finished);
    }
    bool IsFullscreenReady() const override { return ready; }
    bool IsRewardReady() const override { return ready; }
    void UpdateBanner(bool show) override { banner.push_back(show); }
    void ReloadBanner() override {}
    void PauseByAds(bool pause) override { pauses.push_back(pause); }
};

// A loaded profile on a fresh store, every module's types registered, and the cross-scene state of
// this area back at its start-up values.
class SceneFlowTest : public profile_test::ProfileTest {
  protected:
    // Runs for each test in the process, so registering the same types again has to be harmless.
    void SetUp() override {
        engine::RegisterDataTypes();
        engine::RegisterRenderTypes();
        engine::RegisterInputTypes();
        engine::RegisterUiTypes();
        engine::RegisterAnimTypes();
        engine::RegisterAudioTypes();
        ProfileTest::SetUp();
        // From here on static values are reset. They outlive a test, and one that changed the menu
        // state or cleared the back button flag would otherwise alter the next.
        engine::Screen::Reset();
        DunorGame::GlobalComponent::MApplication::Reset();
        DunorGame::GlobalComponent::GameplayUtils::Reset();
        DunorGame::GlobalComponent::BackButton::BackButtonsActive = true;
        SoundManager::ResetInstance();
        AdsManager::SetController(nullptr);
        AdsManager::BannerEnabled = false;
    }
    void TearDown() override {
        AdsManager::SetController(nullptr);
        SoundManager::ResetInstance();
        ProfileTest::TearDown();
        // Only UseScenes fills assetRoot_, so an empty path means the root was never changed. The
        // cache is cleared before the old root returns, so nothing loaded from the temporary
        // directory is served under it.
        if (!assetRoot_.empty()) {
            engine::Assets::ClearCache();
            engine::Assets::SetRoot(previousAssetRoot_);
            engine::ProjectSettings::Reset();
            std::filesystem::remove_all(assetRoot_);
        }
    }

    // A scene list of empty "Menu", "Game" and "Start" scenes under a temporary asset root, with
    // the scene manager installed.
    void UseScenes() {
        assetRoot_ = dir_ / "assets";
        std::filesystem::create_directories(assetRoot_ / "scenes");
        // For "Menu" this writes {"objects": [{"name": "MenuRoot"}]} to scenes/Menu.json.
        for (const char* name : {"Menu", "Game", "Start"})
            std::ofstream(assetRoot_ / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": ")" << name << R"(Root"}]})";
        // Remembered before SetRoot replaces it; TearDown has no other way to get it back.
        previousAssetRoot_ = engine::Assets::Root();
        engine::Assets::SetRoot(assetRoot_.string());
        ASSERT_TRUE(engine::ProjectSettings::LoadFromText(R"({"scenes": [
            {"name": "Menu", "buildIndex": 0}, {"name": "Game", "buildIndex": 1},
            {"name": "Start", "buildIndex": 4}], "firstScene": "Start"})",
                                                          "project.json"));
        engine::SceneManager::Install(Rt());
        // Starting in "Start" leaves both "Menu" and "Game" as scenes a test can see itself arrive
        // in.
        ASSERT_TRUE(engine::SceneManager::LoadImmediately("Start"));
    }
    static std::string SceneName() { return engine::SceneManager::ActiveSceneName(); }

    // A UI object under `parent` (or at the root).
    static engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent = nullptr) {
        // The object is created with a RectTransform in place of the plain transform, which is
        // what makes the tests' static_cast to RectTransform valid.
        engine::GameObject* go =
            engine::GameObject::CreateWithTransform(name, *engine::TypeRegistry::Of<engine::RectTransform>());
        if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go;
    }
    // A panel: an inactive object whose Animator is its handle.
    static engine::Animator* Panel(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = UiObject(name, parent);
        // Switched off before the Animator is attached, so the component begins on an inactive
        // object and waits for the panel to be opened.
        go->SetActive(false);
        return go->AddComponent<engine::Animator>();
    }
    // Looks at the panel's own flag only; an inactive parent does not make it false.
    static bool Shown(const engine::Animator* panel) { return panel->GetGameObject()->ActiveSelf(); }

    std::filesystem::path assetRoot_;
    std::string previousAssetRoot_;
};

}  // namespace sceneflow_test
