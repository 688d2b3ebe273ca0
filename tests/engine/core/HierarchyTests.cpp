// Activation walks, re-parenting and the scene's root list: the order of callbacks, what each
// callback sees, and the poses and versions a move leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Notes each callback as "<label>:<callback>" followed by the hierarchy flags of the watched
// objects at that moment ("1" active, "0" not).
class Watcher : public Behaviour {
  public:
    std::string label;
    std::vector<GameObject*> watched;
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnTransformParentChanged() override { Note("Parent"); }
    void Note(const char* what) {
        std::string s = label + ":" + what;
        if (!watched.empty()) s += " ";
        for (const GameObject* g : watched) s += g->ActiveInHierarchy() ? "1" : "0";
        g_log.push_back(s);
    }
};

// Switches another object on or off from its own OnEnable.
class Switcher : public Watcher {
  public:
    GameObject* target = nullptr;
    bool to = false;
    void OnEnable() override {
        Note("OnEnable");
        if (target) target->SetActive(to);
    }
};

class HierarchyTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto& r = TypeRegistry::Instance();
        r.Type<Watcher>("Tests.HierarchyWatcher").Base<Behaviour>();
        r.Type<Switcher>("Tests.HierarchySwitcher").Base<Watcher>();
        g_log.clear();
    }

    template <class T = Watcher>
    T* Watch(GameObject* go, const std::string& label) {
        T* w = go->AddComponent<T>();
        w->label = label;
        return w;
    }
    GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go;
    }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> out;
        for (const GameObject* g : runtime_->ActiveScene()->Roots()) out.push_back(g->GetName());
        return out;
    }
};

// R (r1, r2) with children A (a) holding A1 (a1), and B (b); the watchers see R, A, A1, B.
struct Tree {
    GameObject *r, *a, *a1, *b;
};

struct ActivationCase {
    const char* name;
    bool bInactive;  // B switched off by itself before the change
    bool to;         // the root's new state (it starts the other way)
    std::vector<std::string> expected;
};

class ActivationOrder : public HierarchyTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationOrder, PreOrderWithEveryFlagSetBeforeTheFirstCallback) {
    const ActivationCase& c = GetParam();
    Tree t{};
    t.r = GameObject::Create("R");
    t.a = Child("A", t.r);
    t.a1 = Child("A1", t.a);
    t.b = Child("B", t.r);
    std::vector<GameObject*> watched = {t.r, t.a, t.a1, t.b};
    const std::pair<GameObject*, const char*> watchers[] = {
        {t.r, "r1"}, {t.r, "r2"}, {t.a, "a"}, {t.a1, "a1"}, {t.b, "b"}};
    for (const auto& [go, label] : watchers) Watch(go, label)->watched = watched;
    if (c.bInactive) t.b->SetActive(false);
    if (c.to) t.r->SetActive(false);
    Tick();
    g_log.clear();
    t.r->SetActive(c.to);
    EXPECT_EQ(g_log, c.expected);
    EXPECT_EQ(t.a1->ActiveInHierarchy(), c.to);
    EXPECT_FALSE(c.bInactive && t.b->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActivationOrder,
    ::testing::Values(
        ActivationCase{"On",
                       false,
                       true,
                       {"r1:OnEnable 1111", "r2:OnEnable 1111", "a:OnEnable 1111", "a1:OnEnable 1111",
                        "b:OnEnable 1111"}},
        ActivationCase{"Off",
                       false,
                       false,
                       {"r1:OnDisable 0000", "r2:OnDisable 0000", "a:OnDisable 0000", "a1:OnDisable 0000",
                        "b:OnDisable 0000"}},
        ActivationCase{"OnWithAChildOffByItself",
                       true,
                       true,
                       {"r1:OnEnable 1110", "r2:OnEnable 1110", "a:OnEnable 1110", "a1:OnEnable 1110"}},
        ActivationCase{"OffWithAChildOffByItself",
                       true,
                       false,
                       {"r1:OnDisable 0000", "r2:OnDisable 0000", "a:OnDisable 0000", "a1:OnDisable 0000"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A callback that switches off an object later in the same walk keeps it from being enabled; one
// that switches on an object of another hierarchy enables it at once, inside the walk.
TEST_F(HierarchyTest, CallbacksInsideAWalkChangeWhatTheRestOfItEnables) {
    GameObject* r = GameObject::Create("R");
    GameObject* a = Child("A", r);
    GameObject* b = Child("B", r);
    GameObject* other = GameObject::Create("Other");
    Watch(other, "o");
    other->SetActive(false);
    auto* s = Watch<Switcher>(a, "a");
    Watch(b, "b");
    r->SetActive(false);
    g_log.clear();
    s->target = b;
    s->to = false;
    r->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:OnEnable"}));
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(b->ActiveSelf());

    b->SetActive(true);
    r->SetActive(false);
    g_log.clear();
    s->target = other;
    s->to = true;
    r->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:OnEnable", "o:OnEnable", "b:OnEnable"}));
}

// The moved object's own components hear of every move, after the activation the move caused;
// its children's components do not, nor do components that never woke.
TEST_F(HierarchyTest, ParentChangeReachesTheMovedObjectsComponentsAfterItsActivation) {
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("Go");
    GameObject* kid = Child("Kid", go);
    Watch(go, "w1")->watched = {go};
    Watch(go, "w2")->watched = {go};
    Watch(kid, "k");
    g_log.clear();

    go->GetTransform()->SetParent(off->GetTransform(), false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"w1:OnDisable 0", "w2:OnDisable 0", "k:OnDisable",
                                               "w1:Parent 0", "w2:Parent 0"}));
    g_log.clear();
    go->GetTransform()->SetParent(on->GetTransform(), false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"w1:OnEnable 1", "w2:OnEnable 1", "k:OnEnable", "w1:Parent 1",
                                               "w2:Parent 1"}));
    g_log.clear();
    go->GetTransform()->SetParent(nullptr, true);
    go->GetTransform()->SetParent(on->GetTransform(), true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"w1:Parent 1", "w2:Parent 1", "w1:Parent 1", "w2:Parent 1"}));

    // Inactive by itself: moving it wakes nothing, and its sleeping component hears nothing.
    GameObject* sleeper = GameObject::Create("Sleeper");
    sleeper->SetActive(false);
    Watch(sleeper, "s");
    g_log.clear();
    sleeper->GetTransform()->SetParent(on->GetTransform(), false);
    sleeper->GetTransform()->SetParent(nullptr, false);
    EXPECT_TRUE(g_log.empty());
}

