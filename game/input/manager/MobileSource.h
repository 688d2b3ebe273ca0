#pragma once

#include <string_view>

#include "engine/core/Vector2.h"

namespace DunorGame::InputSystem {

// What the input wrapper reads of the self-drawn touch controls. The touch-control host registers
// itself as the current one; with none, mobile reads give zero and false.
class IMobileSource {
  public:
    enum class ButtonRead { Held, Down, Up };

    virtual ~IMobileSource() = default;
    virtual float Axis(std::string_view name) const = 0;
    virtual bool Button(std::string_view name, ButtonRead read) const = 0;
    virtual bool Panning() const = 0;
    virtual float Zoom(std::string_view name) const = 0;
    virtual float Rotation(std::string_view name) const = 0;
    virtual engine::Vector2 Pan(std::string_view name) const = 0;

    static const IMobileSource* Current() { return current_; }
    static void SetCurrent(const IMobileSource* source) { current_ = source; }

  private:
    static inline const IMobileSource* current_ = nullptr;
};

}  // namespace DunorGame::InputSystem
