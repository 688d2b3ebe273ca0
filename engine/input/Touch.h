#pragma once

#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen this frame. Positions are pixels with y from the bottom.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    // Seconds since this touch last changed.
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
