/*
 * Runs coroutines and delayed by-name calls for the Runtime. StartRoutine wraps a coroutine in a
 * RoutineTask and resumes it at once; a wait then records through SetWait what the task waits for,
 * and ResumeRoutines, called at the fixed-step, after-update and end-of-frame points, resumes the
 * tasks that are due. Nested routines share their root's task, whose current handle follows the
 * innermost frame. A finished task loses its frames at once, but its record stays in tasks_ until
 * a ResumeRoutines pass ends. By-name calls wait in invokes_, and RunInvokes fires them by game
 * time through CallMethod.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A nested routine hands control straight to its parent, and current moves back with it so that
// the parent's next wait is the one resumed. A root has no parent: the no-op handle returns
// control to ResumeTask, and the frame stays suspended so its exception can still be read.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.parent = parent;
    // Sharing the parent's task lets a wait set at any nesting depth reach the one record the
    // scheduler looks at.
    child.task = parent.promise().task;
    if (child.task) child.task->current = handle_;
    return handle_;
}

// Lets the waits reach the runtime's counters without exposing them.
struct RoutineAccess {
    static void SetWait(Routine::Handle h, WaitKind kind, double value, std::function<bool()> predicate) {
        RoutineTask* task = h.promise().task;
        Runtime* r = Runtime::Current();
        if (!task || !r) return;
        task->current = h;
        task->wait = kind;
        task->predicate = std::move(predicate);
        const TimeState& t = r->time_;
        switch (kind) {
            // Inside a step the game clock reads the step's moment: fixed time, which trails game time
            // by less than a step, also after capped frames.
            case WaitKind::Seconds: task->target = Time::GameTimeAsDouble() + value; break;
            case WaitKind::RealSeconds: task->target = t.realTime + value; break;
            default: task->target = 0; break;
        }
        // The stamp must be below its counter before the wait can end. A fixed-step wait set at
        // point 7 is due at point 8; if the routine waits again while resumed there, it stamps 8
        // and is due at 9, not twice in one pass.
        if (kind == WaitKind::FixedStep) task->stamp = r->fixedPoints_;
        else if (kind == WaitKind::EndOfFrame) task->stamp = r->endPoints_;
        else task->stamp = t.frameCount;
    }
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double value, std::function<bool()> predicate) {
    RoutineAccess::SetWait(h, kind, value, std::move(predicate));
}
}  // namespace detail

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    if (!owner || !owner->IsAlive() || !routine.Valid()) return {};
    GameObject* go = owner->GetGameObject();
    // A refused routine was never released from its Routine object, whose destructor frees the
    // frame.
    if (!go->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + go->GetName() + "' is inactive!",
                   owner);
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = ++nextTaskId_;
    task->owner = owner->Id();
    task->ownerObject = go->Id();
    task->root = routine.Release();
    task->current = task->root;
    task->root.promise().task = task.get();
    // The record lives on the heap, so this pointer holds even if the routine starts others and
    // tasks_ grows.
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    ResumeTask(*raw);
    return RoutineHandle(raw->id);
}

void Runtime::ResumeTask(RoutineTask& task) {
    if (task.done || !task.current) return;
    task.running = true;
    // None is never due, so only a wait set during this resume can schedule the next one.
    task.wait = WaitKind::None;
    task.current.resume();
    task.running = false;
    if (task.root && task.root.done()) {
        task.done = true;
        // A nested routine's exception is rethrown in its parent by await_resume, so only what the
        // root left uncaught arrives here.
        if (auto ex = task.root.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                ReportException(Object::FromId(task.owner), "routine", e.what());
            } catch (...) {
                ReportException(Object::FromId(task.owner), "routine", "unknown exception");
            }
        }
    }
    if (task.done || task.stopRequested) FinishTask(task);
}

void Runtime::FinishTask(RoutineTask& task) {
    // A coroutine must not be destroyed while it executes. A routine that stops itself therefore
    // runs on to its next suspension, and ResumeTask then ends it.
    if (task.running) {
        task.stopRequested = true;
        return;
    }
    task.done = true;
    if (task.root) {
        Routine::Handle root = task.root;
        // The handles are cleared before destroy because destructors of the routine's locals may
        // call back into the runtime.
        task.root = {};
        task.current = {};
        root.destroy();
    }
}

void Runtime::StopRoutine(uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->done) FinishTask(*t);
}

void Runtime::StopRoutinesOf(ObjectId owner) {
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done) FinishTask(*t);
}

void Runtime::StopRoutinesOfObject(ObjectId gameObject) {
    for (auto& t : tasks_)
        if (t->ownerObject == gameObject && !t->done) FinishTask(*t);
}

bool Runtime::IsRoutineRunning(uint64_t id) const {
    // A routine asked to stop counts as stopped even while its frame is still executing.
    for (const auto& t : tasks_)
        if (t->id == id) return !t->done && !t->stopRequested;
    return false;
}

void Runtime::ResumeRoutines(WaitKind phase) {
    // Counters rise before the loop, so waits set before this point become due and those set
    // during it do not.
    if (phase == WaitKind::FixedStep) ++fixedPoints_;
    if (phase == WaitKind::EndOfFrame) ++endPoints_;
    // The size is read again each turn because a resumed routine may start others, which append to
    // tasks_.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.done || t.running) continue;
        Object* owner = Object::FromId(t.owner);
        GameObject* go = owner ? static_cast<Component*>(owner)->GetGameObject() : nullptr;
        // An inactive object ends its routines rather than pausing them; disabling only the
        // behaviour does not stop them here.
        if (!owner || !go->ActiveInHierarchy()) {
            FinishTask(t);
            continue;
        }
        // Every wait but the fixed-step and end-of-frame ones is checked after the updates, from the
        // frame after it was set.
        const bool frameCheck = phase == WaitKind::NextFrame && t.stamp < time_.frameCount;
        bool due = false;
        switch (t.wait) {
            case WaitKind::FixedStep: due = phase == WaitKind::FixedStep && t.stamp < fixedPoints_; break;
            case WaitKind::EndOfFrame: due = phase == WaitKind::EndOfFrame && t.stamp < endPoints_; break;
            case WaitKind::NextFrame: due = frameCheck; break;
            case WaitKind::Seconds: due = frameCheck && time_.gameTime >= t.target; break;
            case WaitKind::RealSeconds: due = frameCheck && time_.realTime >= t.target; break;
            case WaitKind::Until:
                if (frameCheck &&
                    !SafeCall(owner, "routine wait", [&] { due = !t.predicate || t.predicate(); })) {
                    FinishTask(t);
                    continue;
                }
                break;
            case WaitKind::None: break;
        }
        // A predicate may have stopped its own routine; ResumeTask then returns early because done
        // is set.
        if (due) ResumeTask(t);
    }
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->done && !t->running; });
}

// ---- Calls by name ----

void Runtime::Invoke(Behaviour* owner, std::string method, float delay, float rate, const Value& arg) {
    if (!owner || !owner->IsAlive()) return;
    const TypeInfo* type = owner->GetType();
    if (!type || !type->FindMethod(method)) {
        Log::Error("Trying to Invoke method: " + owner->TypeName() + "." + method + " couldn't be called.", owner);
        return;
    }
    InvokeTask t;
    t.owner = owner->Id();
    t.method = std::move(method);
    t.arg = arg;
    t.next = time_.gameTime + std::max(0.0f, delay);
    t.rate = rate;
    // A negative rate means a single call; 0 or more repeats.
    t.repeating = rate >= 0;
    invokes_.push_back(std::move(t));
}

void Runtime::CancelInvoke(ObjectId owner, std::string_view method) {
    for (auto& t : invokes_)
        if (t.owner == owner && (method.empty() || t.method == method)) t.cancelled = true;
    // RunInvokes walks by index, so during its pass entries are only marked and it erases them
    // itself at the end.
    if (!invokesIterating_)
        std::erase_if(invokes_, [](const InvokeTask& t) { return t.cancelled; });
}

bool Runtime::IsInvoking(ObjectId owner, std::string_view method) const {
    for (const auto& t : invokes_)
        if (!t.cancelled && t.owner == owner && (method.empty() || t.method == method)) return true;
    return false;
}

void Runtime::RunInvokes() {
    invokesIterating_ = true;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled) continue;
        Object* owner = Object::FromId(invokes_[i].owner);
        if (!owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.gameTime < invokes_[i].next) continue;
        // Name and argument are copied because the called method may invoke more, and growing
        // invokes_ would leave references dangling.
        std::string method = invokes_[i].method;
        Value arg = invokes_[i].arg;
        if (invokes_[i].repeating) {
            // With next 1.0, rate 0.5 and game time 2.3, next becomes 1.5, then 2.0, and stops
            // there as 2.0 is above 1.8. That moment is already past, so one more call follows on
            // the next frame and older missed ones are skipped.
            double rate = invokes_[i].rate;
            // Keep the grid of due moments; a rate of 0 runs once per frame.
            invokes_[i].next = rate > 0 ? invokes_[i].next + rate : time_.gameTime + 1e-9;
            while (rate > 0 && invokes_[i].next <= time_.gameTime - rate) invokes_[i].next += rate;
        } else {
            // Marked before the call, so IsInvoking no longer counts this entry while its method
            // runs.
            invokes_[i].cancelled = true;
        }
        CallMethod(owner, method, arg);
    }
    invokesIterating_ = false;
    std::erase_if(invokes_, [](const InvokeTask& t) { return t.cancelled; });
}

bool Runtime::CallMethod(Object* target, std::string_view method, const Args& args, bool logMissing) {
    if (!target || !target->IsAlive()) return false;
    const TypeInfo* type = target->GetType();
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m) {
        if (logMissing) Log::Error("method " + std::string(method) + " not found on " + target->DebugName());
        return false;
    }
    // The result of SafeCall is not passed on: true means the method was found and called, not
    // that it succeeded. The registered name is used because a string_view need not end in a null
    // character.
    SafeCall(target, m->name.c_str(), [&] { m->call(target, args); });
    return true;
}

}  // namespace engine
