/*
 * Gives the animation tests a running runtime and helpers that build controllers, clips, avatars
 * and object trees in code. Clips are put into Assets under a made-up path and a controller's JSON
 * names them by that path, so a clip has to be made before the controller that plays it is parsed.
 * Teardown empties the asset cache, which lets tests reuse the same paths.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Asset.h"
#include "engine/core/Transform.h"
#include "tests/support/RuntimeFixture.h"

namespace anim_test {

using namespace engine;

// A runtime with the animation module; assets made by a test are dropped after it.
class AnimTest : public testing_support::RuntimeTest {
  protected:
    // The base fixture goes first, because Rt() belongs to it and the module is installed into
    // that runtime. Fixtures that override this call it before they make any object.
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterAnimTypes();
        AnimModule::Install(Rt());
    }
    void TearDown() override {
        // The runtime goes down first, since its animators still refer to clips and controllers.
        // Clearing the cache before that could leave them pointing at dropped assets.
        RuntimeTest::TearDown();
        Assets::ClearCache();
    }

    // Parses and registers a controller; the test fails on a parse error.
    AnimatorController* Controller(const std::string& json,
                                   const std::string& path = "test/controller.json") {
        std::string error;
        AnimatorController* c = AnimatorController::Parse(json, path, error);
        EXPECT_NE(c, nullptr) << error;
        // Null is not registered but is still returned, as EXPECT does not stop the test. A test
        // that needs a second controller passes its own path, because the default one is already
        // taken by the first.
        if (c) Assets::Put(path, typeid(AnimatorController), c);
        return c;
    }

    // A clip that turns `bone` about `axis` from 0 to `degrees` over its length.
    AnimationClip* TurnClip(const std::string& path, const std::string& bone, float degrees, float length = 1,
                            bool loop = false, Vector3 axis = Vector3::Right()) {
        auto* clip = new AnimationClip();
        clip->SetName(path);
        clip->length = length;
        clip->wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
        BoneTrack t;
        t.path = bone;
        // With linear keys the angle is easy to predict: 90 degrees over 1 s stands at 45 after
        // 0.5 s.
        t.interpolation = KeyInterpolation::Linear;
        t.rotation = {{0, Quaternion::Identity()}, {length, Quaternion::AngleAxis(degrees, axis)}};
        clip->tracks.push_back(t);
        clip->Finish();
        // From here on Assets holds the clip. The returned pointer is for looking and changing,
        // not for deleting.
        Assets::Put(path, typeid(AnimationClip), clip);
        return clip;
    }

    // A clip whose root moves forward at `speed` m/s and turns `yawPerSecond` degrees per second.
    AnimationClip* RootClip(const std::string& path, float speed, float yawPerSecond = 0, float length = 1,
                            bool loop = true) {
        auto* clip = new AnimationClip();
        clip->SetName(path);
        clip->length = length;
        clip->wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
        // The end key is speed times length, so the speed is the same for any length. At 2 m/s and
        // 0.5 s the key lies at z = 1, and three loops cover 3 m.
        clip->rootPositionKeys = {{0, Vector3::Zero()}, {length, Vector3{0, 0, speed * length}}};
        // Without a yaw the clip gets no rotation keys at all, not two equal ones.
        if (yawPerSecond != 0)
            clip->rootRotationKeys = {{0, Quaternion::Identity()},
                                      {length, Quaternion::AngleAxis(yawPerSecond * length, Vector3::Up())}};
        clip->Finish();
        Assets::Put(path, typeid(AnimationClip), clip);
        return clip;
    }

    // The controller may be null, for an animator that has nothing to play. Tests compare the
    // default name "Character" with log messages and in the root motion handler, so changing it
    // breaks them.
    Animator* MakeAnimator(AnimatorController* controller, const std::string& name = "Character") {
        GameObject* go = GameObject::Create(name);
        auto* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        return a;
    }

    // A small humanoid skeleton in code: arms out to the sides, elbows bent back, knees forward.
    static Avatar* TestSkeleton() {
        auto* a = new Avatar();
        a->SetName("TestSkeleton");
        const Quaternion id = Quaternion::Identity();
        auto role = [](HumanBodyBones b) { return static_cast<int>(b); };
        // AddBone returns the new bone's index, which the next call uses as its parent, so parents
        // stand before their children in the list. A parent of -1 marks the root, and metarig gets
        // no humanoid role.
        int root = a->AddBone("metarig", -1, Vector3::Zero(), id);
        int hips = a->AddBone("hips", root, {0, 1, 0}, id, role(HumanBodyBones::Hips));
        int spine = a->AddBone("spine", hips, {0, 0.1f, 0}, id, role(HumanBodyBones::Spine));
        int chest = a->AddBone("chest", spine, {0, 0.2f, 0}, id, role(HumanBodyBones::Chest));
        int neck = a->AddBone("neck", chest, {0, 0.25f, 0}, id, role(HumanBodyBones::Neck));
        a->AddBone("head", neck, {0, 0.1f, 0}, id, role(HumanBodyBones::Head));
        for (int side = 0; side < 2; ++side) {
            // Left is the negative x side; the factor mirrors the sideways offsets below.
            const float x = side == 0 ? -1.0f : 1.0f;
            const std::string s = side == 0 ? ".L" : ".R";
            auto r = [&](HumanBodyBones l, HumanBodyBones rr) { return role(side == 0 ? l : rr); };
            int upper = a->AddBone("upper_arm" + s, chest, {0.2f * x, 0.2f, 0}, id,
                                   r(HumanBodyBones::LeftUpperArm, HumanBodyBones::RightUpperArm));
            // The small z offsets, -0.03 here and +0.03 for the shin below, keep elbow and knee
            // off the straight line, so the rest pose itself shows which way the joint bends.
            int fore = a->AddBone("forearm" + s, upper, {0.3f * x, 0, -0.03f}, id,
                                  r(HumanBodyBones::LeftLowerArm, HumanBodyBones::RightLowerArm));
            a->AddBone("hand" + s, fore, {0.3f * x, 0, 0}, id,
                       r(HumanBodyBones::LeftHand, HumanBodyBones::RightHand));
            int thigh = a->AddBone("thigh" + s, hips, {0.1f * x, -0.05f, 0}, id,
                                   r(HumanBodyBones::LeftUpperLeg, HumanBodyBones::RightUpperLeg));
            int shin = a->AddBone("shin" + s, thigh, {0, -0.45f, 0.03f}, id,
                                  r(HumanBodyBones::LeftLowerLeg, HumanBodyBones::RightLowerLeg));
            int foot = a->AddBone("foot" + s, shin, {0, -0.45f, 0}, id,
                                  r(HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot));
            a->AddBone("toe" + s, foot, {0, -0.05f, 0.12f}, id,
                       r(HumanBodyBones::LeftToes, HumanBodyBones::RightToes));
        }
        // Registered so that a test can also fetch the avatar by this path through Assets::Load.
        Assets::Put("test/skeleton.json", typeid(Avatar), a);
        return a;
    }

    // The avatar's bones as child objects of `root`, in their rest pose.
    static std::vector<Transform*> BuildSkeleton(const Avatar& avatar, Transform* root) {
        std::vector<Transform*> made;
        for (const AvatarBone& b : avatar.Bones()) {
            // Works only because parents are listed before their children: made[] already holds
            // the parent when its child comes up. It also keeps the result in the avatar's bone
            // order, which callers index by.
            Transform* parent = b.parent < 0 ? root : made[static_cast<size_t>(b.parent)];
            Transform* t = AddBone(parent, b.name, b.localPosition);
            // AddBone sets the position only, so the rest rotation is added here.
            t->SetLocalRotation(b.localRotation);
            made.push_back(t);
        }
        return made;
    }

    // root/metarig/hips with a chain of named bones below the hips.
    static Transform* AddBone(Transform* parent, const std::string& name, Vector3 localPosition) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent, false);
        // Set after the parent, so that the offset is measured from it.
        go->GetTransform()->SetLocalPosition(localPosition);
        return go->GetTransform();
    }
};

}  // namespace anim_test
