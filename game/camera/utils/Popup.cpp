/*
 * Runs one frame of a drop-down list. The caller keeps showList and listEntry between frames and
 * calls List for each GUI event; a press opens, a release closes.
 */
#include "game/camera/utils/Popup.h"

#include "engine/ui/Gui.h"
#include "engine/ui/GuiEvent.h"

namespace DunorGame::CameraSystem {

// The mask clears the sign bit, so the id hint is never negative.
const int Popup::popupListHash = static_cast<int>(std::hash<std::string>()("PopupList") & 0x7fffffff);

bool Popup::List(const engine::Rect& position, bool& showList, int& listEntry,
                 const std::string& buttonContent, const std::vector<std::string>& list,
                 const ListCallBack& callback) {
    const int controlID = engine::GUIUtility::GetControlID(popupListHash, engine::FocusType::Passive);
    engine::GUIEvent& ev = engine::GUIEvent::Current();
    bool done = false;
    if (ev.type == engine::GUIEventType::MouseDown && position.Contains(ev.MousePosition())) {
        engine::GUIUtility::SetHotControl(controlID);
        showList = true;
    } else if (ev.type == engine::GUIEventType::MouseUp && showList) {
        done = true;
    }
    engine::GUI::Label(position, engine::GUIContent(buttonContent));
    if (showList) {
        // Each entry gets 20 units of height, so three entries make a box 60 high.
        const engine::Rect listRect{position.x, position.y, position.width,
                                    20.0f * static_cast<float>(list.size())};
        engine::GUI::Box(listRect, engine::GUIContent(""));
        listEntry = engine::GUI::SelectionGrid(listRect, listEntry, list, 1);
    }
    // Closing waits until the grid above has handled the release, so listEntry is up to date when
    // the callback runs.
    if (done) {
        if (engine::GUIUtility::HotControl() == controlID) engine::GUIUtility::SetHotControl(0);
        showList = false;
        if (callback) callback();
    }
    return done;
}

}  // namespace DunorGame::CameraSystem
