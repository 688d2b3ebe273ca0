// Trigger messages: which pairs report, activation and disabling, stay per step, who hears them.
#include <functional>
#include <utility>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// SetUp runs the shared fixture first and then turns gravity off, so a body moves only when a test
// moves it and every overlap stays as it was placed.
class TriggerTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::SetGravity(Vector3::Zero());
    }
    // A kinematic ball: it has a body but stays where it is put.
    static GameObject* Probe(const Vector3& pos, bool trigger = false) {
        // The 1 gives the ball a body; tests that want a bare collider pass 0 in its place. The
        // next line needs that body to make it kinematic.
        GameObject* go = Ball("Probe", pos, 0.25f, 1, trigger);
        Body(go)->SetIsKinematic(true);
        return go;
    }
};

// One row describes how the zone and the object inside it are built, and whether the two are
// expected to notice each other. The zone itself is a trigger in every row.
struct PairCase {
    const char* name;
    bool zoneHasBody;   // the trigger zone is kinematic instead of a collider without a body
    bool probeHasBody;  // the object inside
    bool probeIsTrigger;
    int zoneLayer, probeLayer;
    // Holds for both sides at once: true asks for one enter on each, false for none on either.
    bool reports;
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, OverlapReportsToBothSidesWhenAllowed) {
    const PairCase& k = GetParam();
    // Switched off for every row, but it only matters to the row that puts the zone on layer 8 and
    // the probe on 9. The other rows show that unrelated layers are left alone.
    Layers::SetCollide(8, 9, false);
    // A mass of 1 gives the zone a body and 0 leaves a bare collider. The body is then made
    // kinematic so that the zone stays in place like the bare one.
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, k.zoneHasBody ? 1.0f : 0.0f, true);
    if (k.zoneHasBody) Body(zone)->SetIsKinematic(true);
    zone->SetLayer(k.zoneLayer);
    GameObject* probe = k.probeHasBody ? Probe({0.5f, 0, 0}, k.probeIsTrigger)
                                       : Ball("Probe", {0.5f, 0, 0}, 0.25f, 0, k.probeIsTrigger);
    probe->SetLayer(k.probeLayer);
    // Both recorders are in place before the first step, so the enter cannot be missed. Running
    // three steps afterwards also shows that the enter is not repeated while the overlap lasts.
    auto* zoneRec = zone->AddComponent<Recorder>();
    auto* probeRec = probe->AddComponent<Recorder>();
    Steps(3);
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), k.reports ? 1 : 0);
    EXPECT_EQ(probeRec->Count("TriggerEnter"), k.reports ? 1 : 0);
    if (k.reports) {
        // Each side is told of the other's collider, not of its own.
        EXPECT_EQ(zoneRec->First("TriggerEnter")->other, Col(probe));
        EXPECT_EQ(probeRec->First("TriggerEnter")->other, Col(zone));
    }
    // Checked in every row: a pair with a trigger in it sends no collision messages, whether or
    // not it reports as a trigger.
    EXPECT_EQ(zoneRec->Count("CollisionEnter") + probeRec->Count("CollisionEnter"), 0);
}

