// Configuration sets: the built-in tables, the eased blend between modes, and the typed reads.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using engine::Vector2;

// Checks the config components in memory: their tables, the blend after SetCameraMode, and the
// reads and setters. Two layers run through the tests. Reads that name a mode look at the stored
// sets in Params, while reads without one give the value in force, which a mode change eases from
// the old set to the new as Tick advances time. Awake reloads the stored sets, so run-time edits
// have to be made after Make and are lost if Awake runs again.
class ConfigTest : public CameraTest {
  protected:
    template <class C>
    C* Make() {
        return GameObject::Create("Config")->AddComponent<C>();
    }
};

// Describes one config class: its name, its modes in order and the number of parameters in each
// mode. The maker is a std::function so that rows for different config types fit in one table.
struct TableCase {
    const char* name;
    std::function<Config*(ConfigTest&)> make;
    std::vector<std::string> modes;
    size_t parameters;
};

class DefaultTables : public ConfigTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(DefaultTables, HoldTheirModesInOrderWithTheSameNamesAndAQuarterSecondBlend) {
    Config* c = GetParam().make(*this);
    EXPECT_EQ(c->ClassName(), GetParam().name);
    ASSERT_EQ(c->Params.Size(), GetParam().modes.size());
    // The first mode is the yardstick: the others must list the same names in the same order,
    // because they are compared by position.
    const ParamMap& first = c->Params.At(0).second;
    EXPECT_EQ(first.Size(), GetParam().parameters);
    for (size_t i = 0; i < GetParam().modes.size(); ++i) {
        const auto& [mode, set] = c->Params.At(i);
        EXPECT_EQ(mode, GetParam().modes[i]);
        // Has to stop the test on a mismatch, since the inner loop reads both sets at the same
        // index.
        ASSERT_EQ(set.Size(), first.Size()) << mode;
        for (size_t k = 0; k < set.Size(); ++k) {
            EXPECT_EQ(set.At(k).first, first.At(k).first) << mode;
            // Every mode owns its parameters.
            EXPECT_TRUE(i == 0 || set.At(k).second != first.At(k).second) << mode << "/" << set.At(k).first;
        }
        // A mode without an entry gives null, which the next line would dereference.
        ASSERT_NE(c->Transitions.Find(mode), nullptr);
        EXPECT_FLOAT_EQ(*c->Transitions.Find(mode), 0.25f);
    }
    EXPECT_EQ(c->GetCurrentMode(), "Default");
}

template <class C>
std::function<Config*(ConfigTest&)> Maker() {
    // Nothing is created until the test body calls this. The table rows are built when the suite
    // is registered, before a fixture has run its SetUp, so creating the component there would be
    // too early.
    return [](ConfigTest&) -> Config* { return GameObject::Create("Config")->AddComponent<C>(); };
}

