/*
 * Combines the opacity and flags of the enabled groups on an object and its ancestors by climbing
 * the tree on each call; without groups the result is 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiCast.h"

namespace engine {

namespace {
template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
    for (const GameObject* g = go; g; g = g->ParentObject()) {
        bool stop = false;
        for (Component* component : g->Components()) {
            CanvasGroup* c = UiCast<CanvasGroup>(component);
            if (!c || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            fn(*c);
            // The climb ends only after this object's other groups have counted. Alphas of 0.5
            // here and on the parent give 0.25, or 0.5 if this group ignores its parents.
            stop = stop || c->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& c) { a *= c.alpha; });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& c) { ok = ok && c.interactable; });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& c) { ok = ok && c.blocksRaycasts; });
    return ok;
}

}  // namespace engine
