#pragma once

#include "engine/data/AnyValue.h"

namespace DunorGame::InputSystem {

class MobileControls;

// The sets of touch controls the layout resources hold.
enum class Layout { Empty = 0, FPS = 1, Orbit = 2, RPG = 3, RTS = 4, ThirdPerson = 5 };

// Layout records: a map from each control's index ("0", "1", ...) to a map of its settings, read
// and written with the game's serializer. Texture entries name resources under "MobileResources/".
class MobileLayout {
  public:
    // "Config/MobileLayouts/" + the member name + "Layout".
    static const char* ResourceName(Layout layout);
    // False, keeping the current controls, for a missing or empty resource or unreadable text.
    static bool Load(MobileControls& host, Layout layout);
    static engine::AnyValue Serialize(const MobileControls& host);
    // Replaces the host's controls; entries of an unknown type are skipped.
    static void Deserialize(MobileControls& host, const engine::AnyValue& layout);
};

}  // namespace DunorGame::InputSystem
