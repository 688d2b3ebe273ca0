/*
 * Exercises SceneManager by writing small scene files, asking for loads and ticking a runtime
 * frame by frame. The fixture loads a list of four scenes, writes files for three of them and
 * installs the manager, so a test starts from a known list. Most tests bring up an old scene with
 * LoadImmediately, request another load, and tick until the swap shows in ActiveSceneName, in Find
 * and in Ref handles that turn false once their object is gone. Asynchronous loads are polled
 * through the returned AsyncOperation under a frame limit, so a load that never ends fails a check
 * instead of hanging.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "tests/engine/data/ContentFixture.h"

namespace contenttest {
namespace {

using namespace engine;

class SceneManagerTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Two gaps are deliberate inputs for the tests: no scene has build index 3, and "Later" is
        // listed without a file. Start is the fourth entry yet has index 4, so a lookup by
        // position in the list would give itself away.
        ASSERT_TRUE(ProjectSettings::LoadFromText(R"({"scenes": [
            {"name": "Menu", "buildIndex": 0}, {"name": "Game", "buildIndex": 1},
            {"name": "Later", "buildIndex": 2}, {"name": "Start", "buildIndex": 4}], "firstScene": "Start"})",
                                                  "project.json"));
        Write("scenes/Menu.json",
              R"({"objects": [{"name": "MenuRoot", "components": [{"$type": "Test.Content.Recorder"}]}]})");
        Write("scenes/Game.json",
              R"({"objects": [{"name": "GameRoot", "components": [{"$type": "Test.Content.Recorder"}]},
                                                  {"name": "Level"}]})");
        Write("scenes/Start.json", R"({"objects": [{"name": "Boot"}]})");
        SceneManager::Install(Rt());
    }

    // Writes into the same list as the Recorder components, so the order of a callback relative to
    // Awake, OnEnable and Start can be compared in one vector.
    void Journal(const std::string& line) { Recorder::Journal().push_back(line); }
    // Gives the loading thread a moment between frames; the frames themselves stay fixed-length.
    static void WaitForWorker() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

TEST_F(SceneManagerTest, InstallIsIdempotent) {
    // Compares addresses: a repeated Install for the same runtime must hand back the existing
    // manager.
    EXPECT_EQ(&SceneManager::Install(Rt()), &SceneManager::Install(Rt()));
    EXPECT_EQ(SceneManager::Instance(), &SceneManager::Install(Rt()));
}

TEST_F(SceneManagerTest, LoadsAtTheEndOfTheFrameAndReplacesTheScene) {
    ASSERT_TRUE(SceneManager::LoadImmediately("Menu"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
    Ref<GameObject> menuRoot = Find("MenuRoot");
    // Lets the level clock run first, so that the zero after the swap proves a reset and not a
    // clock that never moved.
    Ticks(10);
    EXPECT_GT(Time::TimeSinceLevelLoad(), 0.1f);

    SceneManager::LoadScene("Game");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");  // nothing happens before the frame ends
    EXPECT_TRUE(menuRoot);
    Tick();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(Find("GameRoot"), nullptr);
    // The swap comes at the end of the frame, so no frame has yet added time to the new scene and
    // the value is exactly zero.
    EXPECT_EQ(Time::TimeSinceLevelLoad(), 0.0f);

    SceneManager::LoadScene(0);
    Tick();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownOrUnreadableScenesChangeNothing) {
    ASSERT_TRUE(SceneManager::LoadImmediately("Menu"));
    Ref<GameObject> menuRoot = Find("MenuRoot");
    // Must exist before the requests, because their error lines are what the test looks for.
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    // Falls in the gap between build indices 2 and 4.
    SceneManager::LoadScene(3);
    // An unknown name gives no operation at all, so callers must check for null before polling.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    SceneManager::LoadScene("Later");  // listed, but its file is not written yet
    Ticks(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(scene "Nowhere" is not in the scene list)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene with build index 3 in the scene list"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(scenes/Later.json: cannot read the scene file; scene "Later" not loaded)"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_TRUE(menuRoot);
}

// The file is parsed on another thread, so the frame in which the load completes may vary; what does not
// vary is that the old scene keeps running its frames until then and that progress only climbs.
TEST_F(SceneManagerTest, AsyncLoadKeepsTheOldSceneRunningUntilDone) {
    ASSERT_TRUE(SceneManager::LoadImmediately("Menu"));
    Tick();
    auto* menuRecorder = Find("MenuRoot")->GetComponent<Recorder>();
    // Baseline for the loop: each unfinished frame must add one update, so after three such frames
    // the count is updatesBefore + 3.
    const int updatesBefore = menuRecorder->updates;

    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Progress(), 0.0f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");

    float last = 0;
    int frames = 0;
    // The limit of 1000 frames, each with a pause of at least 1 ms, gives the loading thread a
    // second or more.
    while (!op->IsDone() && frames < 1000) {
        Tick();
        ++frames;
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
        // Asked again after the tick, since the load may have finished in it. By then MenuRoot is
        // destroyed and menuRecorder must not be read.
        if (!op->IsDone()) {
            // Progress stays at or below 0.9 until the swap and is exactly 1 afterwards, so a full
            // value means the new scene is active.
            EXPECT_LE(op->Progress(), 0.9f);
            EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
            EXPECT_EQ(menuRecorder->updates, updatesBefore + frames);
            WaitForWorker();
        }
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(Find("MenuRoot"), nullptr);
    ASSERT_NE(Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadRequestedInAFrameWaitsForTheNextOne) {
    ASSERT_TRUE(SceneManager::LoadImmediately("Menu"));
    // Asks from inside a running frame, where the other tests ask between frames. The null check
    // makes it ask once, and keeping the operation lets the test poll it.
    struct Requester : Behaviour {
        std::shared_ptr<AsyncOperation> op;
        void Update() override {
            if (!op) op = SceneManager::LoadSceneAsync("Game");
        }
    };
    GameObject* go = GameObject::Create("Requester");
    auto* r = go->AddComponent<Requester>();
    // Without this the object would go away with Menu, and r->op could not be read after the swap.
    DontDestroyOnLoad(go);
    Tick();  // Start, then Update asks for the load; it cannot finish in the frame that asked
    ASSERT_NE(r->op, nullptr);
    EXPECT_FALSE(r->op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    for (int i = 0; i < 1000 && !r->op->IsDone(); ++i) {
        WaitForWorker();
        Tick();
    }
    EXPECT_TRUE(r->op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

TEST_F(SceneManagerTest, SurvivingObjectsStayAcrossLoads) {
    ASSERT_TRUE(SceneManager::LoadImmediately("Start"));
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    DontDestroyOnLoad(keeper);
    // Boot is not marked to survive, so it is the counterpart to Keeper: the same load must
    // destroy one and keep the other.
    Ref<GameObject> boot = Find("Boot");

    auto first = SceneManager::LoadSceneAsync("Menu");
    for (int i = 0; i < 1000 && !first->IsDone(); ++i) {
        WaitForWorker();
        Tick();
    }
    EXPECT_FALSE(boot);
    Ref<GameObject> menuRoot = Find("MenuRoot");
    EXPECT_TRUE(menuRoot);

    // A second load checks that survival is lasting and not limited to one swap. Build index 1 is
    // Game.
    auto second = SceneManager::LoadSceneAsync(1);
    for (int i = 0; i < 1000 && !second->IsDone(); ++i) {
        WaitForWorker();
        Tick();
    }
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(Find("GameRoot"), nullptr);
    ASSERT_NE(Find("Keeper"), nullptr);
    EXPECT_EQ(Find("Keeper"), keeper);
    // The marked object belongs to the persistent scene, which is why unloading the active scene
    // does not reach it.
    EXPECT_EQ(keeper->GetScene(), Rt().PersistentScene());
}

// The event reaches a surviving listener after the new scene's Awake and OnEnable, before its Start.
TEST_F(SceneManagerTest, SceneLoadedComesAfterCreationAndBeforeStart) {
    // Neither Listener nor Level carries a Recorder, so the journal holds just GameRoot's lines
    // and the handler's own.
    GameObject* listener = GameObject::Create("Listener");
    DontDestroyOnLoad(listener);
    std::vector<std::string> scenes;
    // The last argument ties the handler to listener's lifetime. The lambda refers to locals of
    // this test, so it must not run once they are out of scope.
    SceneManager::sceneLoaded.Add(
        [&](Scene* s) {
            scenes.push_back(s->Name());
            Journal("sceneLoaded " + s->Name());
        },
        listener);
    SceneManager::LoadScene("Game");
    Tick();
    // No Start line yet: the scene is created at the end of this frame, and Start waits for the
    // next one.
    EXPECT_EQ(Recorder::Journal(),
              (std::vector<std::string>{"Awake GameRoot", "OnEnable GameRoot", "sceneLoaded Game"}));
    Tick();
    EXPECT_EQ(Recorder::Journal().back(), "Start GameRoot");
    EXPECT_EQ(scenes, std::vector<std::string>{"Game"});
    Destroy(listener);
    Tick();
    SceneManager::LoadScene("Menu");
    Tick();
    EXPECT_EQ(scenes.size(), 1u);  // a destroyed owner's handler no longer runs
}

// A load whose parse fails is taken off the queue: the old scene stays, and later loads still work.
TEST_F(SceneManagerTest, AFailedAsyncLoadLeavesTheSceneAndTheQueueWorking) {
    ASSERT_TRUE(SceneManager::LoadImmediately("Menu"));
    // 1e999 is beyond the range of a double, so the text has valid JSON syntax but the number
    // cannot be read.
    Write("scenes/Later.json", R"({"objects": [{"name": "Far", "transform": {"position": [1e999, 0, 0]}}]})");
    LogCapture log;
    std::shared_ptr<AsyncOperation> bad = SceneManager::LoadSceneAsync("Later");
    // The scene is listed, so an operation is returned. The bad file shows up later, as an
    // operation that is both done and failed.
    ASSERT_NE(bad, nullptr);
    for (int i = 0; i < 1000 && !bad->IsDone(); ++i) {
        WaitForWorker();
        Tick();
    }
    ASSERT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_NE(Find("MenuRoot"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "scenes/Later.json: malformed JSON: number overflow parsing '1e999' "
                             "at objects[0].transform.position[0]; scene \"Later\" not loaded"));

    std::shared_ptr<AsyncOperation> good = SceneManager::LoadSceneAsync("Game");
    for (int i = 0; i < 1000 && !good->IsDone(); ++i) {
        WaitForWorker();
        Tick();
    }
    EXPECT_TRUE(good->IsDone());
    EXPECT_FALSE(good->Failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    // A std::future gives its result once, so a log line with this word would hint that the failed
    // load was still queued and read again.
    EXPECT_EQ(log.Count("future"), 0);
}

// Waiting for the parse, an asynchronous load takes the same frames on every run, however long the
// parse takes on the machine: a headless run is a function of its input alone.
TEST_F(SceneManagerTest, WaitingLoadsCompleteAfterAFixedNumberOfFrames) {
    // With waiting on, the loop below needs no pause for the loading thread.
    SceneManager::Install(Rt()).SetWaitForLoads(true);
    std::string big = R"({"objects": [)";
    // Builds 2000 objects, with a comma before each but the first, to make this parse much longer
    // than Game's.
    for (int i = 0; i < 2000; ++i) big += std::string(i ? "," : "") + R"({"name": "Filler"})";
    Write("scenes/Later.json", big + "]}");
    std::vector<int> frames;
    for (int run = 0; run < 6; ++run) {
        ASSERT_TRUE(SceneManager::LoadImmediately("Menu"));
        // Even runs load the big file and odd runs the small one, so equal frame counts show that
        // parse time has no influence.
        std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(run % 2 ? "Game" : "Later");
        int n = 0;
        while (!op->IsDone() && n < 100) {
            Tick();
            ++n;
        }
        frames.push_back(n);
    }
    // Compares all six runs with the first. The limit after it keeps six equal timeouts of 100
    // frames from passing.
    EXPECT_EQ(frames, std::vector<int>(6, frames.front()));
    EXPECT_LE(frames.front(), 2);
}

}  // namespace
}  // namespace contenttest
