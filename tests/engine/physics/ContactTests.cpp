// Collision messages: who gets them, their signs, their lifecycle and their safety.
#include <cstddef>
#include <new>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

struct StrikeCase {
    const char* name;
    bool otherMoves;  // the struck object is a moving body, else a collider without a body
    Vector3 otherVelocity;
};

class StrikeTest : public PhysicsTest, public ::testing::WithParamInterface<StrikeCase> {};

// A ball at 5 m/s along +x meets the other object; both sides must see the velocities from before the
// step and normals pointing at themselves, so that relativeVelocity · normal is the closing speed.
TEST_P(StrikeTest, RelativeVelocityAndNormalPointAtTheReceiver) {
    const StrikeCase& k = GetParam();
    Physics::SetGravity(Vector3::Zero());
    GameObject* striker = Ball("Striker", {0, 0, 0}, 0.5f, 1);
    Body(striker)->SetAngularDrag(0);
    GameObject* other =
        k.otherMoves ? Ball("Other", {2.0f, 0, 0}, 0.5f, 1) : Box("Other", {2.0f, 0, 0}, {1, 1, 1}, 0);
    auto* mine = striker->AddComponent<Recorder>();
    auto* theirs = other->AddComponent<Recorder>();
    Tick();
    Body(striker)->SetVelocity({5, 0, 0});
    if (k.otherMoves) Body(other)->SetVelocity(k.otherVelocity);

    for (int i = 0; i < 50 && !mine->First("CollisionEnter"); ++i) Tick();
    const Recorder::Entry* a = mine->First("CollisionEnter");
    const Recorder::Entry* b = theirs->First("CollisionEnter");
    ASSERT_TRUE(a && b);
    const Vector3 closing = k.otherVelocity - Vector3{5, 0, 0};
    EXPECT_NEAR(a->relativeVelocity.x, closing.x, 1e-4f);
    EXPECT_NEAR(b->relativeVelocity.x, -closing.x, 1e-4f);
    EXPECT_NEAR(a->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(b->normal.x, 1.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(a->relativeVelocity, a->normal), 4.9f);
    EXPECT_GT(Vector3::Dot(b->relativeVelocity, b->normal), 4.9f);
    EXPECT_GT(Vector3::Dot(a->impulse, a->normal), 0.0f);
    EXPECT_EQ(a->other, Col(other));
    EXPECT_EQ(a->otherObject, other);
    EXPECT_EQ(a->otherBody, k.otherMoves ? Body(other) : nullptr);
    EXPECT_EQ(b->other, Col(striker));
    EXPECT_EQ(b->otherBody, Body(striker));
    EXPECT_GE(a->contacts, 1);
}

INSTANTIATE_TEST_SUITE_P(Pairs, StrikeTest,
                         ::testing::Values(StrikeCase{"StaticBox", false, {}},
                                           StrikeCase{"MovingBall", true, {-3, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ContactsEnterOnceStayEachStepAndExitWhenApart) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.55f, 0}, {1, 1, 1}, 1);
    auto* rec = box->AddComponent<Recorder>();
    Steps(30);
    ASSERT_EQ(rec->Count("CollisionEnter"), 1);
    const int stays = rec->Count("CollisionStay");
    EXPECT_GE(stays, 20);
    Steps(5);
    EXPECT_EQ(rec->Count("CollisionStay"), stays + 5);
    EXPECT_EQ(rec->Count("CollisionExit"), 0);
    box->GetTransform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(rec->Count("CollisionExit"), 1);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
}

// Contacts between objects without handlers are left to the simulation; a handler that arrives
// while they touch must still hear the contact go on (stay, never enter) and end.
struct LateHandlerCase {
    const char* name;
    bool onGround;     // the handler goes on the static ground, else on the resting box
    bool readdedOnce;  // a first handler is destroyed while touching and a second one added
};

void PrintTo(const LateHandlerCase& c, std::ostream* os) {
    *os << c.name;
}

class LateHandlerTest : public PhysicsTest, public ::testing::WithParamInterface<LateHandlerCase> {};

TEST_P(LateHandlerTest, HandlerAddedWhileTouchingHearsStayThenExit) {
    const LateHandlerCase& k = GetParam();
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    GameObject* host = k.onGround ? ground : box;
    Steps(20);  // resting, with no one listening
    Recorder* rec = host->AddComponent<Recorder>();
    Steps(3);
    if (k.readdedOnce) {
        ASSERT_EQ(rec->Count("CollisionStay"), 3);
        Runtime::Get().Destroy(rec);
        Steps(3);
        rec = host->AddComponent<Recorder>();
        Steps(3);
    }
    EXPECT_EQ(rec->Count("CollisionEnter"), 0);
    EXPECT_EQ(rec->Count("CollisionStay"), 3);
    ASSERT_NE(rec->First("CollisionStay"), nullptr);
    EXPECT_EQ(rec->First("CollisionStay")->otherObject, k.onGround ? box : ground);
    box->GetTransform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(rec->Count("CollisionExit"), 1);
    EXPECT_EQ(rec->Count("CollisionEnter"), 0);
    // Landing again is a new contact.
    box->GetTransform()->SetPosition({0, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, LateHandlerTest,
                         ::testing::Values(LateHandlerCase{"OnTheBox", false, false},
                                           LateHandlerCase{"OnTheGround", true, false},
                                           LateHandlerCase{"ReaddedOnTheBox", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChildCollidersOfABodyReportToTheBodysObjectOnly) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    auto* groundRec = ground->AddComponent<Recorder>();
    GameObject* root = GameObject::Create("Car");
    root->GetTransform()->SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>()->SetMass(10);
    GameObject* part = GameObject::Create("Chassis");
    part->GetTransform()->SetParent(root->GetTransform(), false);
    part->GetTransform()->SetLocalPosition({0, -0.25f, 0});
    part->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 3});
    auto* rootRec = root->AddComponent<Recorder>();
    auto* partRec = part->AddComponent<Recorder>();
    Steps(40);
    const Recorder::Entry* e = rootRec->First("CollisionEnter");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->self, part->GetComponent<BoxCollider>());
    EXPECT_EQ(partRec->log.size(), 0u);
    const Recorder::Entry* g = groundRec->First("CollisionEnter");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->otherBody, Body(root));
    EXPECT_EQ(g->otherObject, root);
    EXPECT_EQ(g->other, part->GetComponent<BoxCollider>());
    EXPECT_NEAR(
        part->GetComponent<BoxCollider>()->AttachedRigidbody()->GetGameObject()->GetTransform()->Position().y,
        0.5f, 0.05f);
}

