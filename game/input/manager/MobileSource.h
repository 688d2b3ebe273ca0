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
    virtual float ReadAxis(std::string_view name) const = 0;
    virtual bool ReadButton(std::string_view name, ButtonRead read) const = 0;
    virtual bool ReadPanning() const = 0;
    virtual float ReadZoom(std::string_view name) const = 0;
    virtual float ReadRotation(std::string_view name) const = 0;
    virtual engine::Vector2 ReadPan(std::string_view name) const = 0;

    static const IMobileSource* Current() { return current_; }
    static void SetCurrent(const IMobileSource* source) { current_ = source; }
    // Creates (or finds) and enables the host; set where the host's library is linked.
    static inline void (*StartHost)() = nullptr;

  private:
    static inline const IMobileSource* current_ = nullptr;
};

}  // namespace DunorGame::InputSystem
