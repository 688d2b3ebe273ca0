#include "game/core/threads/MainThreadExecuter.h"

#include <deque>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace Game::GlobalComponent {

namespace {
// Shared with producer threads, so it lives outside the component: a worker never touches the
// component or the object table, only this lock and queue.
struct Queue {
    std::mutex mutex;
    std::deque<MainThreadExecuter::Runnable> jobs;
    MainThreadExecuter* instance = nullptr;
};

Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}
}  // namespace

MainThreadExecuter* MainThreadExecuter::Instance() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.instance;
}

void MainThreadExecuter::Run(Runnable runnable) {
    Post(std::move(runnable));
}

bool MainThreadExecuter::Post(Runnable runnable) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    if (!q.instance) return false;
    q.jobs.push_back(std::move(runnable));
    return true;
}

size_t MainThreadExecuter::QueuedCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.jobs.size();
}

void MainThreadExecuter::Awake() {
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        if (!q.instance) {
            q.instance = this;
            q.jobs.clear();
            registered_ = true;
        }
    }
    if (!registered_) {
        engine::Destroy(GetGameObject());
        return;
    }
    engine::DontDestroyOnLoad(GetGameObject());
}

void MainThreadExecuter::Update() {
    if (!registered_) return;
    Queue& q = TheQueue();
    for (int i = 0; i < RunsPerFrame; ++i) {
        Runnable job;
        {
            // A producer that lost its core while posting would hold the frame for as long as it
            // waits for one (milliseconds on a busy device): the jobs wait for the next frame instead.
            std::unique_lock lock(q.mutex, std::try_to_lock);
            if (!lock.owns_lock() || q.jobs.empty()) return;
            job = std::move(q.jobs.front());
            q.jobs.pop_front();
        }
        // A failing job ends this frame's batch; the ones behind it run next frame.
        try {
            if (job) job();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("MainThreadExecuter: job failed: ") + e.what(), this);
            return;
        }
    }
}

void MainThreadExecuter::OnDestroy() {
    if (!registered_) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    if (q.instance == this) {
        q.instance = nullptr;
        q.jobs.clear();  // jobs still queued when the executer goes are never run
    }
}

void MainThreadExecuter::Register(engine::TypeRegistry& r) {
    r.Type<MainThreadExecuter>("Game.GlobalComponent.MainThreadExecuter")
        .Base<engine::Behaviour>()
        .Field("RunsPerFrame", &MainThreadExecuter::RunsPerFrame);
}

}  // namespace Game::GlobalComponent
