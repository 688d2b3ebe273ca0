#pragma once

#include <cstdint>

namespace engine {

// What one frame of the clock does: how many fixed steps to run and the frame time callbacks see.
struct FramePlan {
    int fixedSteps = 0;
    float deltaTime = 0;          // scaled and clamped; 0 at time scale 0
    int64_t deltaMicros = 0;      // the same in microseconds: what game time advances by
    int64_t droppedMicros = 0;    // scaled time no step simulates: fixed time skips it
    float unscaledDeltaTime = 0;  // clamped real frame time
    bool capped = false;          // frame time clamped or steps dropped, so that a hitch cannot spiral
    float interpolation = 0;      // leftover of the accumulator as a fraction of a step
};

// The frame clock as a pure function of the frame times it is fed: the loop feeds it measured
// times, tests and the headless runner feed fixed ones.
class Clock {
public:
    static constexpr int64_t kFixedStepMicros = 20000;  // 0.02 s
    static constexpr float kMaximumDeltaTime = 0.25f;
    static constexpr int kMaxStepsPerFrame = 12;

    FramePlan Advance(double realDeltaTime);

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int64_t AccumulatorMicros() const { return accumulator_; }
    void Reset() { accumulator_ = 0; }

private:
    float timeScale_ = 1.0f;
    // Integer microseconds, so that frames of exactly one step never lose or gain a step.
    int64_t accumulator_ = 0;
};

// Read-only view of the running clock, in the terms game code uses. Inside physics-step callbacks
// DeltaTime() is the fixed step and GameTime() the fixed time.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    static float GameTime();
    static double GameTimeAsDouble();
    static float FixedTime();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float TimeSinceLevelLoad();
    static int FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static bool InFixedTimeStep();
    static float MaximumDeltaTime() { return Clock::kMaximumDeltaTime; }

    static constexpr float kFixedDeltaTime = Clock::kFixedStepMicros / 1e6f;
};

// The mutable clock state the runtime owns.
struct TimeState {
    Clock clock;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double fixedTime = 0;
    // Scaled time that capped frames dropped. Fixed time skips it, so that it trails game time by
    // the clock's accumulator only, less than a step.
    double droppedTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double levelLoadTime = 0;
    int frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
