// The 2D world: falling and landing, contacts and triggers, layers, queries, drag and moves.
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2DModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// Behaviour that turns each 2D physics message into a log entry, so a test can step the world
// first and check afterwards what was sent, how often and in which order.
class Recorder2D : public Behaviour {
  public:
    struct Entry {
        std::string kind;
        Collider2D* other = nullptr;
        Vector2 relativeVelocity, normal;
        // Trigger messages carry no contact data, so their entries keep 0 here and zero vectors
        // above.
        int contacts = 0;
    };
    std::vector<Entry> log;
    int Count(const std::string& kind) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Entry& e : log) n += e.kind == kind;
        return n;
    }
    // Returns null if no such message came. The pointer goes into log, so it is good only until
    // the next message is appended; take it after the last step.
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : log)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter2D(Collider2D* other) override {
        log.push_back(Entry{"TriggerEnter", other, {}, {}, 0});
    }
    void OnTriggerStay2D(Collider2D* other) override {
        log.push_back(Entry{"TriggerStay", other, {}, {}, 0});
    }
    void OnTriggerExit2D(Collider2D* other) override {
        log.push_back(Entry{"TriggerExit", other, {}, {}, 0});
    }

  private:
    void Add(const char* kind, const Collision2D& c) {
        // An empty contact list gives a zero normal, since reading contacts[0] would then be out
        // of range.
        log.push_back(Entry{kind, c.collider, c.relativeVelocity,
                            c.contacts.empty() ? Vector2{} : c.contacts[0].normal, c.ContactCount()});
    }
};

