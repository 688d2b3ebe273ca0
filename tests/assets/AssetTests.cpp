// Every committed scene and template loads without a single error or warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Boot.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Device.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/ProjectSettings.h"

namespace assettest {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Asset-relative paths of the JSON files below `folder`, sorted so that test names are stable.
std::vector<std::string> JsonFiles(const std::string& folder) {
    std::vector<std::string> out;
    const fs::path root = fs::path(Assets::Root());
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root / folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string TestName(const std::string& path) {
    std::string name;
    for (char c : path) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}

std::string Report(const LogCapture& log) {
    std::string text;
    for (const LogEntry& e : log.Entries())
        if (e.level != LogLevel::Info) text += std::string(Log::LevelName(e.level)) + ": " + e.text + "\n";
    return text;
}

class AssetTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // The game's own list, so that content is checked against exactly what the game registers.
        app::RegisterAllTypes();
        // Scenes hold the persistent services, which open the data folder's store.
        dataDir_ = fs::path(::testing::TempDir()) / ("dunor-assets-" + std::to_string(::getpid()));
        fs::create_directories(dataDir_);
        Application::SetPersistentDataPath(dataDir_.string());
        PreferenceStore::SetDefaultPath((dataDir_ / "prefs.sqlite").string());
        LogCapture settingsLog;
        ASSERT_TRUE(ProjectSettings::Load());
        ProjectSettings::Apply();
        ASSERT_EQ(Report(settingsLog), "");
        runtime_ = std::make_unique<Runtime>();
    }
    void TearDown() override {
        runtime_.reset();
        Assets::ClearCache();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
    std::unique_ptr<Runtime> runtime_;
    fs::path dataDir_;
};

using SceneAssetTest = AssetTest;
using TemplateAssetTest = AssetTest;
using ControllerAssetTest = AssetTest;

TEST_P(SceneAssetTest, LoadsWithoutErrorsOrWarnings) {
    LogCapture log;
    Scene* scene = runtime_->CreateScene(fs::path(GetParam()).stem().string(), 0);
    EXPECT_TRUE(ContentLoader::LoadScene(GetParam(), *scene));
    EXPECT_EQ(Report(log), "");
}

TEST_P(TemplateAssetTest, LoadsWithoutErrorsOrWarnings) {
    LogCapture log;
    EXPECT_NE(ContentLoader::LoadTemplate(GetParam()), nullptr);
    EXPECT_EQ(Report(log), "");
}

// Controllers load their clips and state hooks through the same registry.
TEST_P(ControllerAssetTest, LoadsWithoutErrorsOrWarnings) {
    LogCapture log;
    EXPECT_NE(Assets::Load<AnimatorController>(GetParam()), nullptr);
    EXPECT_EQ(Report(log), "");
}

INSTANTIATE_TEST_SUITE_P(Committed, SceneAssetTest, ::testing::ValuesIn(JsonFiles("scenes")),
                         [](const auto& info) { return TestName(info.param); });
INSTANTIATE_TEST_SUITE_P(Committed, TemplateAssetTest, ::testing::ValuesIn(JsonFiles("templates")),
                         [](const auto& info) { return TestName(info.param); });
INSTANTIATE_TEST_SUITE_P(Committed, ControllerAssetTest, ::testing::ValuesIn(JsonFiles("anim/controllers")),
                         [](const auto& info) { return TestName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TemplateAssetTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ControllerAssetTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SceneAssetTest);

// Every scene of the project's list that has a file loads; the list's first scene must have one.
TEST(SceneListTest, FirstSceneHasAFile) {
    app::RegisterAllTypes();
    ASSERT_TRUE(ProjectSettings::Load());
    const SceneEntry* first = ProjectSettings::FirstScene();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::is_regular_file(Assets::FullPath(ProjectSettings::ScenePath(*first)))) << first->name;
}

}  // namespace
}  // namespace assettest
