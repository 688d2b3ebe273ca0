// Camera zones: what an entry changes, what its exit or timeout restores, the smooth changes, and the
// zones that must restore nothing because their entry recorded nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/modes/ShopCameraMode.h"
#include "game/camera/triggers/CameraEvent.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using engine::Vector2;

// Each test starts with the on-foot mode current, a zone at the origin and a character outside it.
// The on-foot object carries a configuration and the shop object carries none, which gives the
// tests a mode with nothing to change. Except for the walk through a real volume, the tests call
// OnTriggerEnter and OnTriggerExit directly, so the zone needs no collider.
class CameraEventTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRoot();
        GameObject* go = Child("OnFoot");
        config = go->AddComponent<ThirdPersonConfig>();
        onFoot = go->AddComponent<PoseMode>();
        shop = Child("Shop")->AddComponent<ShopCameraMode>();
        GameObject* zoneObject = GameObject::Create("Zone");
        zone = zoneObject->AddComponent<CameraEvent>();
        character = Body("Character", true);
        StartManager(onFoot);
        Tick();
    }
    // A kinematic sphere, marked as the camera's trigger object or not.
    engine::SphereCollider* Body(const std::string& name, bool marked) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, 50});
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.3f);
        if (marked) go->AddComponent<CameraTrigger>();
        return sphere;
    }
    void DistanceZone(float value, bool smooth, float seconds) {
        zone->Type = EventType::ConfigParam;
        zone->StringParam0 = "Distance";
        zone->ConfigParamValueType = ConfigValue::Range;
        zone->ConfigParamFloat = value;
        zone->SmoothFloatParams = smooth;
        zone->SmoothTimeout = seconds;
        zone->RestoreOnExit = true;
    }
    float StoredDistance() const { return config->GetFloat("Default", "Distance"); }

    ThirdPersonConfig* config = nullptr;
    PoseMode* onFoot = nullptr;
    ShopCameraMode* shop = nullptr;
    CameraEvent* zone = nullptr;
    engine::SphereCollider* character = nullptr;
};

TEST_F(CameraEventTest, ACharacterWalkingThroughTheVolumeChangesTheParameterAndRestoresItOnLeaving) {
    DistanceZone(1.25f, false, 0);
    auto* box = zone->GetGameObject()->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4, 4, 4});
    Ticks(2);
    ASSERT_EQ(StoredDistance(), 2);
    // Walk the character through the volume, step by step as the physics sees it.
    float inside = -1;
    // The box reaches from z = -2 to 2 and the sphere has radius 0.3, so they overlap from z = 2
    // down to z = -2: at 2.5 the sphere's near side is still at 2.2. Steps of 0.5 give nine frames
    // inside, while a jump straight across would give none.
    for (float z = 10; z >= -10; z -= 0.5f) {
        character->GetTransform()->SetPosition({0, 0, z});
        Tick();
        // Halves are exact in binary floating point, so z does land on 0 and the comparison is
        // reliable.
        if (z == 0) inside = StoredDistance();
    }
    EXPECT_EQ(inside, 1.25f);
    EXPECT_EQ(StoredDistance(), 2);
    EXPECT_FALSE(zone->cameraTrigger);
}

TEST_F(CameraEventTest, ASmoothChangeFollowsTheEaseAndReadsHalfWayAtHalfTheTime) {
    DistanceZone(4, true, 1);
    zone->OnTriggerEnter(character);
    EXPECT_EQ(StoredDistance(), 2) << "a smooth change does not jump";
    Ticks(5, 0.1);
    // s(0.5) = 0.5: half-way from 2 to 4.
    EXPECT_NEAR(StoredDistance(), 3, 1e-4f);
    Ticks(2, 0.1);
    // s(0.7) = 3(0.49) - 2(0.343) = 0.784.
    EXPECT_NEAR(StoredDistance(), 2 + 2 * 0.784f, 1e-4f);
    // This brings the total to 1.1 s. The extra frame makes up for rounding in the summed 0.1
    // steps, which could leave exactly ten frames just short of the end.
    Ticks(4, 0.1);
    EXPECT_NEAR(StoredDistance(), 4, 1e-5f);
    EXPECT_TRUE(zone->tweens.empty());
    // Leaving eases back from the current value to the remembered one.
    zone->OnTriggerExit(character);
    Ticks(5, 0.1);
    EXPECT_NEAR(StoredDistance(), 3, 1e-4f);
    Ticks(6, 0.1);
    EXPECT_NEAR(StoredDistance(), 2, 1e-5f);
}