struct LayerCase {
    const char* name;
    bool collide;
};

class LayerMatrixContactTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixContactTest, MatrixDecidesWhetherABoxLandsOrFallsThrough) {
    Layers::SetCollide(8, 31, GetParam().collide);
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    ground->SetLayer(31);
    GameObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, 1);
    box->SetLayer(8);
    auto* rec = box->AddComponent<Recorder>();
    Steps(60);
    if (GetParam().collide) {
        EXPECT_EQ(rec->Count("CollisionEnter"), 1);
        EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.05f);
    } else {
        EXPECT_EQ(rec->log.size(), 0u);
        EXPECT_LT(box->GetTransform()->Position().y, -2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixContactTest,
                         ::testing::Values(LayerCase{"Colliding", true}, LayerCase{"Ignored", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerChangedAtRunTimeIsFilteredFromTheNextStep) {
    Layers::SetCollide(8, 9, false);
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    ground->SetLayer(9);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Steps(10);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.05f);
    box->SetLayer(8);
    Steps(30);
    EXPECT_LT(box->GetTransform()->Position().y, -0.5f);
}

// The ground, a collider without a body, is checked on the same steps as the bodies.
TEST_F(PhysicsTest, StaticColliderLayerChangedAtRunTimeIsFilteredFromTheNextStep) {
    Layers::SetCollide(8, 9, false);
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    box->SetLayer(8);
    Steps(10);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.05f);
    ground->SetLayer(9);
    Steps(30);
    EXPECT_LT(box->GetTransform()->Position().y, -0.5f);
}

// Destroys objects from inside its own contact message. Counts go to the test, which outlives the
// destroyed components.
class Destroyer : public Behaviour {
  public:
    enum class Target { Self, Other, Both } target = Target::Self;
    int* calls = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        ++*calls;
        if (target != Target::Other) Destroy(GetGameObject());
        if (target != Target::Self) Destroy(c.gameObject);
    }
    void OnCollisionStay(const Collision&) override { ++*calls; }
};