// The rows spell out the rule: one of the two needs a body, and their layers must be allowed to
// meet. Which side has the body does not matter, and two triggers do report to each other if one
// of them has a body. Without a body on either side nothing is reported, even though the shapes
// overlap.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"ZoneAndBody", false, true, false, 0, 0, true},
                      PairCase{"BodyZoneAndStaticCollider", true, false, false, 0, 0, true},
                      PairCase{"TriggerWithBodyInZone", false, true, true, 0, 0, true},
                      PairCase{"TwoTriggersWithoutBodies", false, false, true, 0, 0, false},
                      PairCase{"ZoneAndStaticCollider", false, false, false, 0, 0, false},
                      PairCase{"LayersThatDoNotCollide", false, true, false, 8, 9, false},
                      PairCase{"Layer31", false, true, false, 31, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The sensor has no body of its own, so its collider belongs to the car's body. Its box of 3 by 2
// by 6 encloses the car's 2 by 1 by 4, so the two do overlap, and only their shared body keeps
// them from reporting.
TEST_F(TriggerTest, CollidersOfOneBodyNeverPair) {
    GameObject* car = Box("Car", {0, 0, 0}, {2, 1, 4}, 1);
    Body(car)->SetIsKinematic(true);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->GetTransform()->SetParent(car->GetTransform(), false);
    auto* box = sensor->AddComponent<BoxCollider>();
    box->SetSize({3, 2, 6});
    box->SetIsTrigger(true);
    auto* carRec = car->AddComponent<Recorder>();
    auto* sensorRec = sensor->AddComponent<Recorder>();
    Steps(3);
    // The whole log is compared rather than the enters alone, so a stray stay, exit or collision
    // would fail the test too.
    EXPECT_EQ(carRec->log.size(), 0u);
    EXPECT_EQ(sensorRec->log.size(), 0u);
}

// The obstacle has no body, so the pair counts only through the car's body, which the child sensor
// belongs to. The message must then reach both the object that holds the collider and the object
// that holds the body.
TEST_F(TriggerTest, ChildTriggerReportsToItsObjectAndToTheBodysObject) {
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, 1);
    Body(car)->SetIsKinematic(true);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->GetTransform()->SetParent(car->GetTransform(), false);
    // Three units ahead keeps the obstacle clear of the car's own box, which ends at z = 0.5 while
    // the ball starts at 2.75. What the car hears can therefore only come through the sensor.
    sensor->GetTransform()->SetLocalPosition({0, 0, 3});
    auto* box = sensor->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    GameObject* obstacle = Ball("Obstacle", {0, 0, 3}, 0.25f, 0);
    auto* carRec = car->AddComponent<Recorder>();
    auto* sensorRec = sensor->AddComponent<Recorder>();
    Steps(2);
    // Fatal on failure, because the entry is read through a pointer below.
    ASSERT_EQ(sensorRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(carRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(sensorRec->First("TriggerEnter")->other, Col(obstacle));
}

// Of the six steps the first brings the enter and the other five a stay each, so no step delivers
// both. The longer frame at the end then raises the stays from 5 to 7, which shows that they
// follow physics steps and not frames.
TEST_F(TriggerTest, StayComesOncePerStepAfterTheEnter) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    Probe({0, 0, 0});
    auto* rec = zone->AddComponent<Recorder>();
    Steps(6);
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    EXPECT_EQ(rec->Count("TriggerStay"), 5);
    // Two steps in one frame give two stays.
    Tick(0.04);
    EXPECT_EQ(rec->Count("TriggerStay"), 7);
}

TEST_F(TriggerTest, MovingOutExitsAndMovingInEntersAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* probe = Probe({0, 0, 0});
    auto* rec = zone->AddComponent<Recorder>();
    Steps(2);
    // The zone reaches only to x = 1, so a ball of radius 0.25 at x = 5 is well outside. The move
    // goes through the transform, and the next step has to pick it up from there.
    probe->GetTransform()->SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerExit"), 1);
    probe->GetTransform()->SetPosition({0.5f, 0, 0});
    Steps(2);
    // One enter from the start and one from coming back, which needs the exit to have ended the
    // first overlap.
    EXPECT_EQ(rec->Count("TriggerEnter"), 2);
}

// The first two take the probe out of the simulation; the last two leave both colliders in it and
// only forbid the pair. That difference decides whether an exit is sent.
enum class Switch { DeactivateObject, DisableCollider, IgnorePair, LayerMatrix };

struct SwitchCase {
    const char* name;
    Switch how;
    bool exits;  // the pair is still there but no longer considered
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TriggerSwitchTest : public TriggerTest, public ::testing::WithParamInterface<SwitchCase> {};

// Switching a side off inside a trigger sends no exit; ignoring the pair, by the pair or by the
// layer matrix, exits on both sides. Either way, switching on again enters again.
TEST_P(TriggerSwitchTest, SwitchingOffAndOnAgainInsideATrigger) {
    const SwitchCase& k = GetParam();
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* probe = Probe({0, 0, 0});
    // The two layers differ so that the layer matrix case can switch off just this combination.
    zone->SetLayer(9);
    probe->SetLayer(8);
    auto* zoneRec = zone->AddComponent<Recorder>();
    auto* probeRec = probe->AddComponent<Recorder>();
    // True means that the pair takes part. The two ignore calls ask the opposite question, so they
    // get the negated value.
    auto setOn = [&](bool on) {
        switch (k.how) {
            case Switch::DeactivateObject:
                probe->SetActive(on);
                break;
            case Switch::DisableCollider:
                Col(probe)->SetEnabled(on);
                break;
            case Switch::IgnorePair:
                Physics::IgnoreCollision(Col(zone), Col(probe), !on);
                break;
            case Switch::LayerMatrix:
                Physics::IgnoreLayerCollision(8, 9, !on);
                break;
        }
    };
    Steps(2);
    // Everything below counts from an overlap that has already been reported, so the test stops
    // here if there is none.
    ASSERT_EQ(zoneRec->Count("TriggerEnter"), 1);
    setOn(false);
    Steps(3);
    const int exits = k.exits ? 1 : 0;
    EXPECT_EQ(zoneRec->Count("TriggerExit"), exits);
    EXPECT_EQ(probeRec->Count("TriggerExit"), exits);
    if (k.exits) {
        EXPECT_EQ(zoneRec->First("TriggerExit")->other, Col(probe));
    }
    // Read only after three steps in the switched-off state, so the two steps that follow must add
    // nothing at all.
    const int staysBefore = zoneRec->Count("TriggerStay");
    Steps(2);
    EXPECT_EQ(zoneRec->Count("TriggerStay"), staysBefore);
    setOn(true);
    Steps(2);
    // The first enter plus a new one: the old overlap must have been forgotten even in the cases
    // that sent no exit.
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), 2);
    EXPECT_EQ(probeRec->Count("TriggerEnter"), 2);
    // Switching on again must not deliver a belated exit for the overlap that was cut off.
    EXPECT_EQ(zoneRec->Count("TriggerExit"), exits);
}

