#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Game::GlobalComponent {

// The hand-over point from worker and SDK threads to the main thread: jobs posted from any thread run
// on the main thread, at most RunsPerFrame per frame, in posting order. A frame never waits for a
// producer in the middle of a post: the jobs it would have run then run in the next frames.
class MainThreadExecuter : public engine::Behaviour {
  public:
    using Runnable = std::function<void()>;

    int RunsPerFrame = 5;

    // The registered executer, or null. Main thread only: other threads post with Post().
    static MainThreadExecuter* Instance();
    // Appends a job; safe on any thread. A member for callers that hold the instance.
    void Run(Runnable runnable);
    // Any thread: posts when an executer is registered. False when there is none, which is how
    // producers learn that posting failed.
    static bool Post(Runnable runnable);

    static size_t QueuedCount();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    bool registered_ = false;
};

}  // namespace Game::GlobalComponent
