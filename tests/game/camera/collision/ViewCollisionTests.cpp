#include "tests/game/camera/CameraFixture.h"