INSTANTIATE_TEST_SUITE_P(
    Config, DefaultTables,
    ::testing::Values(
        TableCase{"ThirdPersonConfig",
                  Maker<ThirdPersonConfig>(),
                  {"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb", "BigFoot",
                   "MechSpider", "Transformer", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"},
                  13},
        TableCase{"CarConfig", Maker<CarConfig>(), {"Default", "Bike", "Tank", "Helicopter"}, 20},
        TableCase{"FlyConfig", Maker<FlyConfig>(), {"Default", "Glide"}, 19},
        TableCase{"DeadConfig", Maker<DeadConfig>(), {"Default"}, 7},
        TableCase{"LookAtConfig", Maker<LookAtConfig>(), {"Default"}, 3},
        TableCase{"DebugConfig", Maker<DebugConfig>(), {"Default"}, 5},
        TableCase{"EmptyConfig", Maker<EmptyConfig>(), {"Default"}, 1},
        TableCase{"CollisionConfig", Maker<CollisionConfig>(), {"Default"}, 16},
        TableCase{"RTSConfig", Maker<RTSConfig>(), {"Default"}, 28},
        TableCase{"OrbitConfig", Maker<OrbitConfig>(), {"Default"}, 16},
        TableCase{"RPGConfig", Maker<RPGConfig>(), {"Default", "Interior"}, 17},
        TableCase{"FPSConfig", Maker<FPSConfig>(), {"Default", "Crouch"}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigTest, OnFootModesDifferFromDefaultOnlyWhereTheTableSays) {
    auto* c = Make<ThirdPersonConfig>();
    struct Row {
        const char* mode;
        float fov, follow, yMax, yMin;
    };
    // In the last two rows the vertical limits shrink to 50 and -50, while the upper limit's own
    // allowed maximum stays at 80, as the last check in the loop shows.
    for (const Row& r : {Row{"Default", 60, 1, 80, -80}, Row{"Crouch", 60, 1, 80, -80},
                         Row{"Aim", 40, 0, 80, -80}, Row{"MeleeAim", 40, 0, 80, -80},
                         Row{"WallClimb", 60, 0, 80, -80}, Row{"SuperFlySprint", 60, 0, 80, -80},
                         Row{"Transformer", 60, 0, 50, -50}, Row{"SuperFlyNearWalls", 60, 0, 50, -50}}) {
        EXPECT_FLOAT_EQ(c->GetFloat(r.mode, "FOV"), r.fov) << r.mode;
        EXPECT_FLOAT_EQ(c->GetFloat(r.mode, "FollowCoef"), r.follow) << r.mode;
        EXPECT_FLOAT_EQ(c->GetFloat(r.mode, "RotationYMax"), r.yMax) << r.mode;
        EXPECT_FLOAT_EQ(c->GetFloat(r.mode, "RotationYMin"), r.yMin) << r.mode;
        EXPECT_FLOAT_EQ(c->GetFloatMax(r.mode, "RotationYMax"), 80) << r.mode;
    }
}

TEST_F(ConfigTest, SpotValuesOfTheOtherTables) {
    auto* car = Make<CarConfig>();
    EXPECT_FLOAT_EQ(car->GetFloat("Tank", "SpeedRollback"), 0.03f);
    EXPECT_FLOAT_EQ(car->GetFloatMin("Tank", "SpeedRollback"), 0.001f);
    EXPECT_TRUE(car->GetBool("Helicopter", "AutoReset"));
    auto* fly = Make<FlyConfig>();
    // IsFloat accepts a parameter of whatever kind, so false means that the table has no such
    // name, not that it holds another kind.
    EXPECT_FALSE(fly->IsFloat("DefaultYRotation"));
    auto* coll = Make<CollisionConfig>();
    EXPECT_EQ(coll->GetString("IgnoreCollisionTag"), "Player");
    EXPECT_EQ(coll->GetString("TransparentCollisionTag"), "CameraTransparent");
    EXPECT_EQ(coll->GetSelection("CollisionAlgorithm"), "Simple");
    EXPECT_FLOAT_EQ(coll->GetFloat("HeadOffset"), 1.6f);
    // This is the table's own value; the committed file carries 0.1 instead.
    EXPECT_FLOAT_EQ(coll->GetFloat("NearClipPlane"), 0.01f);
    EXPECT_EQ(coll->GetVector2("ConeRadius"), (Vector2{0.5f, 1}));
    auto* dead = Make<DeadConfig>();
    EXPECT_FLOAT_EQ(dead->GetFloatMin("RotationSpeed"), -10);
    auto* rts = Make<RTSConfig>();
    EXPECT_EQ(rts->GetVector2("Default", "MapSize"), (Vector2{100, 100}));
    EXPECT_FLOAT_EQ(rts->GetFloatMin("ScreenBorderOffset"), 1);
    auto* orbit = Make<OrbitConfig>();
    EXPECT_EQ(orbit->GetVector2("Default", "DragLimitZ"), (Vector2{-10, 10}));
    auto* fps = Make<FPSConfig>();
    EXPECT_TRUE(fps->GetBool("Crouch", "HideTarget"));
}

// The Distance of "Aim" made 4 against 2 in "Default", so the blend has something to move.
class BlendTest : public ConfigTest {
  protected:
    // The edit goes into the stored Aim set after Make has loaded it, so it lasts until the next
    // Awake.
    void SetUp() override {
        ConfigTest::SetUp();
        c = Make<ThirdPersonConfig>();
        c->SetFloat("Aim", "Distance", 4);
    }
    ThirdPersonConfig* c = nullptr;
};

TEST_F(BlendTest, HalfWayThroughAQuarterSecondTheEaseGivesFiveEighthsOfTheWay) {
    ASSERT_TRUE(c->SetCameraMode("Aim"));
    // Switching alone moves nothing: until a Tick advances the blend, the old value is still read.
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 2);
    Tick(0.125);  // t = 0.5; ease 0.625
    // 0.125 s of a 0.25 s blend is t = 0.5, eased to 0.625, so Distance is 2 + 2 * 0.625 = 3.25.
    // FOV falls from 60 towards 40 by the same share, to 47.5.
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 3.25f);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 60 - 20 * 0.625f);
    Tick(0.125);
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 4);
    Tick(0.125);  // the step keeps running after the end
    // The blend is over, and an edit to the current mode's stored value still reaches the plain
    // read after the next step, at full size and without a new ease.
    c->SetFloat("Aim", "Distance", 5);
    Tick(0.02);
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 5);
}