class Counter : public Behaviour {
  public:
    int* count = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*count; }
    void OnCollisionStay(const Collision&) override { ++*count; }
    void OnCollisionExit(const Collision&) override { ++*count; }
};

struct DestroyCase {
    const char* name;
    Destroyer::Target target;
};

class DestroyInCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallbackTest, LaterCallbacksOfThePairAreSkipped) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* a = Box("A", {0, 0, 0}, {1, 1, 1}, 1);
    GameObject* b = Box("B", {1.5f, 0, 0}, {1, 1, 1}, 1);
    int destroyerCalls = 0, heardAfterOnA = 0, heardByB = 0;
    auto* d = a->AddComponent<Destroyer>();
    d->target = GetParam().target;
    d->calls = &destroyerCalls;
    a->AddComponent<Counter>()->count = &heardAfterOnA;
    b->AddComponent<Counter>()->count = &heardByB;
    Ref<GameObject> refA(a), refB(b);
    Tick();
    Body(a)->SetVelocity({3, 0, 0});
    for (int i = 0; i < 40 && destroyerCalls == 0; ++i) Tick();
    ASSERT_EQ(destroyerCalls, 1);
    // Once a side is destroyed its pair is dead: the component after the destroyer hears nothing,
    // and B has heard at most the one message it may have had before A's turn.
    EXPECT_EQ(heardAfterOnA, 0);
    EXPECT_LE(heardByB, 1);
    const int before = heardByB;
    Steps(10);
    EXPECT_EQ(heardByB, before);
    EXPECT_EQ(destroyerCalls, 1);
    const bool aDead = GetParam().target != Destroyer::Target::Other;
    const bool bDead = GetParam().target != Destroyer::Target::Self;
    EXPECT_EQ(refA.Get() == nullptr, aDead);
    EXPECT_EQ(refB.Get() == nullptr, bDead);
}

