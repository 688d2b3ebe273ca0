#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace DunorGame::CameraSystem {

// Locks the cursor on one key and frees it on another; the input sources read IsLocked.
class CursorLocking : public engine::Behaviour {
  public:
    bool LockCursor = false;
    engine::KeyCode LockKey = engine::KeyCode::None;
    engine::KeyCode UnlockKey = engine::KeyCode::None;

    // The cursor is locked this frame.
    static inline bool IsLocked = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Lock();
    void Unlock();

    static CursorLocking* Instance() { return instance_.Get(); }
    static void Register(engine::TypeRegistry& r);

  private:
    static inline engine::Ref<CursorLocking> instance_;
};

}  // namespace DunorGame::CameraSystem
