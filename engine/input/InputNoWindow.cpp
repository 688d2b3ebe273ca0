/*
 * There is no window to connect to here, so the token is -1 and disconnecting does nothing.
 */
#include "engine/input/InputModule.h"

namespace engine {

int ConnectInputToWindow(InputModule*) {
    return -1;
}
void DisconnectInputFromWindow(int) {}

}  // namespace engine
