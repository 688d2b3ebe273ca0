#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"

namespace DunorGame::CameraSystem {

// A drop-down list on the immediate GUI: a press on the button opens the list, the release picks the
// entry under the pointer, closes the list and reports it.
class Popup {
  public:
    using ListCallBack = std::function<void()>;
    static const int popupListHash;

    // True in the frame the list closed with a choice (listEntry).
    static bool List(const engine::Rect& position, bool& showList, int& listEntry,
                     const std::string& buttonContent, const std::vector<std::string>& list,
                     const ListCallBack& callback);
};

}  // namespace DunorGame::CameraSystem
