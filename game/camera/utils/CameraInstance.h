#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace DunorGame::CameraSystem {

// The camera root object and the managers that live under it, found or made on first request.
class CameraInstance {
  public:
    static inline const std::string RootName = "GameCamera";

    // The cached root while it lives; else the object named RootName; else a new empty one.
    static engine::GameObject* GetCameraRoot();

    // The first T in the root or below it; otherwise a new child object `name` of the root carrying a new T.
    template <class T>
    static T* CreateInstance(const std::string& name) {
        engine::GameObject* root = GetCameraRoot();
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
        engine::GameObject* child = engine::GameObject::Create(name, root->GetScene());
        child->GetTransform()->SetParent(root->GetTransform(), false);
        return child->AddComponent<T>();
    }

  private:
    static inline engine::Ref<engine::GameObject> cameraRoot;
};

}  // namespace DunorGame::CameraSystem
