/*
 * Checks the animation asset formats from two sides. Small JSON strings must be refused by the
 * controller, clip and avatar parsers with a telling message, and the committed humanoid skeleton,
 * clips, demo controller and template must load and agree with each other. The content tests share
 * the HumanoidAssetTest fixture and take the skeleton as the reference for bone paths and rest
 * positions; two of them also build it as real transforms and pose or tick it. They read from the
 * asset folder, so a change to that content can fail them without any change to code.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const char* kSkeleton = "anim/skeletons/Humanoid.json";
// The trailing slash is needed: the tests append a clip name and ".json" straight to this string.
const char* kClips = "anim/clips/humanoid/";
const char* kDemo = "anim/controllers/HumanoidDemo.json";

// Reads the file from disk and not through Assets::Load, for content that is compared as plain
// JSON. If the file cannot be opened, parse gets no input and throws, which gtest reports as a
// failure of the calling test.
Json ReadJson(const std::string& assetPath) {
    std::ifstream in(Assets::FullPath(assetPath));
    return Json::parse(in);
}

// ---- Parse errors ----

struct BadAsset {
    const char* json;
    // A fragment that may stand anywhere in the message, so the wording around it is free to
    // change.
    const char* error;
};

class ControllerErrorTest : public AnimTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(ControllerErrorTest, StructuralErrorsFailTheControllerWithAReason) {
    std::string error;
    AnimatorController* c = AnimatorController::Parse(GetParam().json, "bad.json", error);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // rfind from position 0 can match only at index 0, which makes this a starts-with check: the
    // message has to open with the path handed to Parse.
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    // Null on the expected path, where delete does nothing. It frees a controller only when a case
    // parses after all.
    delete c;
}

// The transitions that are meant to fail only for their target carry "hasExitTime", so the parser
// has no second reason to refuse them. In the two-layer case "A" exists in the first layer, even
// twice, at the top and inside "S", yet a transition to it from the second layer must fail: a
// target is looked up within its own layer. Test names come from the position in the list, so a
// case inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Controllers, ControllerErrorTest,
    ::testing::Values(
        BadAsset{"{ not json", "malformed JSON"}, BadAsset{"[]", "expected an object"},
        BadAsset{R"({"layers": []})", "\"layers\" must be a non-empty array"},
        BadAsset{
            R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]}]})",
            "no state or state machine \"B\""},
        BadAsset{R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A",
                   "conditions": [{"parameter": "Speed", "mode": "Greater"}]}]}]}]})",
                 "unknown parameter \"Speed\""},
        BadAsset{R"({"parameters": [{"name": "On", "type": "Bool"}], "layers": [{"states": [{"name": "A",
                   "transitions": [{"to": "A", "conditions": [{"parameter": "On", "mode": "Greater"}]}]}]}]})",
                 "mode does not fit the type of parameter \"On\""},
        BadAsset{R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
                 "a transition without conditions needs an exit time"},
        BadAsset{R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
                 "state \"A\" is listed twice"},
        BadAsset{
            R"({"layers": [{"states": [{"name": "A"}], "stateMachines": [{"name": "S", "states": [{"name": "A"}]}]},
                   {"states": [{"name": "B", "transitions": [{"to": "A", "hasExitTime": true}]}]}]})",
            "no state or state machine \"A\""},
        BadAsset{
            R"({"layers": [{"states": [{"name": "A", "motion": {"type": "Simple1D", "children": [{}]}}]}]})",
            "a blend tree needs a \"parameter\""},
        BadAsset{
            R"({"parameters": [{"name": "P", "type": "Colour"}], "layers": [{"states": [{"name": "A"}]}]})",
            "\"Colour\" is not one of Float, Int, Bool, Trigger"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// "Run" stands in both machine A and machine B but not beside "Start", so the bare name picks no
// single state. The parser has to refuse it and not settle for the first match.
TEST_F(AnimTest, AmbiguousShortNamesNeedAPath) {
    std::string error;
    const char* json =
        R"({"layers": [{"states": [{"name": "Start", "transitions": [{"to": "Run", "hasExitTime": true}]}],
      "stateMachines": [{"name": "A", "states": [{"name": "Run"}]}, {"name": "B", "states": [{"name": "Run"}]}]}]})";
    EXPECT_EQ(AnimatorController::Parse(json, "bad.json", error), nullptr);
    EXPECT_NE(error.find("\"Run\" is ambiguous"), std::string::npos) << error;
}

// The messages must carry the index path of the faulty element, such as tracks[0].euler[0], so
// that a mistake in a long file can be found. One error string serves all the calls, and each
// check looks for a fragment of its own.
TEST_F(AnimTest, ClipAndSkeletonErrorsNameTheirPlace) {
    std::string error;
    EXPECT_EQ(AnimationClip::Parse(R"({"length": 0})", "c.json", error), nullptr);
    EXPECT_NE(error.find("\"length\" must be above 0"), std::string::npos) << error;
    // The key has three numbers where four are needed, the time first and then the three angles.
    EXPECT_EQ(
        AnimationClip::Parse(R"({"tracks": [{"path": "hips", "euler": [[0, 1, 2]]}]})", "c.json", error),
        nullptr);
    EXPECT_NE(error.find("tracks[0].euler[0]: expected [t, ex, ey, ez]"), std::string::npos) << error;
    EXPECT_EQ(AnimationClip::Parse(R"({"events": [{"time": 1}]})", "c.json", error), nullptr);
    EXPECT_NE(error.find("events[0]: an event needs a \"function\""), std::string::npos) << error;
    // An event takes its arguments either as the list "args" with at most two entries or as one
    // typed key on the event itself. The cases are three arguments, both forms at once, and a key
    // that names no argument type. The last one sits in the second argument, so the message must
    // say args[1].
    const std::pair<const char*, const char*> badArgs[] = {
        {R"({"events": [{"function": "F", "args": [{"int": 1}, {"int": 2}, {"int": 3}]}]})",
         "events[0].args: expected an array of at most 2 arguments"},
        {R"({"events": [{"function": "F", "int": 1, "args": [{"int": 2}]}]})",
         "events[0]: give the arguments either in \"args\" or as one key, not both"},
        {R"({"events": [{"function": "F", "args": [{"int": 1}, {"count": 2}]}]})",
         "events[0].args[1]: expected one of"},
    };
    for (const auto& [json, message] : badArgs) {
        EXPECT_EQ(AnimationClip::Parse(json, "c.json", error), nullptr) << json;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    EXPECT_EQ(Avatar::Parse(R"({"bones": [{"name": "root"}, {"name": "hips", "parent": "pelvis"}]})",
                            "s.json", error),
              nullptr);
    EXPECT_NE(error.find("bones[1]: unknown parent \"pelvis\""), std::string::npos) << error;
    EXPECT_EQ(Avatar::Parse(R"({"bones": [{"name": "root", "role": "Tail"}]})", "s.json", error), nullptr);
    EXPECT_NE(error.find("unknown role \"Tail\""), std::string::npos) << error;
}

// A missing clip is milder than a structural error: the controller still loads, the state has an
// empty motion, and one error goes to the log.
TEST_F(AnimTest, MissingClipIsLoggedAndTheStateStaysEmpty) {
    // Opened before Parse so that an error logged during parsing is counted.
    LogCapture log;
    std::string error;
    AnimatorController* c = AnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "A", "motion": "anim/clips/none/Nothing.json"}]}]})", "c.json",
        error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_TRUE(c->layers[0].states[0].motion.Empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // Parse returns a plain pointer and this controller is not put into Assets, so the test has to
    // free it.
    delete c;
}

// ---- The committed humanoid content ----

class HumanoidAssetTest : public AnimTest {
  protected:
    // The check only records a failure and still returns the null pointer, so a caller needs its
    // own ASSERT to stop before using it.
    Avatar* Skeleton() {
        Avatar* a = Assets::Load<Avatar>(kSkeleton);
        EXPECT_NE(a, nullptr);
        return a;
    }
    // Collects the file stems found directly in the clip folder, without going into subfolders.
    // Directory order is unspecified, so the list is sorted, and the coverage test depends on that
    // for its binary search.
    static std::vector<std::string> ClipNames() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Assets::FullPath(kClips)))
            if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(HumanoidAssetTest, SkeletonIsHumanWithTheBonesThePartsLookUp) {
    Avatar* a = Skeleton();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsHuman());
    EXPECT_EQ(a->Bones()[0].name, "metarig");
    EXPECT_EQ(a->Bones()[1].path, "metarig/hips");
    for (const char* name : {"hips", "head", "chest", "shoulder.L", "shoulder.R", "shin.L", "shin.R"})
        EXPECT_GE(a->BoneIndex(name), 0) << name;
    EXPECT_EQ(a->Bones()[static_cast<size_t>(a->HumanBone(HumanBodyBones::Hips))].name, "hips");
    EXPECT_EQ(a->Bones()[static_cast<size_t>(a->HumanBone(HumanBodyBones::LeftToes))].name, "toe.L");
}

// A track names its bone by full path, so each path is held against the set of skeleton paths. A
// misspelt one would match no bone.
TEST_F(HumanoidAssetTest, EveryClipLoadsAndAnimatesOnlySkeletonBones) {
    Avatar* a = Skeleton();
    ASSERT_NE(a, nullptr);
    std::set<std::string> paths;
    for (const AvatarBone& b : a->Bones()) paths.insert(b.path);
    // Opened after the skeleton has loaded, so the count at the end covers the clips alone.
    LogCapture log;
    const std::vector<std::string> names = ClipNames();
    // A lower bound and not an exact count, so clips can be added freely. It catches an empty or
    // half-filled folder, where the loop below would pass with little or nothing checked.
    EXPECT_GE(names.size(), 60u);
    for (const std::string& name : names) {
        AnimationClip* clip = Assets::Load<AnimationClip>(kClips + name + ".json");
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->GetName(), name);
        EXPECT_FALSE(clip->tracks.empty()) << name;
        for (const BoneTrack& t : clip->tracks) EXPECT_TRUE(paths.count(t.path)) << name << ": " << t.path;
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// The states the characters' controllers are built from, and the events their code waits for.
TEST_F(HumanoidAssetTest, ClipSetCoversTheNamedStatesAndTheirEvents) {
    const std::vector<std::string> names = ClipNames();
    for (const char* required : {"Idle",
                                 "Walk",
                                 "Run",
                                 "Sprint",
                                 "CrouchIdle",
                                 "CrouchWalk",
                                 "JumpUp",
                                 "Fall",
                                 "Land",
                                 "LandHeavy",
                                 "ClimbLow",
                                 "ClimbMedium",
                                 "WallClimb",
                                 "SwimIdle",
                                 "Swim",
                                 "FlyIdle",
                                 "Fly",
                                 "Glide",
                                 "RopeFly",
                                 "RopeDrag",
                                 "RopeFail",
                                 "PunchLeft1",
                                 "PunchRight4",
                                 "StabRight1",
                                 "DoubleArmHit1",
                                 "BattleAxeHit2",
                                 "LowKickLeft1",
                                 "HighKick360Right1",
                                 "GroundSmash",
                                 "SuperKick",
                                 "AimPistol",
                                 "ShootRifle",
                                 "ShootShotgun",
                                 "AimHeavy",
                                 "ReloadPistol",
                                 "GetInCarLeft",
                                 "GetOutCarRight",
                                 "JumpOutCar",
                                 "SitDrive",
                                 "GetInBike",
                                 "GetInMoto",
                                 "GetInHeli",
                                 "JumpOutHeli",
                                 "GetInTank",
                                 "DeadInCar",
                                 "GetUpFromBack",
                                 "GetUpFromChest",
                                 "Death",
                                 "HitFront"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), required)) << required;

    // The whole list of function names is compared in order, so an extra, missing or swapped event
    // fails. Walk, for example, needs exactly two Footsteps and nothing else.
    struct Expect {
        const char* clip;
        std::vector<std::string> events;
    } expects[] = {{"Walk", {"Footsteps", "Footsteps"}},
                   {"ClimbLow", {"ClimbStart", "ClimbEnd"}},
                   {"ClimbMedium", {"ClimbStart", "ClimbEnd"}},
                   {"GroundSmash", {"Smash"}},
                   {"GetInCarLeft", {"StartTweak"}},
                   {"GetOutCarLeft", {"ExitAnimStart", "ExitAnimEnd"}},
                   {"RopeFly", {"RopeFlyReshoot"}}};
    for (const Expect& e : expects) {
        AnimationClip* clip = Assets::Load<AnimationClip>(std::string(kClips) + e.clip + ".json");
        ASSERT_NE(clip, nullptr) << e.clip;
        std::vector<std::string> got;
        for (const AnimationEvent& ev : clip->events) got.push_back(ev.functionName);
        EXPECT_EQ(got, e.events) << e.clip;
    }
    // The demo controller test further down relies on this speed: with Speed at 1.5 it expects one
    // second of Walk to cover 1.5 units.
    EXPECT_NEAR(Assets::Load<AnimationClip>(std::string(kClips) + "Walk.json")->AverageVelocity().z, 1.5f,
                1e-3f);
    EXPECT_GT(Assets::Load<AnimationClip>(std::string(kClips) + "WallClimb.json")->AverageVelocity().y, 0.5f);
}

// Standing clips keep a foot on the ground and none through it, all along.
TEST_F(HumanoidAssetTest, GroundClipsKeepTheFeetOnTheGround) {
    Avatar* a = Skeleton();
    ASSERT_NE(a, nullptr);
    GameObject* root = GameObject::Create("Humanoid");
    // The transforms come back in the avatar's bone order, so one index picks the same bone in
    // both lists. The reset loop below and the lambda depend on it.
    std::vector<Transform*> bones = BuildSkeleton(*a, root->GetTransform());
    // Only for names known to be in the skeleton, since the index is used unchecked.
    auto bone = [&](const char* name) { return bones[static_cast<size_t>(a->BoneIndex(name))]; };
    for (const char* name :
         {"Idle",        "Walk",          "Run",          "Sprint",        "WalkBack",   "StrafeLeft",
          "StrafeRight", "CrouchIdle",    "CrouchWalk",   "FightIdle",     "AimPistol",  "AimRifle",
          "PunchLeft1",  "LowKickRight1", "IdleTurnLeft", "IdleTurnRight", "AimShotgun", "StabRight1",
          "HitFront",    "HitBack",       "HitLeft",      "HitRight"}) {
        AnimationClip* clip = Assets::Load<AnimationClip>(std::string(kClips) + name + ".json");
        ASSERT_NE(clip, nullptr) << name;
        // Sixteen even samples from the start: a clip of 1 s is read at 0, 0.0625 and so on up to
        // 0.9375. The end time itself is not sampled.
        for (int i = 0; i < 16; ++i) {
            const float t = clip->length * static_cast<float>(i) / 16;
            // Back to the rest pose before each sample. A clip need not have a track for each
            // bone, and without the reset a bone would keep what an earlier sample or clip had
            // left on it.
            for (size_t k = 0; k < bones.size(); ++k) {
                bones[k]->SetLocalPosition(a->Bones()[k].localPosition);
                bones[k]->SetLocalRotation(a->Bones()[k].localRotation);
            }
            for (const BoneTrack& track : clip->tracks) {
                Transform* b = root->GetTransform()->Find(track.path);
                ASSERT_NE(b, nullptr);
                // Filled with the rest values first, because SampleTrack writes through the
                // pointers and a track may lack position or rotation keys.
                Vector3 p = b->LocalPosition();
                Quaternion q = b->LocalRotation();
                clip->SampleTrack(track, t, &p, &q);
                b->SetLocalPosition(p);
                b->SetLocalRotation(q);
            }
            // Starts higher than the limits tested below, so the joints decide the result. Only
            // the lowest of the four joints counts: one foot may swing freely while the other
            // stands. The limits allow that joint to lie up to 0.08 below and 0.15 above the
            // ground at y = 0.
            float lowest = 10;
            for (const char* end : {"foot.L", "toe.L", "foot.R", "toe.R"})
                lowest = std::min(lowest, bone(end)->Position().y);
            EXPECT_GT(lowest, -0.08f) << name << " at " << t;
            EXPECT_LT(lowest, 0.15f) << name << " at " << t;
        }
    }
}

TEST_F(HumanoidAssetTest, DemoControllerWalksRunsAndJumps) {
    LogCapture log;
    AnimatorController* c = Assets::Load<AnimatorController>(kDemo);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    Animator* a = MakeAnimator(c);
    a->SetAvatar(Skeleton());
    // The bones must exist before the first tick, when the animator binds its tracks to them.
    // Bones added later stay still until Rebind is called.
    BuildSkeleton(*a->GetAvatar(), a->GetTransform());
    a->applyRootMotion = true;
    auto in = [&](const char* s) { return a->GetCurrentAnimatorStateInfo(0).IsName(s); };
    Ticks(5, 0.05);
    EXPECT_TRUE(in("Idle"));
    a->SetFloat("Speed", 1.5f);
    Ticks(10, 0.05);
    EXPECT_TRUE(in("Walk"));
    // Taken once Walk is the current state, so that the distance covers walking alone. Twenty
    // ticks of 0.05 s make one second, hence 1.5 units.
    const float z0 = a->GetTransform()->Position().z;
    Ticks(20, 0.05);
    EXPECT_NEAR(a->GetTransform()->Position().z - z0, 1.5f, 0.05f);
    a->SetFloat("Speed", 4);
    Ticks(10, 0.05);
    EXPECT_TRUE(in("Run"));
    a->SetTrigger("Jump");
    // The jump is looked at after 0.25 s, while it still runs. With Speed back at 0, the next 20
    // ticks, one second, have to bring the character from Jump to Idle without another trigger.
    Ticks(5, 0.05);
    EXPECT_TRUE(in("Jump"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Airborne"));
    a->SetFloat("Speed", 0);
    Ticks(20, 0.05);
    EXPECT_TRUE(in("Idle"));
    EXPECT_NE(a->GetBoneTransform(HumanBodyBones::Head), nullptr);
}

// The template is checked here against the skeleton; loading it as a scene object is the data
// layer's asset test.
TEST_F(HumanoidAssetTest, TemplateHierarchyMatchesTheSkeleton) {
    Avatar* a = Skeleton();
    ASSERT_NE(a, nullptr);
    Json t = ReadJson("templates/characters/Humanoid.json");
    std::map<std::string, std::string> found;  // path -> position dump
    // A std::function, because the lambda calls itself. The walk starts at the children of the
    // template's root with an empty prefix, so the root's own name stays out and the paths have
    // the form of AvatarBone::path, such as metarig/hips.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& node,
                                                                    const std::string& prefix) {
        const std::string path =
            prefix.empty() ? node["name"].get<std::string>() : prefix + "/" + node["name"].get<std::string>();
        // A node without a transform counts as sitting at its parent's origin. The text "[0,0,0]"
        // doubles as the marker tested below, so it must be spelled the same in both places.
        found[path] = node.contains("transform") ? node["transform"]["position"].dump() : "[0,0,0]";
        if (node.contains("children"))
            for (const Json& c : node["children"]) walk(c, path);
    };
    for (const Json& c : t["children"]) walk(c, "");
    // Equal counts, together with the check that each bone's path is found, also rule out extra
    // nodes in the template. A lookup alone would not notice them.
    ASSERT_EQ(found.size(), a->Bones().size());
    for (const AvatarBone& b : a->Bones()) {
        ASSERT_TRUE(found.count(b.path)) << b.path;
        const Vector3 p = b.localPosition;
        Json expected = Json::array({p.x, p.y, p.z});
        // Positions are compared as numbers, not as text. A float widened to double prints
        // differently: 0.1f comes out as 0.10000000149011612 and would not equal a written 0.1. A
        // "[0,0,0]" takes the other branch, where the bone must rest at zero.
        if (found[b.path] != "[0,0,0]") {
            Json got = Json::parse(found[b.path]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i].get<float>(), expected[i].get<float>(), 1e-4f) << b.path;
        } else {
            EXPECT_TRUE(p.Equals(Vector3::Zero())) << b.path;
        }
    }
    // Components are read by position, the animator first and the skinned renderer second, so
    // swapping them in the template fails the type checks.
    const Json& animator = t["components"][0];
    EXPECT_EQ(animator["$type"], "Engine.Animator");
    EXPECT_NE(Assets::Load<AnimatorController>(animator["controller"].get<std::string>()), nullptr);
    // A pointer comparison: the template's path has to lead to the very object that Skeleton()
    // returned, not to an equal copy.
    EXPECT_EQ(Assets::Load<Avatar>(animator["avatar"].get<std::string>()), a);
    const Json& renderer = t["components"][1];
    EXPECT_EQ(renderer["$type"], "Engine.SkinnedMeshRenderer");
    EXPECT_TRUE(found.count(renderer["rootBone"].get<std::string>()));
    // The skinning list is one shorter than the skeleton. The loop below checks that the listed
    // paths exist, not which bone was left out.
    EXPECT_EQ(renderer["bones"].size(), a->Bones().size() - 1);
    for (const Json& b : renderer["bones"]) EXPECT_TRUE(found.count(b.get<std::string>())) << b;
}

}  // namespace