TEST_F(BlendTest, TheSameOrAnUnknownModeChangesNothingAndKeepsTheBlendRunning) {
    ASSERT_TRUE(c->SetCameraMode("Aim"));
    Tick(0.125);
    // A refused switch returns false and must leave the clock alone. In all, 0.1875 s of 0.25 s
    // have passed at the next check, so t is 0.75; a restart would have left it at 0.25.
    EXPECT_FALSE(c->SetCameraMode("Aim"));
    EXPECT_FALSE(c->SetCameraMode("NoSuchMode"));
    EXPECT_EQ(c->GetCurrentMode(), "Aim");
    Tick(0.0625);  // t = 0.75: not restarted
    EXPECT_NEAR(c->GetFloat("Distance"), 2 + 2 * 0.890625f, 1e-5f);
}

TEST_F(BlendTest, ASwitchMidBlendStartsFromTheHalfBlendedValues) {
    std::vector<std::string> starts;
    c->TransitionStartCallback = [&](const std::string& from, const std::string& to) {
        starts.push_back(from + ">" + to);
    };
    int transits = 0;
    // Called for steps inside a blend only, never with t at 0 or 1. Both ticks here land at t =
    // 0.5, one in each blend, which gives the count of 2.
    c->TransitCallback = [&](const std::string&, float t) {
        EXPECT_GT(t, 0);
        EXPECT_LT(t, 1);
        ++transits;
    };
    c->SetCameraMode("Aim");
    Tick(0.125);
    c->SetCameraMode("Default");
    // The switch back must not jump: the new blend starts from 3.25, the value in force, and not
    // from Aim's stored 4.
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 3.25f);
    Tick(0.125);
    // Moves 0.625 of the way from 3.25 back to 2, which is about 2.469.
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 3.25f + (2 - 3.25f) * 0.625f);
    EXPECT_EQ(starts, (std::vector<std::string>{"Default>Aim", "Aim>Default"}));
    EXPECT_EQ(transits, 2);
}