INSTANTIATE_TEST_SUITE_P(Targets, DestroyInCallbackTest,
                         ::testing::Values(DestroyCase{"Self", Destroyer::Target::Self},
                                           DestroyCase{"Other", Destroyer::Target::Other},
                                           DestroyCase{"Both", Destroyer::Target::Both}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the walls out from inside its own message about the floor, once armed.
class WallBreaker : public Behaviour {
  public:
    enum class How { Destroy, Deactivate, DisableCollider } how = How::Destroy;
    GameObject* floor = nullptr;
    std::vector<GameObject*> walls;
    bool armed = false, done = false;
    void OnCollisionStay(const Collision& c) override {
        if (!armed || done || c.gameObject != floor) return;
        done = true;
        for (GameObject* w : walls) {
            if (how == How::Destroy) Destroy(w);
            if (how == How::Deactivate) w->SetActive(false);
            if (how == How::DisableCollider) w->GetComponent<Collider>()->SetEnabled(false);
        }
    }
};

// Counts what the box hears of the walls, before and after they were taken out.
class WallListener : public Behaviour {
  public:
    const WallBreaker* breaker = nullptr;
    int before = 0, after = 0;
    void OnCollisionStay(const Collision& c) override { Heard(c); }
    void OnCollisionEnter(const Collision& c) override { Heard(c); }

  private:
    void Heard(const Collision& c) {
        if (c.gameObject == breaker->floor) return;
        ++(breaker->done ? after : before);
    }
};

struct WallCase {
    const char* name;
    WallBreaker::How how;
};

class TakenOutInCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

// The box's contacts with the floor are read before those with the walls, which come later; a handler
// of the first takes the walls out, so that the rest of the step must not tell the box of them.
TEST_P(TakenOutInCallbackTest, LaterMessagesOfTheSameStepAboutThemAreDropped) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* breaker = box->AddComponent<WallBreaker>();
    breaker->how = GetParam().how;
    breaker->floor = floor;
    auto* listener = box->AddComponent<WallListener>();
    listener->breaker = breaker;
    const Vector3 places[] = {{1, 0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 1}, {0, 0.5f, -1}};
    for (int i = 0; i < 4; ++i)
        breaker->walls.push_back(Box("Wall", {20.0f + 3.0f * i, 0.5f, 0}, {1, 1, 1}, 0));
    Steps(5);
    for (int i = 0; i < 4; ++i) breaker->walls[i]->GetTransform()->SetPosition(places[i]);
    Steps(5);
    ASSERT_GT(listener->before, 0);
    breaker->armed = true;
    Steps(3);
    ASSERT_TRUE(breaker->done);
    EXPECT_EQ(listener->after, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, TakenOutInCallbackTest,
                         ::testing::Values(WallCase{"Destroyed", WallBreaker::How::Destroy},
                                           WallCase{"Deactivated", WallBreaker::How::Deactivate},
                                           WallCase{"ColliderDisabled", WallBreaker::How::DisableCollider}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parts made in two slots of memory, taken last freed first, so that a part made after another was
// freed takes its memory, and with it its place in the object's component list.
class SlotPart : public Behaviour {
  public:
    static void* operator new(size_t size) {
        if (size > kSlotSize || free_.empty()) throw std::bad_alloc();
        void* p = free_.back();
        free_.pop_back();
        return p;
    }
    static void operator delete(void* p) { free_.push_back(p); }

  private:
    static constexpr size_t kSlotSize = 1024;
    alignas(std::max_align_t) static inline unsigned char slots_[2][kSlotSize];
    static inline std::vector<void*> free_{slots_[1], slots_[0]};
};
class DeafPart : public SlotPart {
  public:
    bool HandlesPhysicsMessages() const override { return false; }
    int heard = 0;
    void OnCollisionStay(const Collision&) override { ++heard; }
};
class HearingPart : public SlotPart {
  public:
    int heard = 0;
    void OnCollisionStay(const Collision&) override { ++heard; }
};

TEST_F(PhysicsTest, ComponentsAddedOrReplacedWhileTouchingHearFromTheNextStep) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    int counted = 0;
    box->AddComponent<Counter>()->count = &counted;
    auto* deaf = box->AddComponent<DeafPart>();
    Steps(5);
    ASSERT_GT(counted, 0);
    EXPECT_EQ(deaf->heard, 0);
    auto* added = box->AddComponent<HearingPart>();
    Steps(3);
    EXPECT_EQ(added->heard, 3);
    // Both parts go, are freed at the end of a frame without a step, and come back in each other's
    // memory and places.
    Rt().Destroy(added);
    Rt().Destroy(deaf);
    Tick(0);
    auto* replaced = box->AddComponent<HearingPart>();
    auto* again = box->AddComponent<DeafPart>();
    ASSERT_EQ(static_cast<void*>(replaced), static_cast<void*>(deaf));
    Steps(3);
    EXPECT_EQ(replaced->heard, 3);
    EXPECT_EQ(again->heard, 0);
}

TEST_F(PhysicsTest, ExceptionInAHandlerIsLoggedAndOthersStillRun) {
    struct Thrower : Behaviour {
        void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
    };
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.55f, 0}, {1, 1, 1}, 1);
    box->AddComponent<Thrower>();
    auto* rec = box->AddComponent<Recorder>();
    LogCapture logs;
    Steps(15);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "boom"));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, IgnoredPairsStopTouchingWithAnExitAndMayTouchAgain) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    GameObject* lid = Box("Lid", {0, 1.5f, 0}, {1, 1, 1}, 1);
    auto* rec = box->AddComponent<Recorder>();
    Steps(10);
    ASSERT_EQ(rec->Count("CollisionEnter"), 2);
    Physics::IgnoreCollision(Col(box), Col(lid));
    EXPECT_TRUE(Physics::GetIgnoreCollision(Col(lid), Col(box)));
    Steps(40);
    // As when the layer matrix parts them: the pair that stopped being considered exits once.
    ASSERT_EQ(rec->Count("CollisionExit"), 1);
    EXPECT_EQ(rec->First("CollisionExit")->otherObject, lid);
    // The lid falls through the box onto the ground; queries still see both.
    EXPECT_NEAR(lid->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 0.1f).size(), 2u);
    lid->GetTransform()->SetPosition({0, 1.5f, 0});
    Physics::IgnoreCollision(Col(box), Col(lid), false);
    Steps(10);
    EXPECT_EQ(rec->Count("CollisionEnter"), 3);
    EXPECT_NEAR(lid->GetTransform()->Position().y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