// Pins down how the list of tweens is worked through: the frame in which one tween ends and is
// removed does not go on to the next one, so two that are due together need two frames.
TEST_F(CameraEventTest, TweensThatFinishInOneFrameLeaveOneAFrame) {
    DistanceZone(4, true, 0.2f);
    zone->OnTriggerEnter(character);
    Tick(0.1);
    ASSERT_NEAR(StoredDistance(), 3, 1e-4f);
    // The way back starts from 3 and is shorter, so that both end in the same frame.
    zone->SmoothTimeout = 0.05f;
    // The exit adds its tween behind the unfinished one of the entry instead of replacing it. The
    // order matters, since both write the same parameter and the later one has the last word.
    zone->OnTriggerExit(character);
    ASSERT_EQ(zone->tweens.size(), 2u);
    // The entry tween reaches 0.25 s of its 0.2 s and the exit tween would reach 0.15 s of its
    // 0.05 s, so both are due now.
    Tick(0.15);
    // The first finished tween wrote its end and left; the pass ended there.
    EXPECT_EQ(zone->tweens.size(), 1u);
    EXPECT_NEAR(StoredDistance(), 4, 1e-5f);
    // The exit tween is now alone in the list. This frame by itself exceeds its 0.05 s, so it
    // writes 2 and leaves.
    Tick(0.1);
    EXPECT_TRUE(zone->tweens.empty());
    EXPECT_NEAR(StoredDistance(), 2, 1e-5f);
}

TEST_F(CameraEventTest, AConfigModeZoneSwitchesAndRestoresButNotIntoTheModeAlreadyCurrent) {
    zone->Type = EventType::ConfigMode;
    zone->RestoreOnExit = true;
    zone->StringParam0 = "Crouch";
    zone->OnTriggerEnter(character);
    EXPECT_EQ(config->GetCurrentMode(), "Crouch");
    zone->OnTriggerExit(character);
    EXPECT_EQ(config->GetCurrentMode(), "Default");

    // Into the current mode: nothing switches, so nothing is undone even when the mode changed since.
    zone->StringParam0 = "Default";
    zone->OnTriggerEnter(character);
    EXPECT_FALSE(zone->paramChanged);
    // A mode set by someone else during the visit. If the zone had recorded Default at entry, its
    // exit would undo this one.
    config->SetCameraMode("Aim");
    zone->OnTriggerExit(character);
    EXPECT_EQ(config->GetCurrentMode(), "Aim");
}

TEST_F(CameraEventTest, ASecondMarkedObjectIsIgnoredAndAnUnmarkedOneOnlyRearmsTheTimer) {
    DistanceZone(1.5f, false, 0);
    // Exit is ruled out as a way to restore, which leaves the one second timeout as the cause of
    // what follows.
    zone->RestoreOnExit = false;
    zone->RestoreOnTimeout = true;
    zone->RestoreTimeout = 1;
    engine::SphereCollider* other = Body("Other", true);
    engine::SphereCollider* stranger = Body("Stranger", false);
    zone->OnTriggerEnter(character);
    ASSERT_EQ(StoredDistance(), 1.5f);
    // A marker value: had the zone accepted the second object, it would have written 1.5 over this
    // 3.
    config->SetFloat("Default", "Distance", 3);
    zone->OnTriggerEnter(other);
    EXPECT_EQ(zone->cameraTrigger.Get(), character);
    EXPECT_EQ(StoredDistance(), 3) << "the second object changed the parameter again";
    // At 0.8 s the timer has not run out. The stranger then sets it back to the full second
    // without taking the character's place.
    Ticks(8, 0.1);
    zone->OnTriggerEnter(stranger);
    EXPECT_EQ(zone->cameraTrigger.Get(), character);
    Ticks(9, 0.1);
    EXPECT_TRUE(zone->cameraTrigger) << "the timer was re-armed 0.9 s ago";
    // At 1.1 s after the re-arm the timeout ends the visit. It restores 2, the value from before
    // the entry, and not the 3 written since.
    Ticks(2, 0.1);
    EXPECT_FALSE(zone->cameraTrigger);
    EXPECT_EQ(StoredDistance(), 2);
}

TEST_F(CameraEventTest, WithoutAnyRestoreTheZoneIsFreeAgainOnExit) {
    zone->Type = EventType::Effect;
    zone->CameraEffect = EffectType::Yes;
    GameObject* effects = Child("Effects");
    effects->AddComponent<EffectManager>();
    zone->OnTriggerEnter(character);
    Yes* nod = EffectManager::Instance()->Create<Yes>();
    EXPECT_TRUE(nod->Playing);
    zone->OnTriggerExit(character);
    EXPECT_FALSE(zone->cameraTrigger);
    // Enough frames for the nod to run out by itself. The assert matters: an effect still playing
    // would make the last check pass without a second start.
    Ticks(80);
    ASSERT_FALSE(nod->Playing);
    zone->OnTriggerEnter(character);
    EXPECT_TRUE(nod->Playing) << "a second visit plays the effect again";
}

