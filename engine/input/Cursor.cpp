/*
 * Stores the pointer's lock mode and visibility in the input module and has it apply a change at
 * once; without a module, setters do nothing and getters answer None and visible.
 */
#include "engine/input/Cursor.h"

#include "engine/input/InputModule.h"

namespace engine {

CursorLockMode Cursor::LockState() {
    InputModule* m = InputModule::Instance();
    return m ? m->lockState : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputModule* m = InputModule::Instance()) {
        m->lockState = mode;
        m->ApplyCursor();
    }
}

bool Cursor::Visible() {
    InputModule* m = InputModule::Instance();
    return m ? m->cursorVisible : true;
}

void Cursor::SetVisible(bool visible) {
    if (InputModule* m = InputModule::Instance()) {
        m->cursorVisible = visible;
        m->ApplyCursor();
    }
}

}  // namespace engine