// Builds on RuntimeTest directly and not on PhysicsTest, so the fixture installs the 2D module
// without the 3D one.
class Physics2DTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        // The base must run first, as Install needs the runtime that Rt() returns. The layer
        // matrix, gravity and trigger flag are global, so they are set anew for each test.
        RuntimeTest::SetUp();
        RegisterPhysicsTypes();
        Physics2DModule::Install(Rt());
        Layers::ResetCollisions();
        Physics2D::SetGravity({0, -9.81f});
        Physics2D::queriesHitTriggers = true;
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        // LayerMatrixFiltersContacts switches a layer pair off, and the global matrix would carry
        // that into tests of other fixtures.
        Layers::ResetCollisions();
    }
    // A body (none for Static when withBody is false) with a box collider.
    static GameObject* Box2(const char* name, const Vector2& at, const Vector2& size, bool withBody,
                            RigidbodyType2D type = RigidbodyType2D::Dynamic, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        // The depth of 3 is there to be checked: the 2D simulation writes x and y and must leave z
        // alone.
        go->GetTransform()->SetPosition({at.x, at.y, 3});
        // With withBody false the type is ignored. Callers then pass Static merely to get to the
        // trigger argument after it.
        if (withBody) go->AddComponent<Rigidbody2D>()->SetBodyType(type);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // Unlike Box2 this always adds a body, and gravity is off for it by default, so a circle stays
    // where it is put until a test moves it.
    static GameObject* Circle2(const char* name, const Vector2& at, float radius, bool trigger,
                               float gravityScale = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<Rigidbody2D>()->SetGravityScale(gravityScale);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }
    static Rigidbody2D* Body(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
    // Asking for the base type finds a box or a circle alike.
    static Collider2D* Col(GameObject* go) { return go->GetComponent<Collider2D>(); }
    void Steps(int n) { Ticks(n, 0.02); }
};

TEST_F(Physics2DTest, ABoxFallsAndLands) {
    GameObject* ground = Box2("Ground", {0, -0.5f}, {20, 1}, false);
    GameObject* box = Box2("Box", {0, 3}, {1, 1}, true);
    auto* boxRec = box->AddComponent<Recorder2D>();
    auto* groundRec = ground->AddComponent<Recorder2D>();
    Steps(100);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_EQ(box->GetTransform()->Position().z, 3.0f);
    EXPECT_NEAR(box->GetTransform()->EulerAngles().z, 0.0f, 0.5f);
    // Exactly one enter on each side: resting contact must not break and start again.
    ASSERT_EQ(boxRec->Count("CollisionEnter"), 1);
    ASSERT_EQ(groundRec->Count("CollisionEnter"), 1);
    const auto* e = boxRec->First("CollisionEnter");
    EXPECT_EQ(e->other, Col(ground));
    // Landing after a 2.5 m fall at about 7 m/s: the ground's velocity minus the box's points up, as
    // does the normal from the ground to the box.
    EXPECT_GT(e->relativeVelocity.y, 6.0f);
    EXPECT_NEAR(e->normal.y, 1.0f, 1e-3f);
    EXPECT_GE(e->contacts, 1);
    // Each side sees the contact from its own view, so the ground's normal and relative velocity
    // are the box's with the sign turned.
    EXPECT_NEAR(groundRec->First("CollisionEnter")->normal.y, -1.0f, 1e-3f);
    EXPECT_LT(groundRec->First("CollisionEnter")->relativeVelocity.y, -6.0f);
    // The 2.5 m fall takes about 0.71 s, or 36 of the 100 steps, which leaves some 64 for stay
    // messages.
    EXPECT_GT(boxRec->Count("CollisionStay"), 50);
}

// One zone and probe pairing. The zone is always a trigger, and it is a kinematic body if
// zoneHasBody is set, otherwise a collider without a body.
struct Pair2DCase {
    const char* name;
    bool zoneHasBody;
    RigidbodyType2D probeType;
    bool probeTrigger;
    bool reports;
};

class Trigger2DPairTest : public Physics2DTest, public ::testing::WithParamInterface<Pair2DCase> {};

// Trigger messages need a dynamic body on one side, so kinematic against static or kinematic stays
// silent. Both objects are checked, because a reported overlap goes to each of them.
TEST_P(Trigger2DPairTest, OverlapsNeedADynamicSide) {
    const Pair2DCase& k = GetParam();
    GameObject* zone = Box2("Zone", {0, 0}, {2, 2}, k.zoneHasBody, RigidbodyType2D::Kinematic, true);
    // The probe covers x 0.25 to 0.75, well inside the zone's -1 to 1, so the shapes overlap in
    // every case and the body types alone decide.
    GameObject* probe = Box2("Probe", {0.5f, 0}, {0.5f, 0.5f}, true, k.probeType, k.probeTrigger);
    // Keeps a dynamic probe from falling during the steps.
    Body(probe)->SetGravityScale(0);
    auto* zoneRec = zone->AddComponent<Recorder2D>();
    auto* probeRec = probe->AddComponent<Recorder2D>();
    Steps(3);
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), k.reports ? 1 : 0);
    EXPECT_EQ(probeRec->Count("TriggerEnter"), k.reports ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Trigger2DPairTest,
    ::testing::Values(Pair2DCase{"DynamicInZone", false, RigidbodyType2D::Dynamic, false, true},
                      Pair2DCase{"TriggerInTrigger", false, RigidbodyType2D::Dynamic, true, true},
                      Pair2DCase{"KinematicInStaticZone", false, RigidbodyType2D::Kinematic, false, false},
                      Pair2DCase{"KinematicInKinematicZone", true, RigidbodyType2D::Kinematic, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one pair through its life. Leaving the zone sends an exit, while deactivating the object
// or disabling the collider drops the pair silently, and switching it back on counts as a new
// enter.
TEST_F(Physics2DTest, TriggerStaysEachStepAndExitsWhenLeftButNotWhenSwitchedOff) {
    GameObject* zone = Box2("Zone", {0, 0}, {2, 2}, false, RigidbodyType2D::Static, true);
    GameObject* probe = Circle2("Probe", {0, 0}, 0.25f, true);
    auto* rec = zone->AddComponent<Recorder2D>();
    Steps(5);
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    // The first of the five steps sends the enter and the other four a stay each.
    EXPECT_EQ(rec->Count("TriggerStay"), 4);
    // Deactivates the whole object; further down the collider alone is disabled, and both must act
    // alike.
    probe->SetActive(false);
    Steps(3);
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
    probe->SetActive(true);
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerEnter"), 2);
    Col(probe)->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
    Col(probe)->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerEnter"), 3);
    // Moves the probe clear of the zone while both stay enabled, the one change in this test that
    // sends an exit.
    probe->GetTransform()->SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(rec->Count("TriggerExit"), 1);
}

TEST_F(Physics2DTest, ChildCollidersBelongToTheBodyAndNeverTouchIt) {
    GameObject* car = Circle2("Car", {0, 0}, 0.5f, false);
    GameObject* sensor = GameObject::Create("Front");
    sensor->GetTransform()->SetParent(car->GetTransform(), false);
    auto* box = sensor->AddComponent<BoxCollider2D>();
    // The sensor reaches 1 to each side and so encloses the car's circle of radius 0.5. The empty
    // logs below thus show that colliders of one body are not paired with each other.
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    auto* carRec = car->AddComponent<Recorder2D>();
    auto* sensorRec = sensor->AddComponent<Recorder2D>();
    Steps(3);
    EXPECT_EQ(box->AttachedRigidbody(), Body(car));
    EXPECT_TRUE(carRec->log.empty());
    EXPECT_TRUE(sensorRec->log.empty());
    // The sensor moves with the car and reports to both objects.
    Box2("Obstacle", {3, 0}, {0.5f, 0.5f}, false);
    Body(car)->SetVelocity({5, 0});
    // In 0.4 s the car moves 2 m. The sensor's front goes from x 1 to 3, past the obstacle's near
    // face at 2.75, but the car's own circle only gets to 2.5. The car's trigger message therefore
    // comes from its child.
    Steps(20);
    EXPECT_EQ(sensorRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(carRec->Count("TriggerEnter"), 1);
}

TEST_F(Physics2DTest, LayerMatrixFiltersContacts) {
    // Layer 31 is the highest bit of a 32-bit mask, where a wrong shift or sign would show first.
    Layers::SetCollide(3, 31, false);
    GameObject* ground = Box2("Ground", {0, -0.5f}, {20, 1}, false);
    ground->SetLayer(31);
    GameObject* box = Box2("Box", {0, 1}, {1, 1}, true);
    box->SetLayer(3);
    // In 1.2 s a free fall covers about 7 m, whereas a box stopped by the ground would stay near y
    // 0.5.
    Steps(60);
    EXPECT_LT(box->GetTransform()->Position().y, -2.0f);
}

TEST_F(Physics2DTest, DragTeleportAndKinematicMoves) {
    Physics2D::SetGravity({0, 0});
    GameObject* puck = Circle2("Puck", {0, 0}, 0.25f, false);
    Body(puck)->SetDrag(2);
    Body(puck)->SetVelocity({10, 0});
    Steps(10);
    // Each step divides the velocity by 1 + dt * drag, here 1.04, so ten steps leave 10 / 1.04^10,
    // about 6.76. Drag applied as a factor of 1 - dt * drag would give about 6.65 and fail.
    EXPECT_NEAR(Body(puck)->Velocity().x, 10 * std::pow(1 / (1 + 0.02f * 2), 10.0f), 1e-3f);
    // Writing the transform teleports the body but leaves its velocity. One more step adds about
    // 0.13 to x, which is why x is checked with a limit and y exactly.
    puck->GetTransform()->SetPosition({-20, 5, 0});
    Tick();
    EXPECT_NEAR(puck->GetTransform()->Position().y, 5.0f, 1e-4f);
    EXPECT_LT(puck->GetTransform()->Position().x, -19.8f);

    GameObject* platform = Box2("Platform", {0, -5}, {2, 0.5f}, true, RigidbodyType2D::Kinematic);
    Tick();
    // Both targets are requested together and reached within the next tick. The body's velocity
    // reads zero afterwards, so the move does not carry on.
    Body(platform)->MovePosition({1, -5});
    Body(platform)->MoveRotation(30);
    Tick();
    EXPECT_NEAR(platform->GetTransform()->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Body(platform)->Rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(platform->GetTransform()->EulerAngles().z, 30.0f, 1e-2f);
    EXPECT_EQ(Body(platform)->Velocity(), Vector2(0, 0));
}

TEST_F(Physics2DTest, QueriesFollowMasksAndTriggers) {
    GameObject* wall = Box2("Wall", {5, 0}, {1, 4}, false);
    wall->SetLayer(8);
    GameObject* zone = Box2("Zone", {2, 0}, {1, 4}, false, RigidbodyType2D::Static, true);
    Tick();
    // The zone covers x 1.5 to 2.5 and the wall 4.5 to 5.5, both y -2 to 2, so the ray meets the
    // zone first, at 1.5.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, Col(zone));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // The mask holds layer 8 alone, so the ray passes through the zone and stops at the wall's
    // near face.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask(1u << 8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, Col(wall));
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    // A length of 1 ends before the zone's face at 1.5.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    // From inside the wall the ray does not report it.
    EXPECT_FALSE(Physics2D::Raycast({5, 0}, {1, 0}, 10, LayerMask(1u << 8)));

    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.2f), Col(zone));
    // The circle spans x 2.3 to 4.7 and so reaches into both the zone and the wall.
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 0}, 1.2f).size(), 2u);
    // The circle's box reaches the wall's corner, the circle does not.
    EXPECT_EQ(Physics2D::OverlapCircle({5.8f, 2.3f}, 0.4f), nullptr);
    // Size is the full edge length, so turned by 45 degrees the box is a diamond reaching 0.707
    // from its centre. The wall's corner (5.5, 2) is off by 0.5 and 0.6, a sum of 1.1, and stays
    // outside. The next box has its lower tip at 2.4 - 0.707 = 1.69, below the wall's top at 2.
    EXPECT_EQ(Physics2D::OverlapBox({6.0f, 2.6f}, {1, 1}, 45), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({5.0f, 2.4f}, {1, 1}, 45), Col(wall));
    // The flag applies to overlaps and rays alike, so the same ray as before now reports the wall
    // behind the zone.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.2f), nullptr);
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    EXPECT_EQ(hit.collider, Col(wall));
}

}  // namespace
}  // namespace physics_test
