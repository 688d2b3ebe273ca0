/*
 * Helpers that switch objects, renderers and colliders on or off, log, assert and find an object's
 * centre, plus thin wrappers over the engine's cursor. They keep no state of their own, and the
 * object helpers check for null before touching anything.
 */
#include "game/camera/utils/Debug.h"

#include <csignal>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace DunorGame::CameraSystem {

namespace {
// A tracer attached to the process: Linux reports its id in /proc/self/status.
bool DebuggerAttached() {
    // If the file can't be opened, the loop ends at once and the answer is false.
    std::ifstream status("/proc/self/status");
    // The prefix is 10 characters long, so substr(10) leaves the number, and stoi skips the
    // whitespace before it. A line with 0 gives false; one with 4312 gives true.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    return false;
}
}  // namespace

void Debug::SetActive(engine::GameObject* obj, bool status) {
    if (obj) obj->SetActive(status);
}

bool Debug::IsActive(const engine::GameObject* obj) {
    return obj && obj->ActiveSelf();
}

void Debug::SetActiveRecursively(engine::GameObject* obj, bool status) {
    if (!obj) return;
    for (int i = 0; i < obj->ChildObjectCount(); ++i) SetActiveRecursively(obj->ChildObject(i), status);
    obj->SetActive(status);
}

void Debug::SetVisible(engine::GameObject* obj, bool status, bool includeInactive) {
    if (!obj) return;
    // Switches just the renderers, so the objects stay active and their other components are
    // unaffected.
    for (auto* r : obj->GetComponentsInChildren<engine::MeshRenderer>(includeInactive)) r->SetEnabled(status);
    for (auto* r : obj->GetComponentsInChildren<engine::SkinnedMeshRenderer>(includeInactive))
        r->SetEnabled(status);
}

void Debug::EnableCollider(engine::GameObject* obj, bool status) {
    if (!obj) return;
    // Passing true includes inactive objects, so their colliders already have the right state when
    // they are switched on later.
    for (auto* c : obj->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(status);
}

void Debug::Destroy(engine::Object* obj, bool) {
    if (obj) engine::Destroy(obj);
}

void Debug::Assert(bool condition, const std::string& message) {
    if (condition) return;
    engine::Log::Error("Assert! " + message);
    // Raised only under a debugger, because an unhandled SIGTRAP ends the process.
    if (DebuggerAttached()) std::raise(SIGTRAP);
}

void Debug::Log(const std::string& text) {
    engine::Log::Info(text);
}

void Debug::Log(const engine::Object* obj) {
    engine::Log::Info(obj ? obj->DebugName() : std::string("null"));
}

engine::Vector3 Debug::GetCentroid(const engine::GameObject* obj) {
    if (!obj) return engine::Vector3::Zero();
    // One mesh renderer is enough to leave the skinned ones out of the result.
    const auto renderers = obj->GetComponentsInChildren<engine::MeshRenderer>();
    if (!renderers.empty()) {
        engine::Vector3 sum;
        for (const auto* r : renderers) sum += r->GetBounds().center;
        // Each renderer counts the same whatever its size: centres at x = 0 and x = 4 give x = 2.
        return sum * (1.0f / static_cast<float>(renderers.size()));
    }
    if (const auto* skinned = obj->GetComponentInChildren<engine::SkinnedMeshRenderer>())
        return skinned->GetBounds().center;
    return obj->GetTransform()->Position();
}

void Compatibility::SetCursorVisible(bool visible) {
    engine::Cursor::SetVisible(visible);
}

void Compatibility::LockCursor(bool locked) {
    engine::Cursor::SetLockState(locked ? engine::CursorLockMode::Locked : engine::CursorLockMode::Confined);
}

bool Compatibility::IsCursorLocked() {
    // Asks the engine directly, so a change made earlier in the frame can show here before
    // CursorLocking::IsLocked has it.
    return engine::Cursor::LockState() == engine::CursorLockMode::Locked;
}

}  // namespace DunorGame::CameraSystem
