/*
 * Forwards window events to an input module until the token returned on connecting is handed back.
 */
#include "engine/input/InputModule.h"
#include "engine/render/Window.h"

namespace engine {

int ConnectInputToWindow(InputModule* module) {
    // The lambda keeps a raw pointer, so disconnect before the module is destroyed.
    return Window::AddEventHandler([module](const void* e) { module->HandleSdlEvent(e); });
}

void DisconnectInputFromWindow(int token) {
    if (token >= 0) Window::RemoveEventHandler(token);
}

}  // namespace engine
