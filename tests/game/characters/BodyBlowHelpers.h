#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

// Shared by the tests of humans and of NPC bodies: posed bones, the collision a blow delivers, and
// the check that a ragdoll took over the model's pose.
namespace body_blow_test {

// A bone `name` under `parent`, in its scene, at `local`.
inline engine::GameObject* Bone(const char* name, engine::GameObject* parent, engine::Vector3 local) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->GetScene());
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition(local);
    return go;
}

// `other` striking at (0, 1, 0) with `relativeVelocity` along one contact's `normal`.
inline engine::Collision Blow(engine::GameObject* other, engine::Vector3 relativeVelocity,
                              engine::Vector3 normal) {
    engine::Collision c;
    c.gameObject = other;
    c.transform = other->GetTransform();
    c.relativeVelocity = relativeVelocity;
    engine::ContactPoint p;
    p.point = {0, 1, 0};
    p.normal = normal;
    c.contacts.push_back(p);
    return c;
}

inline void ExpectSamePose(const engine::Transform* a, const engine::Transform* b, const std::string& what) {
    EXPECT_NEAR((a->Position() - b->Position()).Magnitude(), 0, 1e-4) << what;
    EXPECT_NEAR(engine::Quaternion::Angle(a->Rotation(), b->Rotation()), 0, 0.05f) << what;
}

}  // namespace body_blow_test
