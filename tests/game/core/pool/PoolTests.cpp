/*
 * Drives a PoolManager through its public calls and checks what it hands out, how it counts and in
 * which order an object's callbacks run. The fixture makes one manager in the scene and a Crate
 * template in the asset scene. Copies of that template number themselves on Awake and write their
 * callbacks through a global pointer into the fixture's event list, so a test can tell which copy
 * it got and what happened to it. Takes and returns go through the manager, while time passes only
 * through the runtime's ticks. Parameterised suites cover the growth of a pool and the reset of a
 * physics body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "tests/support/RuntimeFixture.h"

using DunorGame::GlobalComponent::IInitable;
using DunorGame::GlobalComponent::PoolManager;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

namespace {

// Points at the running fixture's event list between SetUp and TearDown and is null outside them,
// which Note checks before it writes.
std::vector<std::string>* g_events = nullptr;
// Reset in SetUp, so the numbers that tests expect start from 1 each time.
int g_made = 0;

// Records its callbacks in g_events as "<tag> <callback>".
class Probe : public engine::Behaviour, public IInitable {
  public:
    std::string tag = "probe";
    int made = 0;  // creation order of the copies
    // The increment comes first, so the first copy is 1 and a template, which gets no Awake, keeps
    // 0.
    void Awake() override {
        made = ++g_made;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Init() override { Note("Init"); }
    void DeInit() override { Note("DeInit"); }
    // Reads tag at the moment of the call, so an event carries the tag the component has then.
    void Note(const char* what) {
        if (g_events) g_events->push_back(tag + " " + what);
    }
};

// Adds no behaviour. It gives a root components of related types, where a lookup by the base type
// also matches the derived one.
class ProbeChild : public Probe {};

class PoolTest : public testing_support::RuntimeTest {
  protected:
    // The order matters: types are registered before a component of them is added, and g_events is
    // set before objects exist, so that no Awake is missed.
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        auto& r = engine::TypeRegistry::Instance();
        // The tag is registered as a field because copies must carry the tag of their template.
        // The made number is left out, as each copy sets its own in Awake.
        r.Type<Probe>("Tests.Probe").Base<engine::Behaviour>().Field("tag", &Probe::tag);
        r.Type<ProbeChild>("Tests.ProbeChild").Base<Probe>();
        g_events = &events;
        g_made = 0;
        manager = GameObject::Create("Pool")->AddComponent<PoolManager>();
        // Loaded templates live in the asset scene, where they get no callbacks.
        crate = GameObject::Create("Crate", Rt().AssetScene());
        crate->AddComponent<Probe>();
    }
    // Cut off before the runtime goes down, so callbacks fired by that teardown write nothing.
    void TearDown() override {
        g_events = nullptr;
        RuntimeTest::TearDown();
    }
    // Matches whole entries, so "probe Init" does not count "probe DeInit".
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }

    std::vector<std::string> events;
    PoolManager* manager = nullptr;
    GameObject* crate = nullptr;
};

// No pool is set up beforehand, so the take itself makes it: copies 1 and 2 are created, 2 is
// handed out and 1 stays as the holder's only child.
TEST_F(PoolTest, FirstTakeMakesAPoolOfTwoUnderItsHolderAndTakesTheSecond) {
    GameObject* o = manager->GetFromPool(crate, Vector3(3, 0, 4), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(o, nullptr);
    engine::Transform* holder = manager->GetTransform()->Find("Crate_Pool");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 1);
    EXPECT_EQ(manager->TotalItemsCount, 2);
    EXPECT_EQ(manager->ItemInUseCount, 1);
    EXPECT_EQ(o->GetName(), "Crate(Clone)");
    EXPECT_EQ(o->GetComponent<Probe>()->made, 2);
    EXPECT_TRUE(o->ActiveInHierarchy());
    // A taken object leaves the holder and becomes a root of the scene.
    EXPECT_EQ(o->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(o->GetTransform()->Position() == Vector3(3, 0, 4));
    EXPECT_EQ(manager->PrefabOf(o), crate);
    EXPECT_EQ(manager->GetConfig("Crate")->ItemsInUse(), 1);
}

// One row of the growth table: a pool set up with initialCount copies and then emptied by takes
// without a return.
struct GrowthCase {
    int initialCount;
    int takes;
    int made;
    int lastTaken;  // creation order of the object the last take gave
};

class PoolGrowth : public PoolTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PoolGrowth, DoublesUpToTheMaximumAndTakesTheLastMade) {
    const GrowthCase& c = GetParam();
    manager->InitPoolingPrefab(crate, c.initialCount);
    GameObject* last = nullptr;
    for (int i = 0; i < c.takes; ++i) last = manager->GetFromPool(crate);
    EXPECT_EQ(manager->TotalItemsCount, c.made);
    // Nothing is returned here, so whatever was made and not taken must be idle.
    EXPECT_EQ(manager->IdleCount("Crate"), static_cast<size_t>(c.made - c.takes));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetComponent<Probe>()->made, c.lastTaken);
}

// In row {2, 3, 4, 4} the takes give copy 2, then 1; the third finds the pool empty, doubles it to
// 4 by making 3 and 4, and gives 4. In {2, 65, 100, 100} the pool passes 64 and would reach 128,
// but stops at 100. In {2, 100, 100, 65} the last 36 copies go out from 100 down to 65. An initial
// count of 0 still yields one object.
INSTANTIATE_TEST_SUITE_P(Table, PoolGrowth,
                         ::testing::Values(GrowthCase{2, 1, 2, 2}, GrowthCase{2, 2, 2, 1},
                                           GrowthCase{2, 3, 4, 4}, GrowthCase{2, 5, 8, 8},
                                           GrowthCase{2, 65, 100, 100}, GrowthCase{2, 100, 100, 65},
                                           GrowthCase{60, 61, 100, 100}, GrowthCase{0, 1, 1, 1}));

// A full pool is no exception: the 101st take logs a warning and returns null, so callers must
// check the result.
TEST_F(PoolTest, AtTheMaximumATakeWarnsAndGivesNothing) {
    for (int i = 0; i < 100; ++i) ASSERT_NE(manager->GetFromPool(crate), nullptr);
    LogCapture log;
    EXPECT_EQ(manager->GetFromPool(crate), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "PoolManager: pool, named Crate exceed maximum object count 100"));
    EXPECT_EQ(manager->TotalItemsCount, 100);
}

// Pools belong to templates' names: the same template renamed gets its own pool, and another template
// of the first's name shares the first's.
TEST_F(PoolTest, PoolsFollowTheTemplatesName) {
    GameObject* a = manager->GetFromPool(crate);
    // The first object is still out when its template is renamed; it goes on counting against the
    // Crate pool.
    crate->SetName("Barrel");
    GameObject* b = manager->GetFromPool(crate);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(manager->GetConfig("Barrel")->ItemsInUse(), 1);
    EXPECT_EQ(manager->GetConfig("Crate")->ItemsInUse(), 1);
    EXPECT_NE(manager->GetTransform()->Find("Barrel_Pool"), nullptr);
    EXPECT_EQ(b->GetName(), "Barrel(Clone)");

    // A different object with the name Crate. Its take is served from the existing pool, so the
    // copy comes from the first template, not from this one.
    GameObject* twin = GameObject::Create("Crate", Rt().AssetScene());
    GameObject* c = manager->GetFromPool(twin);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(manager->PrefabOf(c), crate) << "the pool of the name was made from the first template";
    EXPECT_EQ(manager->GetConfig("Crate")->ItemsInUse(), 2);
    EXPECT_TRUE(manager->ReturnToPool(a));
    EXPECT_TRUE(manager->ReturnToPool(c));
    // Both Crate copies came back, making 2 idle. The Barrel pool also made 2, but one of them is
    // still out.
    EXPECT_EQ(manager->IdleCount("Crate"), 2u);
    EXPECT_EQ(manager->IdleCount("Barrel"), 1u);
}

TEST_F(PoolTest, SetUpErrors) {
    manager->InitPoolingPrefab(crate, 3);
    // A second set-up under the same name is ignored without an error: count and configuration
    // stay at 3.
    manager->InitPoolingPrefab(crate, 7);
    EXPECT_EQ(manager->TotalItemsCount, 3);
    EXPECT_EQ(manager->GetConfig(crate)->InitialCount, 3);
    // Made with Create and not by copying, so it is the name that gets it refused as a template.
    GameObject* copy = GameObject::Create("Crate(Clone)", Rt().AssetScene());
    try {
        manager->InitPoolingPrefab(copy, 2);
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Prefab based objects are only allowed");
    }
    try {
        // Taking by name has no template to build a pool from, so an unknown name throws instead
        // of making one.
        manager->GetFromPoolNotInitable("Barrel", Vector3::Zero(), Quaternion::Identity());
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "No such pool named Barrel");
    }
    // Destroyed at once rather than at the end of a frame, so Instance must throw on the very next
    // call.
    engine::DestroyImmediate(manager->GetGameObject());
    try {
        PoolManager::Instance();
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "PoolManager is not initialized");
    }
}

TEST_F(PoolTest, TakeActivatesThenInitsAndReturnRunsCallbacksThenDeactivatesThenDeInits) {
    GameObject* o = manager->GetFromPool(crate);
    // Drops the events of pool creation and the first take, leaving just those of the return.
    events.clear();
    // The callback records the state it sees: the object must still be active and in use, because
    // deactivation and DeInit come after the callbacks.
    manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent([&](GameObject* go) {
                                      events.push_back(std::string("callback active=") +
                                                       (go->ActiveSelf() ? "1" : "0") +
                                                       " inUse=" + (manager->IsInUse(go) ? "1" : "0"));
                                  }));
    ASSERT_TRUE(manager->ReturnToPool(o));
    EXPECT_EQ(events,
              (std::vector<std::string>{"callback active=1 inUse=1", "probe OnDisable", "probe DeInit"}));
    events.clear();
    // The second take creates no copy, so there is no Awake: only OnEnable, then Init.
    manager->GetFromPool(crate);
    EXPECT_EQ(events, (std::vector<std::string>{"probe OnEnable", "probe Init"}));
}

TEST_F(PoolTest, ReturnedObjectIsParkedInactiveAtTheOriginAndForgotten) {
    GameObject* o = manager->GetFromPool(crate, Vector3(5, 5, 5), Quaternion::Identity());
    ASSERT_TRUE(manager->ReturnToPool(o));
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_TRUE(o->GetTransform()->Position() == Vector3::Zero());
    EXPECT_EQ(o->GetTransform()->Parent(), manager->GetTransform()->Find("Crate_Pool"));
    // The link to the template exists only while the object is in use.
    EXPECT_EQ(manager->PrefabOf(o), nullptr);
    EXPECT_EQ(manager->ItemInUseCount, 0);
    EXPECT_FALSE(manager->ReturnToPool(o));                               // already returned
    EXPECT_FALSE(manager->ReturnToPool(GameObject::Create("Stranger")));  // never taken
    // Callbacks can be attached only to an object in use; otherwise the call returns false.
    EXPECT_FALSE(manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent([](GameObject*) {})));
}

// Objects in use are kept by their table slot: returns out of order move others' entries, and an
// object destroyed while in use leaves a slot that a stranger may take over.
TEST_F(PoolTest, InUseRecordsSurviveReturnsOutOfOrderAndSlotReuse) {
    GameObject* barrel = GameObject::Create("Barrel", Rt().AssetScene());
    barrel->AddComponent<Probe>();
    std::vector<GameObject*> taken;
    // Odd indices are barrels and even ones crates, so the records of two pools are interleaved.
    for (int i = 0; i < 6; ++i) taken.push_back(manager->GetFromPool(i % 2 ? barrel : crate));
    // Index 0 is the first object taken and 3 lies in the middle, so neither return removes the
    // newest record.
    ASSERT_TRUE(manager->ReturnToPool(taken[0]));
    ASSERT_TRUE(manager->ReturnToPool(taken[3]));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool inUse = i != 0 && i != 3;
        EXPECT_EQ(manager->IsInUse(taken[i]), inUse);
        EXPECT_EQ(manager->PrefabOf(taken[i]), inUse ? (i % 2 ? barrel : crate) : nullptr);
    }
    EXPECT_EQ(manager->ItemInUseCount, 4);

    // The id is read now because the object is gone after the tick.
    const engine::ObjectId lost = taken[5]->Id();
    engine::Destroy(taken[5]);  // behind the pool's back
    Tick();                     // freed: its slot goes to the next object made
    GameObject* stranger = GameObject::Create("Stranger");
    // Checks the premise: unless the stranger has the same index, the checks below would prove
    // nothing about a reused slot.
    ASSERT_EQ(stranger->Id().index, lost.index);
    EXPECT_FALSE(manager->IsInUse(stranger));
    EXPECT_EQ(manager->PrefabOf(stranger), nullptr);
    EXPECT_FALSE(manager->ReturnToPool(stranger));
    for (int i : {1, 2, 4}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(manager->ReturnToPool(taken[i]));
        EXPECT_FALSE(manager->IsInUse(taken[i]));
    }
    // What went back comes out again and is in use once more.
    GameObject* again = manager->GetFromPool(barrel);
    // Three barrel takes grew that pool to 4, so one copy has never been out. The take must give
    // one of the two that were returned, not that one.
    EXPECT_TRUE(again == taken[1] || again == taken[3]);
    EXPECT_TRUE(manager->IsInUse(again));
    EXPECT_EQ(manager->PrefabOf(again), barrel);
}

// The middle callback throws, which shows that the one registered before it still runs and that
// the return still succeeds.
TEST_F(PoolTest, CallbacksRunLastFirstAFailureIsLoggedAndTheListIsEmptied) {
    GameObject* o = manager->GetFromPool(crate);
    std::vector<std::string> ran;
    manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent([&](GameObject*) { ran.push_back("A"); }));
    manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent([&](GameObject*) {
                                      ran.push_back("B");
                                      throw engine::Exception("B failed");
                                  }));
    manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent([&](GameObject*) { ran.push_back("C"); }));
    LogCapture log;
    ASSERT_TRUE(manager->ReturnToPool(o));
    EXPECT_EQ(ran, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "B failed\n"));
    ran.clear();
    // Must be the same object, or the empty list below would say nothing about leftover callbacks.
    ASSERT_EQ(manager->GetFromPool(crate), o);
    ASSERT_TRUE(manager->ReturnToPool(o));
    EXPECT_TRUE(ran.empty());
}

// A receiver for bound callbacks, which compare equal by (receiver, method).
class Owner : public engine::Behaviour {
  public:
    int returns = 0;
    void OnReturn(GameObject*) { ++returns; }
};

TEST_F(PoolTest, TheSameBoundCallbackRegisteredTwiceRunsOnce) {
    engine::TypeRegistry::Instance().Type<Owner>("Tests.PoolOwner").Base<engine::Behaviour>();
    Owner* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    GameObject* o = manager->GetFromPool(crate);
    // Both registrations report success; the duplicate shows only in the number of runs.
    EXPECT_TRUE(manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent(owner, &Owner::OnReturn)));
    EXPECT_TRUE(manager->AddBeforeReturnEvent(o, PoolManager::PoolEvent(owner, &Owner::OnReturn)));
    manager->ReturnToPool(o);
    EXPECT_EQ(owner->returns, 1);
}

TEST_F(PoolTest, ReturningAnObjectFromItsOwnCallbackDoesNotParkItTwice) {
    GameObject* o = manager->GetFromPool(crate);
    // Starts as true, so the test also fails if the callback never runs.
    bool inner = true;
    manager->AddBeforeReturnEvent(
        o, PoolManager::PoolEvent([&](GameObject* go) { inner = manager->ReturnToPool(go); }));
    EXPECT_TRUE(manager->ReturnToPool(o));
    EXPECT_FALSE(inner);
    // The pool made 2 copies; parking this one twice would give 3.
    EXPECT_EQ(manager->IdleCount("Crate"), 2u);
    EXPECT_EQ(Count("probe DeInit"), 1);
    // An object parked twice would be handed out by both of these takes.
    EXPECT_NE(manager->GetFromPool(crate), manager->GetFromPool(crate));
}

TEST_F(PoolTest, CallbacksMayReturnOtherObjects) {
    GameObject* car = manager->GetFromPool(crate);
    GameObject* driver = manager->GetFromPool(crate);
    // The driver's record is removed while the car's return is still under way, so the outer
    // return must cope with the table changing beneath it.
    manager->AddBeforeReturnEvent(
        car, PoolManager::PoolEvent([&](GameObject*) { manager->ReturnToPool(driver); }));
    EXPECT_TRUE(manager->ReturnToPool(car));
    EXPECT_FALSE(manager->IsInUse(driver));
    EXPECT_EQ(manager->ItemInUseCount, 0);
}

// A lookup by Probe matches all three components and one by ProbeChild matches a single one again,
// so running a callback per type would repeat it. The pool also makes a second copy that stays
// idle, and the counts of 1 show that it gets neither call.
TEST_F(PoolTest, InitAndDeInitRunOncePerComponentEvenWithRelatedTypesOnTheRoot) {
    GameObject* npc = GameObject::Create("Npc", Rt().AssetScene());
    npc->AddComponent<Probe>()->tag = "base";
    npc->AddComponent<ProbeChild>()->tag = "child";
    npc->AddComponent<Probe>()->tag = "second";
    GameObject* o = manager->GetFromPool(npc);
    manager->ReturnToPool(o);
    for (const char* tag : {"base", "child", "second"}) {
        EXPECT_EQ(Count(std::string(tag) + " Init"), 1) << tag;
        EXPECT_EQ(Count(std::string(tag) + " DeInit"), 1) << tag;
    }
}

TEST_F(PoolTest, DelayedReturnAfterItsDelay) {
    GameObject* o = manager->GetFromPool(crate);
    EXPECT_TRUE(manager->ReturnToPoolWithDelay(o, 1.0f));
    // A tick advances 0.02 s, so 45 ticks are 0.9 s, short of the delay, and 10 more make 1.1 s,
    // past it.
    Ticks(45);
    EXPECT_TRUE(manager->IsInUse(o));
    Ticks(10);
    EXPECT_FALSE(manager->IsInUse(o));
    // The object is no longer in use, so no delayed return is accepted for it.
    EXPECT_FALSE(manager->ReturnToPoolWithDelay(o, 1.0f));
}

TEST_F(PoolTest, StaleDelayedReturnLeavesTheNextOwnerAlone) {
    GameObject* o = manager->GetFromPool(crate);
    manager->ReturnToPoolWithDelay(o, 1.0f);
    Ticks(10);
    // Returned by hand after 0.2 s while the delayed return is still pending.
    manager->ReturnToPool(o);
    ASSERT_EQ(manager->GetFromPool(crate), o);  // the last parked is taken first
    // These 1.2 s run past the old deadline. The object is the same but this is a new take, which
    // the old request must not end.
    Ticks(60);
    EXPECT_TRUE(manager->IsInUse(o));
}

TEST_F(PoolTest, DelayedReturnEndsWhenTheManagerIsDeactivated) {
    GameObject* o = manager->GetFromPool(crate);
    manager->ReturnToPoolWithDelay(o, 0.5f);
    // Deactivating the manager cancels the pending return for good: it neither fires during the
    // first 1.0 s nor resumes once the manager is active again.
    manager->GetGameObject()->SetActive(false);
    Ticks(50);
    manager->GetGameObject()->SetActive(true);
    Ticks(50);
    EXPECT_TRUE(manager->IsInUse(o));
}

// A manager added while another holds the instance does not replace it, and is not promoted when
// that one is destroyed. Only one added afterwards becomes the instance.
TEST_F(PoolTest, ANewScenesManagerTakesOverOnceTheOldOneIsGone) {
    GameObject* second = GameObject::Create("Pool2");
    PoolManager* later = second->AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), manager);
    engine::DestroyImmediate(manager->GetGameObject());
    EXPECT_FALSE(PoolManager::HasInstance());
    PoolManager* fresh = GameObject::Create("Pool3")->AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), fresh);
    EXPECT_NE(PoolManager::Instance(), later);
    // GetConfig answers null for a name without a pool, so it can be used to ask whether one
    // exists.
    EXPECT_EQ(fresh->GetConfig("Crate"), nullptr);
}

// What the object's components are at the return decides which body is reset: bodies added,
// replaced or removed while it was in use, over several takes of the same object.
struct BodyCase {
    const char* name;
    bool onTemplate;
    bool remove;  // the body it has is destroyed while in use
    bool add;     // then a body is added while in use
};

class PoolBody : public PoolTest, public ::testing::WithParamInterface<BodyCase> {};

// The same object goes through three rounds of take, change of body and return, so a body
// remembered from an earlier take would show up as a wrong or missing reset.
TEST_P(PoolBody, TheBodyTheObjectHasAtItsReturnIsReset) {
    const BodyCase& c = GetParam();
    engine::RegisterPhysicsTypes();
    if (c.onTemplate) crate->AddComponent<engine::Rigidbody>();
    // One full take and return before the rounds, so the object has already been pooled when its
    // bodies start to change.
    GameObject* o = manager->GetFromPool(crate);
    ASSERT_TRUE(manager->ReturnToPool(o));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(manager->GetFromPool(crate), o);
        // Destroyed immediately, so the lookup on the next line no longer finds the old body and a
        // replacement is added.
        if (c.remove)
            if (auto* old = o->GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(old);
        // A body added in one round stays on the object, so without a removal later rounds add no
        // second one.
        if (c.add && !o->GetComponent<engine::Rigidbody>()) o->AddComponent<engine::Rigidbody>();
        auto* body = o->GetComponent<engine::Rigidbody>();
        ASSERT_EQ(body != nullptr, c.add || (c.onTemplate && !c.remove));
        // Read before the change; from the second round on, a body that stayed shows here what the
        // previous reset left.
        const Vector3 untouched = body ? body->InertiaTensor() : Vector3::Zero();
        if (body) body->SetInertiaTensor(Vector3(1, 2, 3));
        ASSERT_TRUE(manager->ReturnToPool(o));
        if (body) {
            // If the tensor already were (1, 2, 3), the comparison below would pass or fail
            // without showing a reset.
            ASSERT_FALSE(untouched == Vector3(1, 2, 3));
            EXPECT_TRUE(body->InertiaTensor() == untouched) << "the spun body starts its next take reset";
        }
        Tick();  // a destroyed body is freed
    }
}

// The last argument names each test after its row instead of its index.
INSTANTIATE_TEST_SUITE_P(Table, PoolBody,
                         ::testing::Values(BodyCase{"OnTheTemplate", true, false, false},
                                           BodyCase{"AddedWhileInUse", false, false, true},
                                           BodyCase{"ReplacedWhileInUse", true, true, true},
                                           BodyCase{"RemovedWhileInUse", true, true, false},
                                           BodyCase{"None", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taken objects join the scene's roots at the end; returned ones leave them, the others keeping
// their order.
TEST_F(PoolTest, TakesJoinTheRootsAtTheEndAndReturnsLeaveThem) {
    // Writes the roots in order as numbers: 0 for the manager, the made number for a copy, and -1
    // for an object without a Probe.
    auto names = [&] {
        std::string out;
        for (const GameObject* g : Rt().ActiveScene()->Roots())
            out += (out.empty() ? "" : " ") + std::to_string(g == manager->GetGameObject() ? 0
                                                             : g->GetComponent<Probe>()
                                                                 ? g->GetComponent<Probe>()->made
                                                                 : -1);
        return out;
    };
    manager->InitPoolingPrefab(crate, 4);  // made 1 to 4; takes give 4, 3, 2, 1
    GameObject* a = manager->GetFromPool(crate);
    GameObject::Create("Stranger");
    GameObject* b = manager->GetFromPool(crate);
    GameObject* c = manager->GetFromPool(crate);
    // The stranger was created between the first and second take, so it stands between copies 4
    // and 3.
    EXPECT_EQ(names(), "0 4 -1 3 2");
    manager->ReturnToPool(a);
    EXPECT_EQ(names(), "0 -1 3 2");
    // Parked last, so taken first; it rejoins behind the others and not at its former place.
    EXPECT_EQ(manager->GetFromPool(crate), a);
    EXPECT_EQ(names(), "0 -1 3 2 4");
    manager->ReturnToPool(c);
    manager->ReturnToPool(b);
    EXPECT_EQ(names(), "0 -1 4");
    Tick();
    // A frame must not bring the returned objects back or change the order.
    EXPECT_EQ(names(), "0 -1 4");
}

TEST_F(PoolTest, DebugReportListsTheObjectsInUse) {
    manager->IsDebug = true;
    manager->GetFromPool(crate);
    manager->GetFromPool(crate);
    Tick();  // the report timer's first advance reports at once
    EXPECT_EQ(manager->DebugArray.size(), 2u);
}

}  // namespace
