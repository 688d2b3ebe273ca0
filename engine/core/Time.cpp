/*
 * Turns frame times into whole fixed steps plus a leftover, and answers game code's time queries
 * from the current runtime's TimeState. Clock::Advance changes just its own accumulator, so equal
 * inputs from an equal state give equal plans. The Time getters look the runtime up on every call,
 * fall back to a neutral value when there is none, and several switch to fixed-step values while
 * inFixedStep is set.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

FramePlan Clock::Advance(double realDeltaTime) {
    FramePlan plan;
    if (!(realDeltaTime > 0)) realDeltaTime = 0;  // negative and NaN frame times count as none
    double clamped = std::min(realDeltaTime, static_cast<double>(kMaximumDeltaTime));
    plan.capped = realDeltaTime > kMaximumDeltaTime;
    plan.unscaledDeltaTime = static_cast<float>(clamped);
    const double scaledSeconds = clamped * timeScale_;
    plan.deltaTime = static_cast<float>(scaledSeconds);
    // Rounded from the double, not from the float deltaTime: at scale 1 a 0.05 s frame adds 50000,
    // which on an empty accumulator gives 2 steps, leaves 10000 and so an interpolation of 0.5.
    const int64_t scaled = std::llround(scaledSeconds * 1e6);
    accumulator_ += scaled;
    int64_t steps = accumulator_ / kFixedStepMicros;
    int64_t dropped = 0;
    // With 15000 left over, a 0.25 s frame at scale 1 makes 265000, or 13 steps: 12 run, 20000 is
    // dropped and 5000 stays.
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        plan.capped = true;
        // Drop the excess so one hitch cannot spiral.
        dropped = accumulator_ - steps * kFixedStepMicros - accumulator_ % kFixedStepMicros;
        accumulator_ %= kFixedStepMicros;
    } else {
        accumulator_ -= steps * kFixedStepMicros;
    }
    plan.deltaMicros = scaled;
    plan.droppedMicros = dropped;
    plan.fixedSteps = static_cast<int>(steps);
    plan.interpolation = static_cast<float>(accumulator_) / static_cast<float>(kFixedStepMicros);
    return plan;
}

namespace {
const TimeState* State() {
    Runtime* r = Runtime::Current();
    return r ? &r->TimeData() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    const TimeState* s = State();
    if (!s) return 0;
    return s->inFixedStep ? kFixedDeltaTime : s->deltaTime;
}

float Time::UnscaledDeltaTime() {
    const TimeState* s = State();
    if (!s) return 0;
    return s->inFixedStep ? kFixedDeltaTime : s->unscaledDeltaTime;
}

float Time::GameTime() { return static_cast<float>(GameTimeAsDouble()); }

double Time::GameTimeAsDouble() {
    const TimeState* s = State();
    if (!s) return 0;
    return s->inFixedStep ? s->fixedTime : s->gameTime;
}

float Time::FixedTime() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->fixedTime) : 0;
}

float Time::UnscaledTime() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->unscaledTime) : 0;
}

float Time::RealtimeSinceStartup() {
    const TimeState* s = State();
    return s ? static_cast<float>(s->realTime) : 0;
}

float Time::TimeSinceLevelLoad() {
    const TimeState* s = State();
    // Subtracted as doubles and narrowed last, so a short time since the load stays precise late
    // in a long session.
    return s ? static_cast<float>(GameTimeAsDouble() - s->levelLoadTime) : 0;
}

int Time::FrameCount() {
    const TimeState* s = State();
    return s ? s->frameCount : 0;
}

float Time::TimeScale() {
    const TimeState* s = State();
    return s ? s->clock.TimeScale() : 1.0f;
}

void Time::SetTimeScale(float scale) {
    if (Runtime* r = Runtime::Current()) r->TimeData().clock.SetTimeScale(scale);
}

bool Time::InFixedTimeStep() {
    const TimeState* s = State();
    return s && s->inFixedStep;
}

}  // namespace engine
