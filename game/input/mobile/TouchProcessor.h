#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace DunorGame::InputSystem {

enum class TouchStatus { Invalid = 0, Start = 1, Stationary = 2, Moving = 3, End = 4 };

// One tracked finger, followed by its finger id through the device's touch list.
struct SimTouch {
    int FingerId = 0;
    engine::Vector2 Position;
    engine::Vector2 StartPosition;
    TouchStatus Status = TouchStatus::Invalid;
    int TapCount = 0;
    float DeltaTime = 0.0f;
    engine::Vector2 DeltaPosition;
    // Seconds held.
    float PressTime = 0.0f;
    // Pixels a frame's move must exceed to count as moving.
    float MoveThreshold = 0.5f;
    engine::Vector2 lastPosition;
};

// The fingers the touch controls follow: a fixed number of slots, finger id = slot index. An ended
// finger reads End for one scan, then Invalid.
class TouchProcessor {
  public:
    explicit TouchProcessor(int count);

    void ScanInput();
    std::vector<SimTouch>& GetTouches() { return touches; }
    int GetTouchCount() const { return static_cast<int>(touches.size()); }
    // Touches that are not Invalid.
    int GetActiveTouchCount() const;
    SimTouch& GetTouch(int index) { return touches.at(static_cast<size_t>(index)); }
    void ShowDebug() {}

    std::vector<SimTouch> touches;
};

}  // namespace DunorGame::InputSystem
