// The character controllers and clips as the character code meets them: every parameter it writes,
// the states it reads back, the speeds the locomotion carries the body at, and clips that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace charanim {
namespace {

namespace fs = std::filesystem;
using namespace engine;
using anim_test::AnimTest;
using Kind = AnimatorControllerParameterType;

// Loads the humanoid controllers, skeleton and clips and checks them in two ways. Some tests read
// the data directly: parameter tables, state hooks, root velocities and event times. Others build
// an animator through Character(), set parameters, advance time with Ticks() in steps of 0.04 s,
// and then ask In() for the state or Speed() for the distance covered. The expected values are
// written out by hand, so changing a parameter, state name, clip speed or event in an asset needs
// the matching change here.
const char* kPlayer = "anim/controllers/HumanoidPlayer.json";
const char* kNpc = "anim/controllers/HumanoidNPC.json";
const char* kGetUp = "anim/controllers/HumanoidGetUp.json";
const char* kSkeleton = "anim/skeletons/Humanoid.json";
// The trailing slash matters: clip names and the file names found by Files() are appended to this
// string directly.
const std::string kClips = "anim/clips/humanoid/";

// One expected controller parameter. A single float holds the default for every kind, and
// ExpectParameters() converts it to the kind's own type, so -2 is compared as the int -2 and 1 as
// the bool true.
struct Param {
    const char* name;
    Kind kind;
    float defaultValue;  // a bool's or trigger's as 0/1
};

// What the player's animation controller writes, by name and kind. The multipliers start at 1 and
// the attack kinds at their "none", so that a controller that never writes them still plays.
const std::vector<Param> kPlayerParams = {
    {"Forward", Kind::Float, 0},
    {"Turn", Kind::Float, 0},
    {"Crouch", Kind::Bool, 0},
    {"OnGround", Kind::Bool, 1},
    {"Jump", Kind::Float, 0},
    {"JumpLeg", Kind::Float, 0},
    {"Strafe", Kind::Bool, 0},
    {"StrafeDir", Kind::Float, 0},
    {"Sprint", Kind::Bool, 0},
    {"Reset", Kind::Trigger, 0},
    {"Die", Kind::Trigger, 0},
    {"ClimbLow", Kind::Trigger, 0},
    {"ClimbMedium", Kind::Trigger, 0},
    {"ClimbHigh", Kind::Trigger, 0},
    {"DoMelee", Kind::Bool, 0},
    {"Melee", Kind::Int, -2},
    {"MeleeWeaponType", Kind::Int, 0},
    {"MeleeWeaponAttackSpeed", Kind::Float, 1},
    {"RangedWeaponType", Kind::Int, -1},
    {"RangedWeaponShoot", Kind::Bool, 0},
    {"RangedWeaponRecharge", Kind::Bool, 0},
    {"GetIn", Kind::Trigger, 0},
    {"GetOut", Kind::Trigger, 0},
    {"JumpOut", Kind::Bool, 0},
    {"ForceGet", Kind::Bool, 0},
    {"VehicleType", Kind::Int, -1},
    {"CharacterLeftFromVehicle", Kind::Bool, 0},
    {"StartInCar", Kind::Trigger, 0},
    {"DeadInCar", Kind::Bool, 0},
    {"IsMoving", Kind::Bool, 0},
    {"NearWall", Kind::Bool, 0},
    {"IsOnWater", Kind::Bool, 0},
    {"ShootRopeFly", Kind::Trigger, 0},
    {"ShootRopeDrag", Kind::Trigger, 0},
    {"RopeFail", Kind::Trigger, 0},
    {"Flying", Kind::Bool, 0},
    {"UseSuperheroLandings", Kind::Bool, 0},
    {"Gliding", Kind::Bool, 0},
    {"IsFlying", Kind::Bool, 0},
    {"GroundedSpeedMultiplier", Kind::Float, 1},
    {"DoSmash", Kind::Bool, 0},
    {"ShootSpeed", Kind::Float, 1},
};

// Apart from "Walk", each entry here also stands in the player's table with the same kind and
// default. A change to a shared parameter therefore usually concerns both tables.
const std::vector<Param> kNpcParams = {
    {"Forward", Kind::Float, 0},          {"Turn", Kind::Float, 0},
    {"OnGround", Kind::Bool, 1},          {"Strafe", Kind::Bool, 0},
    {"StrafeDir", Kind::Float, 0},        {"IsMoving", Kind::Bool, 0},
    {"DoMelee", Kind::Bool, 0},           {"Melee", Kind::Int, -2},
    {"MeleeWeaponType", Kind::Int, 0},    {"RangedWeaponType", Kind::Int, -1},
    {"RangedWeaponShoot", Kind::Bool, 0}, {"RangedWeaponRecharge", Kind::Bool, 0},
    {"ForceGet", Kind::Bool, 0},          {"DeadInCar", Kind::Bool, 0},
    {"VehicleType", Kind::Int, -1},       {"StartInCar", Kind::Trigger, 0},
    {"DoSmash", Kind::Bool, 0},           {"Walk", Kind::Bool, 0},
    {"ShootSpeed", Kind::Float, 1},
};

// The two flags pick the side to rise from. Both start false, so the controller stays out of
// either get-up until one is set.
const std::vector<Param> kGetUpParams = {{"GetUpFromBack", Kind::Bool, 0}, {"GetUpFromChest", Kind::Bool, 0}};

// Lists the .json files directly inside the folder as asset paths, not full disk paths, so that
// each result can go straight to Assets::Load. The folder must end in a slash. The directory order
// is unspecified, hence the sort, which keeps the pairs and failure messages in the same order on
// each run. A folder that does not exist throws from the iterator.
std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(Assets::FullPath(folder)))
        if (e.path().extension() == ".json") out.push_back(folder + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Shared fixture: loads controllers while watching the log, builds a humanoid animator, and
// measures the state and speed it reaches.
class CharacterAnimTest : public AnimTest {
  protected:
    // The game's own types, so that the state hooks the controllers name are found as in the game.
    void SetUp() override {
        AnimTest::SetUp();
        app::RegisterAllTypes();
    }
    // Loads a controller and fails the test if the load logs a warning or an error, so that a
    // controller that loads with complaints does not pass unnoticed. The result may still be null,
    // which is why callers check it before use.
    AnimatorController* Load(const char* path) {
        LogCapture log;
        AnimatorController* c = Assets::Load<AnimatorController>(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0) << path;
        return c;
    }
    // An animator on the humanoid skeleton, root motion on, events off (their receivers are the
    // character components, which these tests leave out).
    Animator* Character(const char* controller) {
        AnimatorController* c = Load(controller);
        // The null is passed on so that the calling test can stop with its own ASSERT_NE instead
        // of crashing here.
        if (!c) return nullptr;
        Animator* a = MakeAnimator(c);
        Avatar* skeleton = Assets::Load<Avatar>(kSkeleton);
        EXPECT_NE(skeleton, nullptr);
        a->SetAvatar(skeleton);
        // The bones are created as transforms below the animator, from the same skeleton the
        // avatar was just set to, so that the names and paths on both sides agree.
        BuildSkeleton(*skeleton, a->GetTransform());
        // Speed() reads the distance from the transform's position, so without root motion the
        // locomotion tests would measure no movement at all.
        a->applyRootMotion = true;
        a->fireEvents = false;
        return a;
    }
    // Tests pass the state with or without its layer prefix, as in "Grounded" and "Base
    // Layer.Grounded". Layer 0 is the whole body and layer 1 the upper body.
    static bool In(Animator* a, const std::string& state, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
    // Ground speed over `seconds`, after the transitions have settled.
    float Speed(Animator* a, float seconds = 2) {
        // One second (25 steps of 0.04 s) runs before the start position is taken, so that the
        // blend from the previous gait does not lower or raise the average.
        Ticks(25, 0.04);
        const Vector3 from = a->GetTransform()->Position();
        // Adding a half rounds to the nearest step instead of cutting off: 2 s gives 50 steps and
        // 1 s gives 25, even if the float division lands just below the whole number.
        const int n = static_cast<int>(seconds / 0.04f + 0.5f);
        Ticks(n, 0.04);
        Vector3 d = a->GetTransform()->Position() - from;
        // Height is dropped, so that only movement along the ground counts as speed.
        d.y = 0;
        return d.Magnitude() / seconds;
    }
};

// Checks the table against the controller in both directions: each wanted name must exist with its
// kind and default, and the equal counts at the end then rule out extra parameters. That last step
// relies on the table naming no parameter twice.
void ExpectParameters(const AnimatorController& c, const std::vector<Param>& table) {
    for (const Param& want : table) {
        const int i = c.ParameterIndex(AnimatorHash(want.name));
        // A missing name ends the comparison here, since the index is used on the next line.
        // ASSERT leaves this helper only; the calling test goes on with its next controller.
        ASSERT_GE(i, 0) << want.name;
        const AnimatorParameter& got = c.parameters[static_cast<size_t>(i)];
        EXPECT_EQ(got.type, want.kind) << want.name;
        // The default sits in a different field for each kind. A trigger has no branch, so its
        // default is not compared and the 0 in the tables is a filler.
        if (want.kind == Kind::Float) {
            EXPECT_FLOAT_EQ(got.defaultFloat, want.defaultValue) << want.name;
        } else if (want.kind == Kind::Int) {
            EXPECT_EQ(got.defaultInt, static_cast<int>(want.defaultValue)) << want.name;
        } else if (want.kind == Kind::Bool) {
            EXPECT_EQ(got.defaultBool, want.defaultValue != 0) << want.name;
        }
    }
    EXPECT_EQ(c.parameters.size(), table.size()) << "a parameter nobody writes";
}

TEST_F(CharacterAnimTest, ControllersCarryEveryParameterTheirCodeWritesWithItsKind) {
    struct Case {
        const char* path;
        const std::vector<Param>* table;
    };
    // The trace adds the controller's path to each failure, because ExpectParameters() itself
    // reports parameter names without saying which controller they belong to.
    for (const Case& k :
         {Case{kPlayer, &kPlayerParams}, Case{kNpc, &kNpcParams}, Case{kGetUp, &kGetUpParams}}) {
        SCOPED_TRACE(k.path);
        AnimatorController* c = Load(k.path);
        ASSERT_NE(c, nullptr);
        ExpectParameters(*c, *k.table);
    }
}

// The states the character code asks for by name, on the layers it asks.
TEST_F(CharacterAnimTest, PlayerControllerHasTheStatesTheCodeReadsBack) {
    AnimatorController* c = Load(kPlayer);
    ASSERT_NE(c, nullptr);
    // The checks below index layers 0 and 1 directly, so a wrong layer count has to stop the test
    // first.
    ASSERT_EQ(c->layers.size(), 2u);
    EXPECT_EQ(c->layers[0].name, "Base Layer");
    for (const char* s : {"Base Layer.Grounded", "Base Layer.RopeDrag", "Base Layer.Fail"})
        EXPECT_GE(c->FindState(0, AnimatorHash(s)), 0) << s;
    // The default state is stored as an index into the layer's own state list, so reordering the
    // states without updating the index would make the character start elsewhere.
    EXPECT_EQ(c->layers[0].states[static_cast<size_t>(c->layers[0].defaultState)].name, "Grounded");
    // The upper-body layer is limited to the spine, so that aiming and reloading can play over the
    // legs' locomotion. Its weight must be practically 1, or the arms would show a mixture of both
    // layers.
    EXPECT_EQ(c->layers[1].mask, std::vector<std::string>{"spine"});
    EXPECT_GT(c->layers[1].defaultWeight, 0.99f);
}

// The blows start the weapon's swing from the state they enter; the shooting states fire the pending
// shot. No other state of the player carries a hook, so nothing else attacks.
TEST_F(CharacterAnimTest, PlayerBlowAndShotStatesCarryTheHooksThatAttack) {
    AnimatorController* c = Load(kPlayer);
    ASSERT_NE(c, nullptr);
    int blows = 0, shots = 0;
    for (const AnimatorLayer& layer : c->layers)
        for (const AnimatorState& s : layer.states) {
            // Collects the full type names of the state's hooks in order. A hook whose type was
            // not resolved becomes "?", so it shows up in the comparison as a mismatch instead of
            // a null dereference.
            std::vector<std::string> hooks;
            for (const StateHookDef& h : s.hooks) hooks.push_back(h.type ? h.type->FullName() : "?");
            // rfind with position 0 tests for a prefix. "Base Layer.Melee.PunchRight1" counts as a
            // blow, while FightIdle lies in the same group but is a pause between blows and must
            // carry no hook.
            const bool blow = s.fullPath.rfind("Base Layer.Melee.", 0) == 0 && s.name != "FightIdle";
            const bool shot = s.name.rfind("Shoot", 0) == 0;
            if (blow) {
                ++blows;
                // Comparing whole lists demands exactly one hook: a second copy of the same hook
                // fails just as a missing one does.
                EXPECT_EQ(hooks, std::vector<std::string>{"DunorGame.Character.MeleeHitAssistant"})
                    << s.fullPath;
            } else if (shot) {
                ++shots;
                EXPECT_EQ(hooks, std::vector<std::string>{"DunorGame.Character.ShootingAssistant"})
                    << s.fullPath;
            } else {
                EXPECT_TRUE(hooks.empty()) << s.fullPath;
            }
        }
    // The count guards the loop itself: if the melee group were renamed, no state would match the
    // prefix and the hook checks for blows would never run.
    EXPECT_EQ(blows, 21) << "every blow but the ground smash, which has its own state";
    EXPECT_GT(shots, 0);
}

// The same for the combat NPCs, whose hooks fire the brain's weapons; the smash state plays the clip
// whose event blasts.
TEST_F(CharacterAnimTest, NpcBlowAndShotStatesCarryTheHooksThatFireTheBrainsWeapons) {
    AnimatorController* c = Load(kNpc);
    ASSERT_NE(c, nullptr);
    int blows = 0, shots = 0;
    for (const AnimatorLayer& layer : c->layers)
        for (const AnimatorState& s : layer.states) {
            std::vector<std::string> hooks;
            for (const StateHookDef& h : s.hooks) hooks.push_back(h.type ? h.type->FullName() : "?");
            // Blows and shots are recognised by the same naming rule as in the player's
            // controller, so a new state has to follow it to be held to the right hook.
            const bool blow = s.fullPath.rfind("Base Layer.Melee.", 0) == 0 && s.name != "FightIdle";
            const bool shot = s.name.rfind("Shoot", 0) == 0;
            if (blow) {
                ++blows;
                EXPECT_EQ(hooks, std::vector<std::string>{"DunorGame.Enemy.NPCMeleeHitAssistant"}) << s.fullPath;
            } else if (shot) {
                ++shots;
                EXPECT_EQ(hooks, std::vector<std::string>{"DunorGame.Enemy.NPCShootingAssistant"}) << s.fullPath;
                // The index is negative when no parameter drives the state's speed. It must be
                // checked before it is used to look up the name.
                ASSERT_GE(s.speedParameter, 0) << s.fullPath;
                EXPECT_EQ(c->parameters[static_cast<size_t>(s.speedParameter)].name, "ShootSpeed") << s.fullPath;
            } else {
                EXPECT_TRUE(hooks.empty()) << s.fullPath;
            }
            // Stands outside the branches above, so the smash state is checked twice: it must
            // carry no hook, and its clip must have exactly one event, "Smash", which does the
            // work instead.
            if (s.name == "GroundSmash") {
                const AnimationClip* clip = s.motion.clip.Get();
                ASSERT_NE(clip, nullptr);
                ASSERT_EQ(clip->events.size(), 1u);
                EXPECT_EQ(clip->events.front().functionName, "Smash");
            }
        }
    EXPECT_EQ(blows, 21);
    EXPECT_EQ(shots, 5) << "one shooting state per weapon group";
}

// Forward values the player's stick gives: walk (the walk button halves the move), run, sprint.
TEST_F(CharacterAnimTest, PlayerLocomotionCarriesTheBodyAtOrderedGroundSpeeds) {
    struct Gait {
        float forward, speed;  // speed < 0: only ordered between its neighbours
    };
    // The fixed points match the clips' own speeds: 0.4 is the walk at 1.5, 0.8 the run at 4 and 1
    // the sprint at 6.5. The values between them are blends, for which no exact speed is demanded.
    const Gait gaits[] = {{0, 0}, {0.2f, -1}, {0.4f, 1.5f}, {0.6f, -1}, {0.8f, 4}, {0.9f, -1}, {1, 6.5f}};
    Animator* a = Character(kPlayer);
    ASSERT_NE(a, nullptr);
    // Starts below zero so that the first gait, standing still at speed 0, passes the ordering
    // check.
    float last = -1;
    for (const Gait& g : gaits) {
        // The same animator goes through the gaits in rising order without a restart, so each
        // speed is reached by blending from the one before it.
        a->SetFloat("Forward", g.forward);
        const float v = Speed(a);
        EXPECT_TRUE(In(a, "Grounded")) << g.forward;
        if (g.speed >= 0) {
            // The tolerance grows with the speed: 0.08 when standing, 0.11 at 1.5 and 0.21 at 6.5.
            EXPECT_NEAR(v, g.speed, 0.08f + 0.02f * g.speed) << "Forward " << g.forward;
        }
        EXPECT_GT(v, last) << "Forward " << g.forward;
        // The margin makes each gait at least 0.05 faster than the last. A blend with a flat
        // stretch, where pushing the stick further changes nothing, fails here.
        last = v + 0.05f;
    }
}

// Speeds of the clips that carry the body, in the clip's own frame (x right, y up, z forward).
TEST_F(CharacterAnimTest, MovingClipsHaveTheirDocumentedRootVelocity) {
    struct Case {
        const char* clip;
        Vector3 velocity;
    };
    // These velocities have to agree with the gait speeds above. Clips that turn or vault on the
    // spot are listed with zero, so their average root movement must cancel out.
    const Case cases[] = {
        {"Idle", {0, 0, 0}},
        {"Walk", {0, 0, 1.5f}},
        {"Run", {0, 0, 4}},
        {"Sprint", {0, 0, 6.5f}},
        {"WalkBack", {0, 0, -1.2f}},
        {"StrafeLeft", {-1.4f, 0, 0}},
        {"StrafeRight", {1.4f, 0, 0}},
        {"CrouchIdle", {0, 0, 0}},
        {"CrouchWalk", {0, 0, 0.9f}},
        {"Swim", {0, 0, 1.5f}},
        {"SwimIdle", {0, 0, 0}},
        {"WallHang", {0, 0, 0}},
        {"WallClimb", {0, 1, 0}},
        {"WallClimbDown", {0, -0.8f, 0}},
        {"WallClimbLeft", {-0.7f, 0, 0}},
        {"WallClimbRight", {0.7f, 0, 0}},
        {"IdleTurnLeft", {0, 0, 0}},
        {"ClimbHigh", {0, 0, 0}},
    };
    for (const Case& k : cases) {
        AnimationClip* clip = Assets::Load<AnimationClip>(kClips + k.clip + ".json");
        ASSERT_NE(clip, nullptr) << k.clip;
        // An average over the clip, so a speed that rises and falls within one pass still matches
        // as long as the whole pass covers the right distance.
        const Vector3 v = clip->AverageVelocity();
        EXPECT_NEAR(v.x, k.velocity.x, 1e-3f) << k.clip;
        EXPECT_NEAR(v.y, k.velocity.y, 1e-3f) << k.clip;
        EXPECT_NEAR(v.z, k.velocity.z, 1e-3f) << k.clip;
    }
}

// Each case drives the parameters as the character code does and names the state it must reach.
struct Flow {
    const char* name;
    std::function<void(Animator&)> drive;
    float seconds;
    const char* state;
    // Most flows end in a whole-body state and leave this at 0; the weapon flows give 1 to look at
    // the upper body.
    int layer = 0;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const Flow& f, std::ostream* os) {
    *os << f.name;
}

// Joins the animator helpers with gtest's parameter interface, so that each flow runs as a test of
// its own with a fresh fixture.
class PlayerFlowTest : public CharacterAnimTest, public ::testing::WithParamInterface<Flow> {};

TEST_P(PlayerFlowTest, ParametersLeadToTheirState) {
    Animator* a = Character(kPlayer);
    ASSERT_NE(a, nullptr);
    Ticks(5, 0.04);
    // Each flow has to start from a settled Grounded state. Otherwise a flow that expects Grounded
    // at its end could pass without having left it for the intended reason.
    ASSERT_TRUE(In(a, "Base Layer.Grounded"));
    GetParam().drive(*a);
    // Turns the flow's time into steps, rounding to the nearest: 0.4 s is 10 steps and 1.8 s is
    // 45. The parameters were set together before the first of them, so the controller sees them
    // in the same update.
    Ticks(static_cast<int>(GetParam().seconds / 0.04f + 0.5f), 0.04);
    EXPECT_TRUE(In(a, GetParam().state, GetParam().layer)) << GetParam().name;
}

// "Jump" carries the vertical speed: positive while rising, negative while falling. 10 leads to
// the jump and -6 to the fall, while -0.5 must stay on the ground so that small steps do not
// trigger a fall.
void Airborne(Animator& a, float vy) {
    a.SetBool("OnGround", false);
    a.SetFloat("Jump", vy);
}

// Some flows use the same trigger with two durations: the short one catches the state while it
// plays, the long one proves that it ends by itself. ClimbMedium is still vaulting at 0.2 s and
// back in Grounded at 1.8 s.
INSTANTIATE_TEST_SUITE_P(
    States, PlayerFlowTest,
    ::testing::Values(
        Flow{"jump", [](Animator& a) { Airborne(a, 10); }, 0.2f, "Base Layer.Airborne.Jump"},
        Flow{"walk off a kerb", [](Animator& a) { Airborne(a, -0.5f); }, 0.4f, "Base Layer.Grounded"},
        Flow{"fall", [](Animator& a) { Airborne(a, -6); }, 0.4f, "Base Layer.Airborne.Fall"},
        Flow{"glide",
             [](Animator& a) {
                 Airborne(a, -12);
                 a.SetBool("Gliding", true);
             },
             0.8f, "Base Layer.Airborne.Glide"},
        Flow{"crouch", [](Animator& a) { a.SetBool("Crouch", true); }, 0.4f, "Base Layer.Crouched"},
        Flow{"aim", [](Animator& a) { a.SetBool("Strafe", true); }, 0.4f, "Base Layer.Strafing"},
        Flow{"swim", [](Animator& a) { a.SetBool("IsOnWater", true); }, 0.4f, "Base Layer.Swim"},
        Flow{"super flight", [](Animator& a) { a.SetBool("IsFlying", true); }, 0.4f, "Base Layer.SuperFly"},
        Flow{"climb a wall",
             [](Animator& a) {
                 // The wall alone is not what is tested: the character is off the ground and
                 // moving down when the wall comes near.
                 Airborne(a, -4);
                 a.SetBool("NearWall", true);
             },
             0.8f, "Base Layer.WallClimb"},
        Flow{"vault low", [](Animator& a) { a.SetTrigger("ClimbLow"); }, 0.2f, "Base Layer.ClimbLow"},
        Flow{"vault medium", [](Animator& a) { a.SetTrigger("ClimbMedium"); }, 0.2f,
             "Base Layer.ClimbMedium"},
        Flow{"vault high", [](Animator& a) { a.SetTrigger("ClimbHigh"); }, 0.2f, "Base Layer.ClimbHigh"},
        Flow{"vault ends on the feet", [](Animator& a) { a.SetTrigger("ClimbMedium"); }, 1.8f,
             "Base Layer.Grounded"},
        Flow{"rope fly",
             [](Animator& a) {
                 a.SetTrigger("ShootRopeFly");
                 a.SetBool("Flying", true);
             },
             1.0f, "Base Layer.RopeFly"},
        Flow{"rope drag", [](Animator& a) { a.SetTrigger("ShootRopeDrag"); }, 0.3f, "Base Layer.RopeDrag"},
        Flow{"rope drag ends", [](Animator& a) { a.SetTrigger("ShootRopeDrag"); }, 1.3f,
             "Base Layer.Grounded"},
        Flow{"rope miss", [](Animator& a) { a.SetTrigger("RopeFail"); }, 0.3f, "Base Layer.Fail"},
        Flow{"punch",
             [](Animator& a) {
                 // The flag asks for a blow and the number chooses which one. The number has to be
                 // set in the same update, because its default of -2 names no blow.
                 a.SetBool("DoMelee", true);
                 a.SetInteger("Melee", 3);
             },
             0.2f, "Base Layer.Melee.PunchRight1"},
        Flow{"kick",
             [](Animator& a) {
                 a.SetBool("DoMelee", true);
                 a.SetInteger("Melee", 105);
             },
             0.2f, "Base Layer.Melee.HighKick360Right1"},
        Flow{"smash", [](Animator& a) { a.SetBool("DoSmash", true); }, 0.2f, "Base Layer.GroundSmash"},
        Flow{"smash as a blow",
             [](Animator& a) {
                 // The smash can be reached by two routes. Blow number 125 has to end in the same
                 // state as the separate DoSmash flag in the flow before.
                 a.SetBool("DoMelee", true);
                 a.SetInteger("Melee", 125);
             },
             0.2f, "Base Layer.GroundSmash"},
        Flow{"die", [](Animator& a) { a.SetTrigger("Die"); }, 0.3f, "Base Layer.Death"},
        Flow{"get into a car on the left",
             [](Animator& a) {
                 a.SetInteger("VehicleType", 0);
                 a.SetBool("CharacterLeftFromVehicle", true);
                 a.SetTrigger("GetIn");
             },
             0.3f, "Base Layer.Vehicle.GetInCarLeft"},
        Flow{"seated after getting in",
             [](Animator& a) {
                 // The left-side flag keeps its default of false, so this flow also covers
                 // entering from the other side. Two seconds leave room for the entry clip to end
                 // in the seat.
                 a.SetInteger("VehicleType", 0);
                 a.SetTrigger("GetIn");
             },
             2.0f, "Base Layer.Vehicle.SitDrive"},
        Flow{"onto a motorbike at once",
             [](Animator& a) {
                 // ForceGet skips the entry clip: the seat is reached within 0.1 s, where the car
                 // flow above is given 2 s.
                 a.SetInteger("VehicleType", 2);
                 a.SetBool("ForceGet", true);
                 a.SetTrigger("GetIn");
             },
             0.1f, "Base Layer.Vehicle.SitMoto"},
        Flow{"start dead in a car",
             [](Animator& a) {
                 // The dead pose must be chosen at once from the flag, without passing through the
                 // living driver's seat for longer than the 0.1 s allowed.
                 a.SetInteger("VehicleType", 0);
                 a.SetBool("DeadInCar", true);
                 a.SetTrigger("StartInCar");
             },
             0.1f, "Base Layer.Vehicle.DeadInCar"},
        Flow{"aim a rifle",
             [](Animator& a) {
                 a.SetBool("Strafe", true);
                 a.SetInteger("RangedWeaponType", 4);
             },
             0.4f, "UpperBody.AimRifle", 1},
        Flow{"fire a revolver",
             [](Animator& a) {
                 // Weapon types are grouped by how they are held: type 1 here and type 0 in the
                 // NPC test both lead to ShootPistol.
                 a.SetBool("Strafe", true);
                 a.SetInteger("RangedWeaponType", 1);
                 a.SetBool("RangedWeaponShoot", true);
             },
             0.4f, "UpperBody.ShootPistol", 1},
        Flow{"reload a shotgun",
             [](Animator& a) {
                 // Strafe is left false on purpose: reloading has to work on the upper body even
                 // when the character is not aiming.
                 a.SetInteger("RangedWeaponType", 2);
                 a.SetBool("RangedWeaponRecharge", true);
             },
             0.4f, "UpperBody.ReloadShotgun", 1},
        Flow{"aim a minigun",
             [](Animator& a) {
                 a.SetBool("Strafe", true);
                 a.SetInteger("RangedWeaponType", 8);
             },
             0.4f, "UpperBody.AimMinigun", 1}),
    [](const auto& info) {
        // gtest does not accept spaces in parameter names, so "walk off a kerb" becomes
        // walk_off_a_kerb. The results must stay unique, which means two flows may not share a
        // name.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// Jump off the leading foot, fall and land, then back on the feet; the superhero landing only for a
// fast fall.
TEST_F(CharacterAnimTest, PlayerJumpFallsAndLandsByTheSpeedOfTheFall) {
    struct Case {
        bool superhero;
        float impact;
        const char* landing;
        float leg;
        const char* takeOff;
    };
    // The first case falls fastest, at -20, yet lands normally because the flag is off. With the
    // flag on, -3 still lands normally and -12 lands heavily, so both the flag and the speed are
    // needed.
    for (const Case& k : {Case{false, -20, "Airborne.Land", 0.8f, "JumpUp"},
                          Case{true, -3, "Airborne.Land", -0.8f, "JumpUpRightLeg"},
                          Case{true, -12, "Airborne.LandHeavy", 1, "JumpUp"}}) {
        // A new character for each case, so that no parameter or state is carried over from the
        // previous landing.
        Animator* a = Character(kPlayer);
        ASSERT_NE(a, nullptr);
        a->SetBool("UseSuperheroLandings", k.superhero);
        // The leg is set before take-off because the jump picks its clip by it: 0.8 and 1 give
        // JumpUp, -0.8 gives JumpUpRightLeg.
        a->SetFloat("JumpLeg", k.leg);
        Ticks(3, 0.04);
        Airborne(*a, 12);
        Ticks(8, 0.04);
        EXPECT_TRUE(In(a, "Airborne.Jump"));
        const std::vector<AnimatorClipInfo> clips = a->GetCurrentAnimatorClipInfo(0);
        ASSERT_FALSE(clips.empty());
        // The take-off may blend several clips at once, so the one with the largest weight is
        // taken as the one the player sees.
        const auto heaviest = std::max_element(
            clips.begin(), clips.end(), [](const auto& x, const auto& y) { return x.weight < y.weight; });
        EXPECT_EQ(heaviest->clip->GetName(), k.takeOff) << k.leg;
        // The speed turns negative while the character is still off the ground, which moves it
        // from the jump to the fall. The value is left in place, so the landing is chosen by it.
        a->SetFloat("Jump", k.impact);
        Ticks(15, 0.04);
        EXPECT_TRUE(In(a, "Airborne.Fall"));
        a->SetBool("OnGround", true);
        // 0.16 s is long enough to enter the landing and short enough to catch it before it ends.
        // The 2 s that follow must bring the character back to its feet.
        Ticks(4, 0.04);
        EXPECT_TRUE(In(a, k.landing)) << k.impact;
        Ticks(50, 0.04);
        EXPECT_TRUE(In(a, "Grounded")) << k.impact;
    }
}

TEST_F(CharacterAnimTest, QuietNpcWalksOnItsWalkFlagAndFightsOnTheBrainsParameters) {
    Animator* a = Character(kNpc);
    ASSERT_NE(a, nullptr);
    // With its default parameters the NPC must not drift. The first measurement lasts 1 s, after
    // the usual second of settling.
    EXPECT_NEAR(Speed(a, 1), 0, 1e-3f);
    a->SetBool("Walk", true);
    EXPECT_NEAR(Speed(a), 1.5f, 0.1f);
    EXPECT_TRUE(In(a, "Walking"));
    // The brain takes over: its own speeds by "Forward", its blows by "Melee".
    a->SetBool("Walk", false);
    a->SetBool("IsMoving", true);
    // The same value means different gaits for the two controllers: 1 is the run at 4 for an NPC,
    // but the sprint at 6.5 for the player.
    a->SetFloat("Forward", 1);
    EXPECT_NEAR(Speed(a), 4, 0.15f);
    EXPECT_TRUE(In(a, "Grounded"));
    a->SetBool("DoMelee", true);
    a->SetInteger("Melee", 20);
    Ticks(5, 0.04);
    EXPECT_TRUE(In(a, "Melee.StabRight1"));
    a->SetBool("DoMelee", false);
    a->SetBool("Strafe", true);
    a->SetInteger("RangedWeaponType", 0);
    a->SetBool("RangedWeaponShoot", true);
    // 1.6 s gives the stab time to finish after DoMelee was cleared, before the aiming stance is
    // expected. The legs and the upper body are then checked separately, since both layers must
    // react.
    Ticks(40, 0.04);
    EXPECT_TRUE(In(a, "Strafing"));
    EXPECT_TRUE(In(a, "UpperBody.ShootPistol", 1));
    // The seat is asked for in the middle of shooting, with Strafe and the shoot flag still set,
    // and must win over them within three steps.
    a->SetInteger("VehicleType", 3);
    a->SetTrigger("StartInCar");
    Ticks(3, 0.04);
    EXPECT_TRUE(In(a, "Vehicle.SitBike"));
}

// The wake-uper reads the two get-up lengths from the clips and waits that long before the hand-back.
TEST_F(CharacterAnimTest, GetUpPlaysTheSideItIsGivenToTheEnd) {
    struct Case {
        const char* flag;
        const char* clip;
    };
    for (const Case& k : {Case{"GetUpFromBack", "GetUpFromBack"}, Case{"GetUpFromChest", "GetUpFromChest"}}) {
        Animator* a = Character(kGetUp);
        ASSERT_NE(a, nullptr);
        a->SetBool(k.flag, true);
        Ticks(3, 0.04);
        // The flag, the state and the clip share one name, so the flag's name also serves as the
        // state to look for.
        ASSERT_TRUE(In(a, k.flag)) << k.flag;
        const float length = Assets::Load<AnimationClip>(kClips + k.clip + ".json")->length;
        // Code that waits for the clip's length is right only if the state plays the clip at
        // normal speed, so the two lengths must agree.
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, length, 1e-4f);
        // Cleared half-way through the blend; the get-up plays on regardless.
        a->SetBool(k.flag, false);
        // Looks shortly before and after the end. For a 2 s clip this is 42 steps on top of the 3
        // already run, or 1.8 s, still in the get-up. The 15 steps after it reach 2.4 s, by which
        // time it must be standing.
        Ticks(static_cast<int>(length / 0.04f) - 8, 0.04);
        EXPECT_TRUE(In(a, k.flag)) << k.flag;
        Ticks(15, 0.04);
        EXPECT_TRUE(In(a, "Standing")) << k.flag;
    }
}

// A get-up starts lying where the ragdoll lies: the hips low, the body flat, face up or face down.
TEST_F(CharacterAnimTest, GetUpClipsStartLyingOnTheirSide) {
    for (const char* name : {"GetUpFromBack", "GetUpFromChest"}) {
        AnimationClip* clip = Assets::Load<AnimationClip>(kClips + name + ".json");
        ASSERT_NE(clip, nullptr);
        const BoneTrack* hips = nullptr;
        // The hips are the bone that places the whole body, so their track alone tells how the
        // character lies. The path must match exactly.
        for (const BoneTrack& t : clip->tracks)
            if (t.path == "metarig/hips") hips = &t;
        ASSERT_NE(hips, nullptr);
        Vector3 p;
        Quaternion q;
        clip->SampleTrack(*hips, 0, &p, &q);
        EXPECT_LT(p.y, 0.3f) << name;
        // Turns the bone's up axis by the sampled rotation. A lying body has it nearly level: a
        // height below 0.2 means within about 12 degrees of the horizontal.
        const Vector3 up = q * Vector3::Up();  // along the spine
        EXPECT_LT(std::fabs(up.y), 0.2f) << name;
        const Vector3 front = q * Vector3::Forward();  // the belly
        // On the back the belly faces up, so front.y itself must exceed 0.9; on the chest it faces
        // down and the sign is flipped. That allows a tilt of about 26 degrees.
        EXPECT_GT(std::string(name) == "GetUpFromBack" ? front.y : -front.y, 0.9f) << name;
        // The last frame must have the hips at standing height, or the character would jump when
        // the get-up hands over to the standing state.
        clip->SampleTrack(*hips, clip->length, &p, &q);
        EXPECT_NEAR(p.y, 0.95f, 0.02f) << name;
    }
}

// A person can tell any two clips apart: some bone differs by a clear angle at some moment, or the
// clips move the body differently.
TEST_F(CharacterAnimTest, EveryTwoClipsAreVisiblyDistinct) {
    Avatar* skeleton = Assets::Load<Avatar>(kSkeleton);
    ASSERT_NE(skeleton, nullptr);
    // A clip reduced to comparable values. Rotations are stored sample by sample and bone by bone,
    // so each clip has the same number and one index means the same bone at the same sample in
    // both.
    struct Sampled {
        std::string name;
        std::vector<Quaternion> rotation;  // per sample, per bone
        std::vector<Vector3> hips;
        Vector3 velocity;
        float turn;
    };
    const size_t bones = skeleton->Bones().size();
    // Nine samples split a clip into eight equal parts and include both ends.
    constexpr int kSamples = 9;
    std::vector<Sampled> clips;
    for (const std::string& path : Files(kClips)) {
        AnimationClip* clip = Assets::Load<AnimationClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        Sampled s{clip->GetName(), {}, {}, clip->AverageVelocity(), 0};
        s.turn = clip->RootDelta(0, 1).rotation.EulerAngles().y;
        for (int i = 0; i < kSamples; ++i) {
            // Time is scaled to each clip's own length, so clips are compared by phase. Two clips
            // that differ in nothing but playing speed count as the same pose sequence.
            const float t = clip->length * static_cast<float>(i) / (kSamples - 1);
            for (size_t b = 0; b < bones; ++b) {
                // Starts from the skeleton's own pose, so that a bone the clip has no track for
                // still gives a value and the indices stay aligned.
                Quaternion q = skeleton->Bones()[b].localRotation;
                Vector3 p = skeleton->Bones()[b].localPosition;
                for (const BoneTrack& track : clip->tracks)
                    if (track.path == skeleton->Bones()[b].path) clip->SampleTrack(track, t, &p, &q);
                s.rotation.push_back(q);
                if (skeleton->Bones()[b].name == "hips") s.hips.push_back(p);
            }
        }
        clips.push_back(std::move(s));
    }
    // Guards against a wrong folder or a failed scan: with few or no clips the pair loops below
    // would pass without comparing much.
    ASSERT_GE(clips.size(), 100u);
    for (size_t i = 0; i < clips.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a clip with itself; 100 clips
        // make 4950 pairs.
        for (size_t j = i + 1; j < clips.size(); ++j) {
            const Sampled& a = clips[i];
            const Sampled& b = clips[j];
            float most = 0;
            for (size_t k = 0; k < a.rotation.size(); ++k)
                most = std::max(most, Quaternion::Angle(a.rotation[k], b.rotation[k]));
            // Hip movement is put on the same scale as the angles, so that one threshold serves
            // for both: hips 0.15 m apart count like a bone turned by 15 degrees.
            for (size_t k = 0; k < a.hips.size(); ++k)
                most = std::max(most, (a.hips[k] - b.hips[k]).Magnitude() * 100);  // a centimetre a degree
            // Lets clips with similar poses pass when the body travels or turns differently.
            // DeltaAngle takes the short way round, so turns of 350 and 5 degrees are 15 apart and
            // not 345.
            const bool movesApart = (a.velocity - b.velocity).Magnitude() > 0.3f ||
                                    std::fabs(Mathf::DeltaAngle(a.turn, b.turn)) > 20;
            EXPECT_TRUE(most >= 15 || movesApart)
                << a.name << " and " << b.name << " differ by " << most << "°";
        }
    }
}

// Where the character code waits for a clip's event, and when: the rope's re-shot only after its
// 1 s cooldown, the vault's hand-back before the clip ends.
TEST_F(CharacterAnimTest, AbilityClipsCarryTheirEventsWhereTheCodeNeedsThem) {
    struct Case {
        const char* clip;
        std::vector<std::string> events;
        float firstAfter, lastBefore;  // seconds
    };
    const Case cases[] = {
        {"ClimbLow", {"ClimbStart", "ClimbEnd"}, 0, 1.0f},
        {"ClimbMedium", {"ClimbStart", "ClimbEnd"}, 0, 1.4f},
        {"ClimbHigh", {"ClimbStart", "ClimbEnd"}, 0, 1.8f},
        {"RopeFly", {"RopeFlyReshoot"}, 1.0f, 2.0f},
        {"GroundSmash", {"Smash"}, 0.3f, 1.4f},
    };
    for (const Case& k : cases) {
        AnimationClip* clip = Assets::Load<AnimationClip>(kClips + k.clip + ".json");
        ASSERT_NE(clip, nullptr) << k.clip;
        std::vector<std::string> got;
        for (const AnimationEvent& e : clip->events) got.push_back(e.functionName);
        // Compares names, number and order together, so ClimbEnd before ClimbStart fails as well
        // as a missing or doubled event.
        EXPECT_EQ(got, k.events) << k.clip;
        // front() and back() below are undefined on an empty list, so the test has to stop here.
        ASSERT_FALSE(clip->events.empty());
        // Both limits are strict. RopeFlyReshoot has to fall after 1.0 s and before 2.0 s, and an
        // event at exactly 0 s fails for the climbs.
        EXPECT_GT(clip->events.front().time, k.firstAfter) << k.clip;
        EXPECT_LT(clip->events.back().time, k.lastBefore) << k.clip;
        EXPECT_FALSE(clip->wrapMode == WrapMode::Loop) << k.clip << " fires once per pass";
    }
}

// Down a tank's hatch the body is hidden by name with two arguments, a flag and an object below the
// animator, and shown again on the way out.
TEST_F(CharacterAnimTest, TheTankHatchHidesAndShowsTheBodyWithATwoArgumentEvent) {
    // The same event serves both directions, with the flag telling them apart: true hides the body
    // on the way in, false shows it on the way out.
    for (const auto& [name, hide] : {std::pair{"GetInTank", true}, std::pair{"GetOutTank", false}}) {
        AnimationClip* clip = Assets::Load<AnimationClip>(kClips + name + ".json");
        ASSERT_NE(clip, nullptr) << name;
        const AnimationEvent* found = nullptr;
        for (const AnimationEvent& e : clip->events)
            if (e.functionName == "NotAnimatedGetInOutVehicle") found = &e;
        ASSERT_NE(found, nullptr) << name;
        // Stops before args[0] and args[1] are read, as either index would be out of range on a
        // shorter list.
        ASSERT_EQ(found->args.size(), 2u) << name;
        EXPECT_EQ(found->args[0].argument, EventArgument::Bool);
        EXPECT_EQ(std::get<bool>(found->args[0].value), hide) << name;
        EXPECT_EQ(found->args[1].argument, EventArgument::Object);
        EXPECT_EQ(found->args[1].objectPath, "metarig");
    }
}

}  // namespace
}  // namespace charanim