TEST_F(BlendTest, RangeBoundsAndVectorsEaseWhileFlagsTextsAndSelectionsSwitchAtOnce) {
    auto* coll = Make<CollisionConfig>();
    // The new mode starts as a copy of Default, so only the four parameters changed below differ
    // between the two.
    coll->AddMode("Tight");
    // Replaces the whole parameter instead of calling SetFloat, so that the bounds differ as well:
    // the value goes from 0.5 to 1.5, the minimum from 0 to 1 and the maximum from 10 to 20.
    coll->Params["Tight"].Set("MinDistance", std::make_shared<RangeParam>(1.5f, 1, 20));
    coll->SetVector2("Tight", "ConeRadius", {2.5f, 3});
    coll->SetString("Tight", "IgnoreCollisionTag", "Vehicle");
    coll->SetSelection("Tight", "CollisionAlgorithm", std::string("Volumetric"));
    ASSERT_TRUE(coll->SetCameraMode("Tight"));
    Tick(0.125);
    EXPECT_FLOAT_EQ(coll->GetFloat("MinDistance"), 0.5f + 1 * 0.625f);
    EXPECT_FLOAT_EQ(coll->GetFloatMin("MinDistance"), 1);  // stored set, not blended
    const auto* working = dynamic_cast<const RangeParam*>(coll->WorkingSet().Find("MinDistance")->get());
    // The bounds ease like the value: 0 + 1 * 0.625 for the minimum, and 10 + 10 * 0.625 = 16.25
    // for the maximum.
    EXPECT_FLOAT_EQ(working->min, 0.625f);
    EXPECT_FLOAT_EQ(working->max, 10 + 10 * 0.625f);
    EXPECT_FLOAT_EQ(coll->GetVector2("ConeRadius").x, 0.5f + 2 * 0.625f);
    EXPECT_EQ(coll->GetString("IgnoreCollisionTag"), "Vehicle");
    // The name is found although the working copy holds no options, so it cannot come from there;
    // the working copy supplies just the index.
    EXPECT_EQ(coll->GetSelection("CollisionAlgorithm"), "Volumetric");
    const auto* sel =
        dynamic_cast<const SelectionParam*>(coll->WorkingSet().Find("CollisionAlgorithm")->get());
    EXPECT_EQ(sel->index, 2);
    EXPECT_TRUE(sel->value.empty());  // the working copy carries the index only
}

TEST_F(BlendTest, ReloadingKeepsTheBlendClock) {
    c->SetCameraMode("Aim");
    Tick(0.125);
    // Reloads in the middle of a blend. The mode goes back to Default, but the elapsed half stays
    // on the clock, so Default reports 0.5 and not 0.
    c->Awake();  // what a mode's activation does
    EXPECT_EQ(c->GetCurrentMode(), "Default");
    EXPECT_FLOAT_EQ(c->GetTransitionTime("Default"), 0.5f);
    EXPECT_FLOAT_EQ(c->GetFloat("Aim", "Distance"), 2);  // run-time edits are gone
}

// There are three ways to answer a missing name. Float and vector reads without a mode throw;
// flags, texts and selections give false or no value; bounds and reads that name a mode give -1 or
// a zero vector. Callers of the last group have to tell -1 from a real value themselves.
TEST_F(ConfigTest, MissingNamesFailOnlyInTheBlendedReads) {
    auto* c = Make<ThirdPersonConfig>();
    EXPECT_THROW(c->GetFloat("NoSuch"), engine::ArgumentException);
    EXPECT_THROW(c->GetVector3("NoSuch"), engine::ArgumentException);
    EXPECT_THROW(c->GetVector2("NoSuch"), engine::ArgumentException);
    EXPECT_THROW(c->GetVector3Direct("NoSuch"), engine::ArgumentException);
    EXPECT_FALSE(c->GetBool("NoSuch"));
    EXPECT_FALSE(c->GetString("NoSuch").has_value());
    EXPECT_FALSE(c->GetSelection("NoSuch").has_value());
    EXPECT_FLOAT_EQ(c->GetFloatMin("NoSuch"), -1);
    EXPECT_FLOAT_EQ(c->GetFloat("NoMode", "FOV"), -1);
    EXPECT_EQ(c->GetVector3("NoMode", "TargetOffset"), Vector3::Zero());
    EXPECT_EQ(c->GetVector2("Default", "NoSuch"), Vector2::Zero());
    EXPECT_FALSE(c->IsBool("NoSuch"));
    EXPECT_TRUE(c->IsBool("FOV"));  // any kind
    EXPECT_TRUE(c->IsFloat("TargetOffset"));
    // Setting a value in an unknown mode does not create that mode, so the count stays at the 13
    // built-in ones.
    c->SetFloat("NoMode", "FOV", 3);  // nothing
    EXPECT_EQ(c->Params.Size(), 13u);
    // Another kind than the operation's is an error.
    EXPECT_THROW(c->GetFloat("Orthographic"), engine::InvalidCastException);
    EXPECT_THROW(c->GetBool("Default", "FOV"), engine::InvalidCastException);
    EXPECT_THROW(c->SetVector3("Default", "FOV", {}), engine::InvalidCastException);
}

