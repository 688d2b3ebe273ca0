/*
 * Samples the engine's lock state into the shared IsLocked flag each frame, then turns key presses
 * into Lock or Unlock calls. Those change the engine's cursor and leave IsLocked alone, so its
 * readers see a key's effect from the next Update on.
 */
#include "game/camera/utils/CursorLocking.h"

#include "engine/core/Reflect.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace DunorGame::CameraSystem {

void CursorLocking::Awake() {
    instance_ = this;
}

void CursorLocking::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
    // The flag is static and would otherwise keep its last value with no Update to refresh it.
    IsLocked = false;
}

void CursorLocking::Update() {
    IsLocked = engine::Cursor::LockState() == engine::CursorLockMode::Locked;
    // A key left at None is skipped. If both keys are the same, one press runs both calls and
    // Unlock wins by running last.
    if (LockKey != engine::KeyCode::None && engine::Input::GetKeyDown(LockKey)) Lock();
    if (UnlockKey != engine::KeyCode::None && engine::Input::GetKeyDown(UnlockKey)) Unlock();
    if (!IsLocked) engine::Cursor::SetVisible(true);
}

void CursorLocking::Lock() {
    LockCursor = true;
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}

void CursorLocking::Unlock() {
    LockCursor = false;
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    engine::Cursor::SetVisible(true);
}

void CursorLocking::Register(engine::TypeRegistry& r) {
    r.Type<CursorLocking>("DunorGame.CameraSystem.CursorLocking")
        .Base<engine::Behaviour>()
        .Field("LockCursor", &CursorLocking::LockCursor)
        .Field("LockKey", &CursorLocking::LockKey)
        .Field("UnlockKey", &CursorLocking::UnlockKey)
        .Method("Lock", &CursorLocking::Lock)
        .Method("Unlock", &CursorLocking::Unlock);
}

}  // namespace DunorGame::CameraSystem