struct RootCase {
    const char* name;
    std::vector<int> parked;  // roots moved under the holder, in this order
    std::vector<int> back;    // then brought back to the root, in this order
    std::vector<std::string> expected;
};

class RootOrder : public HierarchyTest, public ::testing::WithParamInterface<RootCase> {};

// Roots keep the order in which they became roots, whichever one leaves: lookups by name and
// path, sibling indices and the object walk all follow it.
TEST_P(RootOrder, LeavingAndComingBackKeepsTheOthersInTheirOrder) {
    const RootCase& c = GetParam();
    GameObject* holder = GameObject::Create("H");
    std::vector<GameObject*> roots;
    for (int i = 0; i < 6; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
    for (int i : c.parked) roots[i]->GetTransform()->SetParent(holder->GetTransform(), false);
    for (int i : c.back) roots[i]->GetTransform()->SetParent(nullptr, false);
    Tick();
    EXPECT_EQ(RootNames(), c.expected);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        GameObject* found = GameObject::Find(c.expected[i]);
        ASSERT_NE(found, nullptr) << c.expected[i];
        EXPECT_EQ(found->GetTransform()->GetSiblingIndex(), static_cast<int>(i));
        EXPECT_EQ(GameObject::Find("/" + c.expected[i]), found);
    }
    std::vector<std::string> walked;
    Rt().ForEachObject(false, [&](GameObject* g) {
        if (!g->GetTransform()->Parent()) walked.push_back(g->GetName());
        return true;
    });
    EXPECT_EQ(walked, c.expected);
    for (int i : c.parked) {
        const bool isBack = std::find(c.back.begin(), c.back.end(), i) != c.back.end();
        EXPECT_EQ(roots[i]->GetTransform()->Parent(), isBack ? nullptr : holder->GetTransform());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RootOrder,
    ::testing::Values(RootCase{"None", {}, {}, {"H", "r0", "r1", "r2", "r3", "r4", "r5"}},
                      RootCase{"Last", {5}, {}, {"H", "r0", "r1", "r2", "r3", "r4"}},
                      RootCase{"First", {0}, {}, {"H", "r1", "r2", "r3", "r4", "r5"}},
                      RootCase{"Middle", {2, 3}, {}, {"H", "r0", "r1", "r4", "r5"}},
                      RootCase{"AllThenSomeBack", {0, 1, 2, 3, 4, 5}, {4, 1}, {"H", "r4", "r1"}},
                      RootCase{"BackAppends", {1, 3}, {3, 1}, {"H", "r0", "r2", "r4", "r5", "r3", "r1"}},
                      RootCase{"SameOneTwice", {2}, {2}, {"H", "r0", "r1", "r3", "r4", "r5", "r2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Many roots leave and come back between frames (a pool's objects): the list stays exact, and
// destroyed roots, sibling moves and scene moves keep working on it.
TEST_F(HierarchyTest, RootListStaysExactThroughManyMovesDestructionAndSiblingChanges) {
    GameObject* holder = GameObject::Create("H");
    std::vector<GameObject*> roots;
    for (int i = 0; i < 40; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
    std::vector<std::string> expected = {"H"};
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 40; i += 2) roots[i]->GetTransform()->SetParent(holder->GetTransform(), false);
        for (int i = 38; i >= 0; i -= 2) roots[i]->GetTransform()->SetParent(nullptr, false);
    }
    for (int i = 1; i < 40; i += 2) expected.push_back("r" + std::to_string(i));
    for (int i = 38; i >= 0; i -= 2) expected.push_back("r" + std::to_string(i));
    EXPECT_EQ(RootNames(), expected);

    Destroy(roots[7]);
    expected.erase(std::find(expected.begin(), expected.end(), "r7"));
    EXPECT_EQ(RootNames(), expected) << "a destroyed root leaves the list at once";
    roots[38]->GetTransform()->SetSiblingIndex(0);
    expected.erase(std::find(expected.begin(), expected.end(), "r38"));
    expected.insert(expected.begin(), "r38");
    EXPECT_EQ(RootNames(), expected);
    roots[38]->GetTransform()->SetParent(holder->GetTransform(), false);
    expected.erase(expected.begin());
    EXPECT_EQ(RootNames(), expected);
    Rt().DontDestroyOnLoad(roots[1]);
    expected.erase(std::find(expected.begin(), expected.end(), "r1"));
    EXPECT_EQ(RootNames(), expected);
    ASSERT_EQ(Rt().PersistentScene()->RootCount(), 1u);
    EXPECT_EQ(Rt().PersistentScene()->Roots()[0], roots[1]);
    Tick();
    EXPECT_EQ(RootNames(), expected);
    EXPECT_EQ(Rt().ActiveScene()->RootCount(), expected.size());
}

// A move keeps the local pose when asked to (the pool's parking) or the world pose: the moved
// transform and every descendant read their new world pose, and their versions grow, whether
// or not their poses had been read since the last change.
TEST_F(HierarchyTest, MovesRecomputeTheSubtreesPoseAndGrowItsVersions) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetPositionAndRotation(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0));
    GameObject* go = GameObject::Create("Go");
    GameObject* kid = Child("Kid", go);
    kid->GetTransform()->SetLocalPosition(Vector3(0, 0, 1));
    go->GetTransform()->SetPosition(Vector3(1, 2, 3));
    for (bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "poses read before the move" : "poses not read");
        go->GetTransform()->SetParent(nullptr, false);
        go->GetTransform()->SetLocalPosition(Vector3(1, 2, 3));
        go->GetTransform()->SetLocalRotation(Quaternion::Identity());
        if (readFirst) {
            EXPECT_NEAR((kid->GetTransform()->Position() - Vector3(1, 2, 4)).Magnitude(), 0, 1e-5f);
        }
        const uint64_t v = go->GetTransform()->Version(), kv = kid->GetTransform()->Version();
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        EXPECT_GT(go->GetTransform()->Version(), v);
        EXPECT_GT(kid->GetTransform()->Version(), kv);
        // Local (1, 2, 3) turned a quarter about y and moved by (10, 0, 0).
        EXPECT_NEAR((go->GetTransform()->Position() - Vector3(13, 2, -1)).Magnitude(), 0, 1e-4f);
        EXPECT_NEAR((kid->GetTransform()->Position() - Vector3(14, 2, -1)).Magnitude(), 0, 1e-4f);
        const uint64_t kv2 = kid->GetTransform()->Version();
        go->GetTransform()->SetParent(nullptr, true);
        EXPECT_GT(kid->GetTransform()->Version(), kv2);
        EXPECT_NEAR((go->GetTransform()->Position() - Vector3(13, 2, -1)).Magnitude(), 0, 1e-4f);
        EXPECT_NEAR((kid->GetTransform()->Position() - Vector3(14, 2, -1)).Magnitude(), 0, 1e-4f);
        EXPECT_NEAR((go->GetTransform()->LocalPosition() - Vector3(13, 2, -1)).Magnitude(), 0, 1e-4f);
    }
}

}  // namespace
