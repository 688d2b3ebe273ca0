#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

struct RoutineTask;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, FixedStep, EndOfFrame, Until };

// A routine: a coroutine run by the runtime on behalf of a component. Start it with
// Behaviour::StartRoutine; it runs at once up to its first wait. `co_await` another Routine to run it
// nested and resume when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Nested: the child runs now, inside the parent's task.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
        if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
    }

private:
    Handle handle_;
};

// Identifies a started routine so that it can be stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool IsRunning() const;

private:
    uint64_t id_ = 0;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double value, std::function<bool()> predicate = {});
}

// Game time; stalls at time scale 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

// Resumes after the next frame's updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes after the next physics step (its contacts included).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::FixedStep, 0); }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame (of the next one when waited at the end of a frame); runs at
// time scale 0 too.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Checked once per frame after the updates.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        auto p = predicate;
        detail::SetWait(h, WaitKind::Until, 0, [p] { return !p(); });
    }
    void await_resume() const noexcept {}
};

// The scheduler's record of one started routine.
struct RoutineTask {
    uint64_t id = 0;
    ObjectId owner;            // the behaviour that started it
    ObjectId ownerObject;      // its game object
    Routine::Handle root;      // owned: destroying it destroys any nested frames
    Routine::Handle current;   // innermost frame to resume
    WaitKind wait = WaitKind::None;
    double target = 0;
    int64_t stamp = 0;         // frame or point counter when the wait was set
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

}  // namespace engine
