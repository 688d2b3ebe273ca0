/*
 * Finds or makes the camera root and keeps it in a Ref; once that reads null, the name search runs
 * again.
 */
#include "game/camera/utils/CameraInstance.h"

namespace DunorGame::CameraSystem {

engine::GameObject* CameraInstance::GetCameraRoot() {
    if (engine::GameObject* root = cameraRoot.Get()) return root;
    engine::GameObject* root = engine::GameObject::Find(RootName);
    if (!root) root = engine::GameObject::Create(RootName);
    cameraRoot = root;
    return root;
}

}  // namespace DunorGame::CameraSystem
