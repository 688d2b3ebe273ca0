#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace engine {

struct SceneEntry;

// The handle of an asynchronous scene load. Progress climbs to 0.9 while the file is read and parsed
// off the main thread, and reaches 1 with IsDone when the new scene has replaced the old one.
class AsyncOperation {
  public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // Done, but the scene could not be read; the old scene stayed.
    bool Failed() const { return failed_; }

  private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// Loads the scenes of the project's scene list by name or build index, replacing the active scene.
// Objects marked to survive (DontDestroyOnLoad) stay; the old scene's objects are destroyed. Loads run
// at the end of the frame, after destruction, as the platform does; an asynchronous load keeps the
// old scene running its frames until the new one is ready. An unknown scene logs an error and changes
// nothing.
class SceneManager final : public RuntimeModule {
  public:
    static constexpr int kOrder = 200;

    SceneManager();
    ~SceneManager() override;

    // Adds the module to the runtime once; later calls return the same one.
    static SceneManager& Install(Runtime& runtime);
    // The running runtime's scene manager, or null.
    static SceneManager* Instance();

    // After the new scene's creation callbacks (Awake, OnEnable) and before its Start calls.
    static Event<Scene*> sceneLoaded;

    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Null (error logged) for a scene that is not in the list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Loads at once, outside the frame: the first scene at start-up, and tools. False when the scene is
    // unknown or its file cannot be read.
    static bool LoadImmediately(std::string_view name);

    static Scene* GetActiveScene();
    static std::string ActiveSceneName();
    static int ActiveSceneBuildIndex();

    // Headless runs wait for an asynchronous parse at the end of the frame after its request, so that
    // a load completes after the same number of frames however fast the machine is.
    void SetWaitForLoads(bool wait) { waitForLoads_ = wait; }

    const char* Name() const override { return "SceneManager"; }
    void AfterDestruction() override;

  private:
    struct Impl;
    // Queues a listed scene (nothing for null); the operation of an asynchronous load, else null.
    std::shared_ptr<AsyncOperation> Request(const SceneEntry* entry, bool async);
    std::unique_ptr<Impl> impl_;
    bool waitForLoads_ = false;
};

}  // namespace engine