TEST_F(CameraEventTest, AMessageZoneCallsTheReceiverByNameOnEntryAndExit) {
    GameObject* receiver = GameObject::Create("Receiver");
    No* shake = receiver->AddComponent<No>();
    zone->Type = EventType::CustomMessage;
    zone->CustomObject = receiver;
    // The zone looks these names up on the receiver at run time: StringParam0 is the message for
    // the entry, StringParam1 the one for the exit. Renaming Play or Stop on the effect would
    // break the zone without a compile error.
    zone->StringParam0 = "Play";
    zone->StringParam1 = "Stop";
    zone->RestoreOnExit = true;
    zone->OnTriggerEnter(character);
    EXPECT_TRUE(shake->Playing);
    zone->OnTriggerExit(character);
    EXPECT_FALSE(shake->Playing);
}

TEST_F(CameraEventTest, ALookAtZoneGivesTheRememberedModeItsConfigurationOnRestore) {
    GameObject* anchor = GameObject::Create("Anchor");
    zone->Type = EventType::LookAt;
    zone->LookAtTo = true;
    zone->LookAtToObject = anchor->GetTransform();
    zone->RestoreOnExit = true;
    zone->RestoreConfiguration = true;
    zone->RestoreConfigurationName = "Sprint";
    zone->OnTriggerEnter(character);
    // The mode is switched during the visit so that the mode at entry and the mode at exit differ.
    // The configuration name goes to the first.
    manager->SetMode(shop, false);
    zone->OnTriggerExit(character);
    EXPECT_EQ(onFoot->DefaultConfiguration, "Sprint");
    EXPECT_EQ(shop->DefaultConfiguration, "Default");
}

// Every kind of parameter is set on entry and given back on exit, in the mode that was current at entry.
TEST_F(CameraEventTest, EachKindOfParameterIsChangedAndGivenBack) {
    // A mode whose configuration holds a string and a selection as well.
    GameObject* go = Child("Probe");
    auto* probeConfig = go->AddComponent<CollisionConfig>();
    auto* probe = go->AddComponent<PoseMode>();
    probe->kind = CameraKind::Orbit;
    // Vectors are compared as text with two decimals, which lets every kind of parameter share the
    // string fields `during` and `after`.
    auto vec = [](Vector3 v) { return engine::Format("{0:F2} {1:F2} {2:F2}", v.x, v.y, v.z); };
    // `set` fills in the zone, `read` looks at the configuration directly, past the zone, and
    // `after` is the default value the configuration started with. `config` also decides which
    // mode is current for the case.
    struct Case {
        const char* name;
        Config* config;
        std::function<void(CameraEvent&)> set;
        std::function<std::string(Config&)> read;
        std::string during;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"Bool", config,
         [](CameraEvent& e) {
             e.StringParam0 = "Orthographic";
             e.ConfigParamValueType = ConfigValue::Bool;
             e.ConfigParamBool = true;
         },
         [](Config& c) { return std::string(c.GetBool("Default", "Orthographic") ? "true" : "false"); },
         "true", "false"},
        {"Vector3", config,
         [](CameraEvent& e) {
             e.StringParam0 = "TargetOffset";
             e.ConfigParamValueType = ConfigValue::Vector3;
             e.ConfigParamVector3 = {0.5f, 1, -1};
         },
         [&](Config& c) { return vec(c.GetVector3("Default", "TargetOffset")); }, "0.50 1.00 -1.00",
         "0.00 0.00 0.00"},
        {"Vector2", config,
         [](CameraEvent& e) {
             e.StringParam0 = "DeadZone";
             e.ConfigParamValueType = ConfigValue::Vector2;
             e.ConfigParamVector2 = {1, 2};
         },
         [&](Config& c) {
             const Vector2 v = c.GetVector2("Default", "DeadZone");
             return vec({v.x, v.y, 0});
         },
         "1.00 2.00 0.00", "0.00 0.00 0.00"},
        {"String", probeConfig,
         [](CameraEvent& e) {
             e.StringParam0 = "IgnoreCollisionTag";
             e.ConfigParamValueType = ConfigValue::String;
             // StringParam0 is taken by the parameter's name, so the text value travels in
             // StringParam1; the selection case below does the same.
             e.StringParam1 = "Nobody";
         },
         [](Config& c) { return c.GetString("Default", "IgnoreCollisionTag").value_or("none"); }, "Nobody",
         "Player"},
        {"Selection by option text", probeConfig,
         [](CameraEvent& e) {
             e.StringParam0 = "CollisionAlgorithm";
             e.ConfigParamValueType = ConfigValue::Selection;
             e.StringParam1 = "Volumetric";
         },
         [](Config& c) { return c.GetSelection("Default", "CollisionAlgorithm").value_or("none"); },
         "Volumetric", "Simple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode that owns the case's configuration must be current before the entry, because
        // that is where the zone writes.
        manager->SetMode(c.config == config ? static_cast<CameraMode*>(onFoot) : probe, false);
        zone = GameObject::Create("Zone")->AddComponent<CameraEvent>();
        zone->Type = EventType::ConfigParam;
        zone->RestoreOnExit = true;
        c.set(*zone);
        zone->OnTriggerEnter(character);
        EXPECT_EQ(c.read(*c.config), c.during);
        zone->OnTriggerExit(character);
        EXPECT_EQ(c.read(*c.config), c.after);
    }
}