TEST_F(ConfigTest, NamedSettersReplaceOrEditTheStoredParameter) {
    auto* c = Make<CollisionConfig>();
    c->SetSelection("Default", "CollisionAlgorithm", std::string("Spherical"));
    EXPECT_EQ(c->GetSelection("Default", "CollisionAlgorithm"), "Spherical");
    // An unknown option name is ignored and the earlier choice stays, whereas an index is stored
    // unchecked: 7 is accepted below, and the read then yields no value.
    c->SetSelection("Default", "CollisionAlgorithm", std::string("Nope"));
    EXPECT_EQ(c->GetSelection("Default", "CollisionAlgorithm"), "Spherical");
    c->SetSelection("Default", "CollisionAlgorithm", 2);
    EXPECT_EQ(c->GetSelection("CollisionAlgorithm"), "Volumetric");
    c->SetSelection("Default", "CollisionAlgorithm", 7);
    EXPECT_FALSE(c->GetSelection("CollisionAlgorithm").has_value());  // no such option
    // Named setters only change parameters that exist; an unknown name adds nothing.
    c->SetBool("Default", "NoSuch", true);
    EXPECT_FALSE(c->IsBool("NoSuch"));
    c->SetString("Default", "IgnoreCollisionTag", "Car");
    EXPECT_EQ(c->GetString("IgnoreCollisionTag"), "Car");
}

TEST_F(ConfigTest, AddedModesCopyDefaultAndDeletingResetsTheIndex) {
    auto* c = Make<DeadConfig>();
    // Edited before AddMode, so that the 33 found in Slow proves the copy is taken from Default as
    // it stands now and not from the built-in table.
    c->SetFloat("Default", "Angle", 33);
    c->AddMode("Slow");
    EXPECT_FLOAT_EQ(c->GetFloat("Slow", "Angle"), 33);
    c->SetFloat("Slow", "Angle", 10);
    EXPECT_FLOAT_EQ(c->GetFloat("Default", "Angle"), 33);  // a copy, not a shared parameter
    EXPECT_FLOAT_EQ(*c->Transitions.Find("Slow"), 0.25f);
    // Set away from 0 beforehand, so the check at the end shows that DeleteMode itself resets it.
    c->ModeIndex = 3;
    c->DeleteMode("Slow");
    EXPECT_FALSE(c->Params.Contains("Slow"));
    EXPECT_FALSE(c->Transitions.Contains("Slow"));
    EXPECT_EQ(c->ModeIndex, 0);
}

TEST(ConfigParams, SelectionCopiesCarryTheIndexOnly) {
    SelectionParam s(2, {"a", "b", "c"});
    // Clone returns the base parameter type, so the cast also checks that the copy keeps its kind.
    auto clone = std::dynamic_pointer_cast<SelectionParam>(s.Clone());
    EXPECT_EQ(clone->index, 2);
    EXPECT_TRUE(clone->value.empty());
    SelectionParam other(0, {"x"});
    // Set copies the index and leaves the target's options alone, even where they do not fit:
    // index 2 now stands beside a single option.
    other.Set(s);
    EXPECT_EQ(other.index, 2);
    EXPECT_EQ(other.value, (std::vector<std::string>{"x"}));
    RangeParam r;
    // A parameter takes values only from its own kind, so a range refuses a selection by throwing.
    EXPECT_THROW(r.Set(s), engine::InvalidCastException);
}

}  // namespace
}  // namespace camera_test
