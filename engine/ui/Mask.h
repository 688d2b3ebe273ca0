#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector4.h"

namespace engine {

// Clips its children to its rectangle (the screen-aligned bounds of it: shapes of a masking
// sprite are not honoured). The graphic on the same object is drawn unless showMaskGraphic is off.
class Mask : public Behaviour {
  public:
    bool showMaskGraphic = true;
};

// Clips its children to its rectangle, shrunk by padding (left, bottom, right, top).
class RectMask2D : public Behaviour {
  public:
    Vector4 padding;
};

}  // namespace engine