// Each case's entry records nothing usable, or the restore has nowhere to go: the restore must change
// nothing and throw nothing.
TEST_F(CameraEventTest, AZoneRestoresOnlyWhatItsEntryRecorded) {
    // The steps run in this order: setUp, entry, between, exit, check. Changing the mode in
    // `between` makes the entry and the exit see different cameras.
    struct Case {
        const char* name;
        std::function<void()> setUp;    // before the entry
        std::function<void()> between;  // between entry and exit
        std::function<void()> check;    // after the exit
    };
    const std::vector<Case> cases = {
        {"parameter entry while the shop camera (no configuration) is active",
         [this] {
             DistanceZone(1, false, 0);
             // At entry there is no configuration to record from. The on-foot mode returns before
             // the exit, so a restore would have a place to write and would spoil the stored 2.
             manager->SetMode(shop, false);
         },
         [this] { manager->SetMode(onFoot, false); }, [this] { EXPECT_EQ(StoredDistance(), 2); }},
        {"parameter restore while the shop camera is active", [this] { DistanceZone(1, false, 0); },
         [this] { manager->SetMode(shop, false); },
         [this] { EXPECT_EQ(StoredDistance(), 1) << "nothing to restore into"; }},
        {"mode entry while the shop camera is active",
         [this] {
             zone->Type = EventType::ConfigMode;
             zone->StringParam0 = "Aim";
             zone->RestoreOnExit = true;
             manager->SetMode(shop, false);
         },
         [this] { manager->SetMode(onFoot, false); },
         [this] { EXPECT_EQ(config->GetCurrentMode(), "Default"); }},
        {"look-at entry whose object is missing",
         [this] {
             zone->Type = EventType::LookAt;
             // The flag asks for an object to look from, but none is assigned, so the entry
             // records nothing and the exit must not hand out Sprint.
             zone->LookAtFrom = true;
             zone->RestoreOnExit = true;
             zone->RestoreConfiguration = true;
             zone->RestoreConfigurationName = "Sprint";
         },
         [] {}, [this] { EXPECT_EQ(onFoot->DefaultConfiguration, "Default"); }},
        {"look-at entry while an unregistered mode is active",
         [this] {
             zone->Type = EventType::LookAt;
             zone->LookAtTo = true;
             zone->LookAtToObject = target->GetTransform();
             zone->RestoreOnExit = true;
             zone->RestoreConfiguration = true;
             zone->RestoreConfigurationName = "Sprint";
             // A pooled mode, as a cutscene hands it over: never registered.
             GameObject* pooled = GameObject::Create("Pooled");
             auto* mode = pooled->AddComponent<PoseMode>();
             mode->kind = CameraKind::Orbit;
             manager->SetMode(mode, false);
         },
         [this] { manager->SetMode(onFoot, false); },
         [this] { EXPECT_EQ(onFoot->DefaultConfiguration, "Default"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* fresh = GameObject::Create("Zone");
        zone = fresh->AddComponent<CameraEvent>();
        manager->SetMode(onFoot, false);
        // The cases share one configuration, and the second leaves Distance at 1. Without the
        // reset, that would reach the cases after it.
        config->LoadDefault();
        onFoot->DefaultConfiguration = "Default";
        // Comes after the resets, since setUp may switch to another mode; the other way round,
        // SetMode above would undo it.
        c.setUp();
        zone->OnTriggerEnter(character);
        c.between();
        EXPECT_NO_THROW(zone->OnTriggerExit(character));
        // The visit ends even when there was nothing to restore, so the zone is not blocked for
        // later entries.
        EXPECT_FALSE(zone->cameraTrigger);
        c.check();
    }
}

}  // namespace
}  // namespace camera_test
