#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Opacity and interaction for a whole subtree. Groups multiply down the hierarchy until one that
// ignores its parents' groups.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined over the object and its ancestors (enabled groups only).
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
    static bool GroupsBlockRaycasts(const GameObject* go);
};

}  // namespace engine