INSTANTIATE_TEST_SUITE_P(Switches, TriggerSwitchTest,
                         ::testing::Values(SwitchCase{"DeactivateObject", Switch::DeactivateObject, false},
                                           SwitchCase{"DisableCollider", Switch::DisableCollider, false},
                                           SwitchCase{"IgnorePair", Switch::IgnorePair, true},
                                           SwitchCase{"LayerMatrix", Switch::LayerMatrix, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ObjectActivatedInsideATriggerEntersOnTheNextStep) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* rec = zone->AddComponent<Recorder>();
    GameObject* probe = Probe({0, 0, 0});
    probe->SetActive(false);
    Steps(3);
    EXPECT_EQ(rec->log.size(), 0u);
    probe->SetActive(true);
    // A single frame, so the enter may not lag a step behind the activation.
    Tick();
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
}

TEST_F(TriggerTest, TriggerSwitchedOnAroundABodyEntersOnTheNextStep) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    // Disabled before the probe exists, so the overlap cannot be reported until the zone is
    // switched on around it.
    Col(zone)->SetEnabled(false);
    auto* rec = zone->AddComponent<Recorder>();
    Probe({0, 0, 0});
    Steps(2);
    Col(zone)->SetEnabled(true);
    Tick();
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
}

TEST_F(TriggerTest, DestroyingTheOtherInsideEnterStopsItsMessages) {
    struct Eater : Behaviour {
        void OnTriggerEnter(Collider* other) override { Destroy(other->GetGameObject()); }
    };
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    // Must be added before the recorder: the eater then handles the enter first and the probe is
    // already destroyed when the recorder's turn comes.
    zone->AddComponent<Eater>();
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* probe = Probe({0, 0, 0});
    probe->AddComponent<Recorder>();
    // Turns false once the object is gone, which the plain pointer cannot show.
    Ref<GameObject> ref(probe);
    Steps(3);
    EXPECT_FALSE(ref);
    // The recorder after the eater never hears of the eaten probe, and no stay or exit follows.
    EXPECT_EQ(zoneRec->log.size(), 0u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Notes the order of Start and the physics messages it hears.
struct StartProbe : Behaviour {
    std::vector<std::string> order;
    void Start() override { order.push_back("Start"); }
    void OnTriggerEnter(Collider*) override { order.push_back("TriggerEnter"); }
    void OnCollisionEnter(const Collision&) override { order.push_back("CollisionEnter"); }
    void OnCollisionStay(const Collision&) override { order.push_back("CollisionStay"); }
};

// Runs its action in its first FixedUpdate.
struct InStep : Behaviour {
    std::function<void()> action;
    void FixedUpdate() override {
        // The action is moved out and the member emptied before the call, so it runs once and
        // later steps find nothing to do. Until a test sets an action, the component does nothing.
        if (auto a = std::exchange(action, {})) a();
    }
};

struct StartCase {
    const char* name;
    bool restingBox;  // add the probe to a box resting on the ground, else spawn it inside a trigger
    const char* firstMessage;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Built on the plain physics fixture because the resting box needs gravity; the trigger case turns
// it off itself.
class StartBeforeContactTest : public PhysicsTest, public ::testing::WithParamInterface<StartCase> {};

// The new component appears in the middle of a step, from a FixedUpdate, and has a contact waiting
// for it in that step or the next. Its Start must still run before that message, and the message
// must not be lost for it.
TEST_P(StartBeforeContactTest, ComponentsMadeInAStepStartBeforeTheirFirstContact) {
    const StartCase& k = GetParam();
    StartProbe* probe = nullptr;
    GameObject* host = GameObject::Create("Host");
    auto* step = host->AddComponent<InStep>();
    if (k.restingBox) {
        Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
        GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
        // The contact is already established when the probe is added, so the first message it can
        // hear is a stay and not an enter.
        Steps(10);
        // The box is captured by value because that variable ends with this block, before the
        // action runs. The probe pointer lives to the end of the test and is captured by reference
        // so that the action can fill it in.
        step->action = [&probe, box] { probe = box->AddComponent<StartProbe>(); };
    } else {
        Physics::SetGravity(Vector3::Zero());
        Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        step->action = [&] {
            GameObject* spawned = Ball("Spawned", {0, 0, 0}, 0.25f, 1);
            Body(spawned)->SetIsKinematic(true);
            probe = spawned->AddComponent<StartProbe>();
        };
    }
    Steps(2);
    ASSERT_NE(probe, nullptr);
    ASSERT_GE(probe->order.size(), 2u);
    EXPECT_EQ(probe->order[0], "Start");
    EXPECT_EQ(probe->order[1], k.firstMessage) << "the first message still comes";
}

INSTANTIATE_TEST_SUITE_P(Spawns, StartBeforeContactTest,
                         ::testing::Values(StartCase{"SpawnedInsideATrigger", false, "TriggerEnter"},
                                           StartCase{"AddedToARestingBox", true, "CollisionStay"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ComponentAddedByAnEarlierHandlerStartsBeforeItsMessage) {
    // The zone's first enter adds a handler to the zone itself, which hears the second enter of the
    // same step.
    struct Adder : Behaviour {
        // Doubles as the guard that keeps the second enter from adding another handler.
        StartProbe* added = nullptr;
        void OnTriggerEnter(Collider*) override {
            if (!added) added = GetGameObject()->AddComponent<StartProbe>();
        }
    };
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    // The two balls end at x = -0.25 and x = 0.25, so both lie inside the zone without touching
    // each other and give it two enters in one step.
    Probe({-0.5f, 0, 0});
    Probe({0.5f, 0, 0});
    auto* adder = zone->AddComponent<Adder>();
    Steps(1);
    ASSERT_NE(adder->added, nullptr);
    // Exactly one enter: the new handler does not hear the message during which it was added, only
    // the one after it.
    EXPECT_EQ(adder->added->order, (std::vector<std::string>{"Start", "TriggerEnter"}));
}

}  // namespace
}  // namespace physics_test
