#pragma once

#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace DunorGame::CameraSystem {

// Scene-object helpers of the camera code. A missing object is ignored.
class Debug {
  public:
    static void SetActive(engine::GameObject* obj, bool status);
    // The object's own flag; false for a missing object.
    static bool IsActive(const engine::GameObject* obj);
    // Every descendant first, then the object.
    static void SetActiveRecursively(engine::GameObject* obj, bool status);
    // Every mesh and skinned mesh renderer below the object.
    static void SetVisible(engine::GameObject* obj, bool status, bool includeInactive);
    // Every collider below the object.
    static void EnableCollider(engine::GameObject* obj, bool status);
    // Delayed to the end of the frame while the game runs; the game always runs, so assets are never
    // destroyed from here.
    static void Destroy(engine::Object* obj, bool allowDestroyingAssets = false);
    // Logs "Assert! " + message and stops in an attached debugger.
    static void Assert(bool condition, const std::string& message);
    static void Log(const std::string& text);
    static void Log(const engine::Object* obj);
    // The mean of the mesh renderers' bounds centres; else the first skinned renderer's; else the position.
    static engine::Vector3 GetCentroid(const engine::GameObject* obj);
    static void ClearLog() {}
};

// The same object helpers, plus the platform's cursor.
class Compatibility {
  public:
    static void SetActive(engine::GameObject* obj, bool status) { Debug::SetActive(obj, status); }
    static bool IsActive(const engine::GameObject* obj) { return Debug::IsActive(obj); }
    static void SetActiveRecursively(engine::GameObject* obj, bool status) {
        Debug::SetActiveRecursively(obj, status);
    }
    static void SetVisible(engine::GameObject* obj, bool status, bool includeInactive) {
        Debug::SetVisible(obj, status, includeInactive);
    }
    static void EnableCollider(engine::GameObject* obj, bool status) { Debug::EnableCollider(obj, status); }
    static void Destroy(engine::Object* obj, bool allowDestroyingAssets = false) {
        Debug::Destroy(obj, allowDestroyingAssets);
    }
    static void SetCursorVisible(bool visible);
    // Locked and hidden, or confined to the window when false.
    static void LockCursor(bool locked);
    static bool IsCursorLocked();
};

}  // namespace DunorGame::CameraSystem
