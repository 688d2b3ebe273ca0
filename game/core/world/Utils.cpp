/*
 * Carries a pose from one transform hierarchy to another by recursion, pairing children by name so
 * that trees of slightly different shape can still be matched.
 */
#include "game/core/world/Utils.h"

#include "engine/core/Transform.h"

namespace DunorGame::GlobalComponent {

void Utils::CopyTransforms(const engine::Transform* ethalon, engine::Transform* subject) {
    if (!ethalon || !subject) return;
    subject->SetLocalPosition(ethalon->LocalPosition());
    subject->SetLocalRotation(ethalon->LocalRotation());
    subject->SetLocalScale(ethalon->LocalScale());
    for (int i = 0; i < ethalon->ChildCount(); ++i) {
        const engine::Transform* from = ethalon->GetChild(i);
        engine::Transform* to = nullptr;
        // Trying the same index first lets siblings that share a name pair one to one in equally
        // ordered trees.
        if (i < subject->ChildCount() && subject->GetChild(i)->GetName() == from->GetName())
            to = subject->GetChild(i);
        for (int k = 0; !to && k < subject->ChildCount(); ++k)
            if (subject->GetChild(k)->GetName() == from->GetName()) to = subject->GetChild(k);
        if (to) CopyTransforms(from, to);
    }
}

}  // namespace DunorGame::GlobalComponent
