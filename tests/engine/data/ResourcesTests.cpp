/*
 * Exercises file access on real temporary directories: DataFolder reads, writes, copies, renames
 * and deletes below one root, and Resources finds texts and templates by names without an
 * extension. A path that leads out of the root is refused with a failed result and a logged error,
 * and a read-only folder refuses changes the same way. The steps inside a test build on each
 * other's files, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/ContentFixture.h"

namespace contenttest {
namespace {

using namespace engine;
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and dir_ may
        // be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "dunor-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot end the test
        // run with an exception.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(DataFolderTest, WholeFileOperationsStayInsideTheFolder) {
    // The root is one level below dir_, which leaves room beside it for files that count as
    // outside. The flag true allows changes.
    DataFolder folder((dir_ / "data").string(), true);
    EXPECT_FALSE(folder.ReadText("saves/a.json").has_value());
    EXPECT_FALSE(folder.Exists("saves/a.json"));
    // The "saves" directory does not exist yet; writing has to create it.
    ASSERT_TRUE(folder.WriteText("saves/a.json", "{\"k\":1}"));
    EXPECT_EQ(folder.ReadText("saves/a.json"), "{\"k\":1}");
    ASSERT_TRUE(folder.WriteText("saves/empty.txt", ""));
    EXPECT_EQ(folder.ReadText("saves/empty.txt"), "");  // an empty file is an empty text, not nothing
    // The zero byte would cut the data short if it were handled as a C string.
    ASSERT_TRUE(folder.WriteBytes("bin/b.dat", {0, 255, 10}));
    EXPECT_EQ(folder.ReadBytes("bin/b.dat"), (std::vector<uint8_t>{0, 255, 10}));

    EXPECT_TRUE(folder.CopyFile("saves/a.json", "saves/b.json", false));
    // Without the overwrite flag an existing target makes the copy fail and keeps its text, as the
    // next line confirms.
    EXPECT_FALSE(folder.CopyFile("saves/empty.txt", "saves/b.json", false));
    EXPECT_EQ(folder.ReadText("saves/b.json"), "{\"k\":1}");
    EXPECT_TRUE(folder.CopyFile("saves/empty.txt", "saves/b.json", true));
    EXPECT_EQ(folder.ReadText("saves/b.json"), "");
    // The target directory "old" is new, so renaming has to create it too.
    EXPECT_TRUE(folder.Rename("saves/b.json", "old/c.json"));
    EXPECT_FALSE(folder.Exists("saves/b.json"));
    EXPECT_TRUE(folder.Exists("old/c.json"));

    EXPECT_TRUE(folder.CopyDirectory("saves", "backup/saves"));
    EXPECT_EQ(folder.ReadText("backup/saves/a.json"), "{\"k\":1}");
    EXPECT_TRUE(folder.DeleteDirectory("saves"));
    EXPECT_FALSE(folder.Exists("saves/a.json"));
    EXPECT_TRUE(folder.DeleteFile("old/c.json"));
    EXPECT_FALSE(folder.DeleteFile("old/c.json"));

    // Absolute paths inside the folder are fine; anything that leaves it is refused.
    const std::string inside = (dir_ / "data" / "backup" / "saves" / "a.json").string();
    EXPECT_EQ(folder.ReadText(inside), "{\"k\":1}");
    // Placed beside the root so that "../secret.txt" names a file that exists. A failed read then
    // shows a refusal and not just a missing file.
    std::ofstream(dir_ / "secret.txt") << "s";
    LogCapture log;
    for (const char* escape : {"../secret.txt", "saves/../../secret.txt", "/etc/passwd"}) {
        EXPECT_FALSE(folder.ReadText(escape).has_value()) << escape;
        EXPECT_FALSE(folder.WriteText(escape, "x")) << escape;
    }
    EXPECT_FALSE(folder.CopyFile("backup/saves/a.json", "../stolen.json", true));
    EXPECT_FALSE(fs::exists(dir_ / "stolen.json"));
    // "." is the root itself, which must not be deleted although it does not lie outside.
    EXPECT_FALSE(folder.DeleteDirectory("."));
    EXPECT_TRUE(fs::exists(dir_ / "data"));
    // Three paths, each read and written, give 6 errors; the refused copy and the refused delete
    // bring them to 8.
    EXPECT_GE(log.CountLevel(LogLevel::Error), 8);
}

TEST_F(DataFolderTest, ReadOnlyFolderRefusesChanges) {
    // Set up with plain filesystem calls, since the folder under test cannot write.
    fs::create_directories(dir_ / "app");
    std::ofstream(dir_ / "app" / "x.txt") << "x";
    DataFolder app((dir_ / "app").string(), false);
    LogCapture log;
    EXPECT_EQ(app.ReadText("x.txt"), "x");
    EXPECT_FALSE(app.WriteText("x.txt", "y"));
    EXPECT_FALSE(app.DeleteFile("x.txt"));
    EXPECT_FALSE(app.Rename("x.txt", "z.txt"));
    EXPECT_EQ(app.ReadText("x.txt"), "x");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "cannot change \"x.txt\": " + (dir_ / "app").string() + " is read-only"));
}

using ResourcesTest = ContentTest;

TEST_F(ResourcesTest, TextAndTemplateResourcesByName) {
    // Both extensions exist for one name, and the .json file must win over the .txt file.
    Write("resources/Config/ThirdPersonConfig.json", "{\"a\":1}");
    Write("resources/Config/ThirdPersonConfig.txt", "ignored");
    Write("resources/Config/Notes.txt", "plain");
    Write("resources/Prefabs/Coin.json", R"({"components": [{"$type": "Test.Content.Mover", "speed": 2}]})");
    EXPECT_EQ(Resources::LoadText("Config/ThirdPersonConfig"), "{\"a\":1}");
    EXPECT_EQ(Resources::LoadText("Config/Notes"), "plain");
    EXPECT_FALSE(Resources::LoadText("Config/Missing").has_value());
    LogCapture log;
    // This path would end up inside resources/ again, but a name with ".." is refused anyway.
    EXPECT_FALSE(Resources::LoadText("../resources/Config/Notes").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(resource name "../resources/Config/Notes" must stay below resources/)"));

    GameObject* coin = Resources::LoadTemplate("Prefabs/Coin");
    ASSERT_NE(coin, nullptr);
    // The JSON gives no name, so the object takes that of its file.
    EXPECT_EQ(coin->GetName(), "Coin");
    EXPECT_EQ(coin->GetComponent<Mover>()->speed, 2.0f);
    // The same pointer shows that a template is loaded once and then shared.
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Coin"), coin);
    // The extensions are tried in turn: no .png exists, so the .json path is returned.
    EXPECT_EQ(Resources::Find("Prefabs/Coin", {".png", ".json"}), "resources/Prefabs/Coin.json");
}

}  // namespace
}  // namespace contenttest
