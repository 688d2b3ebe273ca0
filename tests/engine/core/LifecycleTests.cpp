/*
 * Tests how game objects and their components live and die: creation, activation, frame callbacks,
 * destruction, lookup, scene unload, quitting and the logging of escaping exceptions. Probe
 * behaviours append "label:Callback" lines to the shared list g_calls or count their own calls,
 * and the tests compare these records with the expected ones. The fixture registers the probe
 * types and empties g_calls ahead of each test. Frames run only when a test calls Tick or Ticks,
 * so lines recorded without one come straight from the operation under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Recorder : public Behaviour {
  public:
    static inline std::string nextLabel;  // for components whose Awake runs inside AddComponent
    // The initialiser runs while the component is constructed, so nextLabel has to be set before
    // AddComponent. A label assigned afterwards is too late for an Awake that AddComponent itself
    // triggers.
    std::string label = nextLabel;
    void Awake() override { g_calls.push_back(label + ":Awake"); }
    void OnEnable() override { g_calls.push_back(label + ":OnEnable"); }
    void Start() override { g_calls.push_back(label + ":Start"); }
    void Update() override { g_calls.push_back(label + ":Update"); }
    void FixedUpdate() override { g_calls.push_back(label + ":FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(label + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ":OnDestroy"); }
};

class EarlyManager : public Recorder {};
class LateUser : public Recorder {};

// Updates only; the other lists must never see it.
class UpdateOnly : public Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Thrower : public Behaviour {
  public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw Exception("boom");
    }
};

class SelfDestroyer : public Behaviour {
  public:
    void Update() override { Destroy(GetGameObject()); }
};

class Killer : public Behaviour {
  public:
    Ref<GameObject> victim;
    void Update() override {
        if (victim) Destroy(victim.Get());
    }
};

// Switches itself off and on again while it is being destroyed, which enables it once more.
class Reviver : public Recorder {
  public:
    void OnDestroy() override {
        // Recorded first, so that any line the switching below causes comes after the OnDestroy
        // line in g_calls.
        Recorder::OnDestroy();
        SetEnabled(false);
        SetEnabled(true);
    }
};

class ComponentKiller : public Behaviour {
  public:
    Ref<Component> victim;
    bool wholeObject = false;
    void Update() override {
        if (!victim) return;
        if (wholeObject)
            Destroy(victim->GetGameObject());
        else
            Destroy(victim.Get());
    }
};

// Called ahead of each test, so the same registrations are repeated within one process. Lower
// execution orders run first: EarlyManager at -100, then the types without an order, then LateUser
// at 50.
void RegisterTestTypes() {
    auto& r = TypeRegistry::Instance();
    r.Type<Recorder>("Tests.Recorder").Base<Behaviour>();
    r.Type<EarlyManager>("Tests.EarlyManager").Base<Recorder>().ExecutionOrder(-100);
    r.Type<LateUser>("Tests.LateUser").Base<Recorder>().ExecutionOrder(50);
    r.Type<UpdateOnly>("Tests.UpdateOnly").Base<Behaviour>();
    r.Type<Thrower>("Tests.Thrower").Base<Behaviour>();
    r.Type<SelfDestroyer>("Tests.SelfDestroyer").Base<Behaviour>();
    r.Type<Killer>("Tests.Killer").Base<Behaviour>();
    r.Type<Reviver>("Tests.Reviver").Base<Recorder>();
    r.Type<ComponentKiller>("Tests.ComponentKiller").Base<Behaviour>();
}

// Outside a creation batch, AddComponent has already run Awake and OnEnable by the time the label
// is set, so those two lines carry the value of nextLabel and only later ones carry label. The
// constexpr test drops the assignment for types that have no label member, which would not compile
// otherwise.
template <class T>
T* Make(const std::string& name, const std::string& label, GameObject** out = nullptr) {
    GameObject* go = GameObject::Create(name);
    T* t = go->AddComponent<T>();
    if constexpr (std::is_base_of_v<Recorder, T>) t->label = label;
    if (out) *out = go;
    return t;
}

class LifecycleTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterTestTypes();
        g_calls.clear();
    }
    // Keeps the recorded lines that end in suffix, in their order. The colon matters: ":Update"
    // matches "r:Update" but not "r:LateUpdate", while "Update" would match both. The size test
    // keeps the subtraction from wrapping round on lines shorter than the suffix.
    std::vector<std::string> Calls(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& c : g_calls)
            if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c);
        return out;
    }
};

TEST_F(LifecycleTest, BatchRunsAllCreationByExecutionOrderBeforeAnyStart) {
    // The components are added in the reverse of their execution order, 50 first and -100 last, so
    // plain creation order can't produce the expected lists by accident.
    Rt().BeginCreationBatch();
    GameObject* a = GameObject::Create("a");
    a->AddComponent<LateUser>()->label = "user";
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>()->label = "plain";
    GameObject* c = GameObject::Create("c");
    c->AddComponent<EarlyManager>()->label = "manager";
    EXPECT_TRUE(g_calls.empty()) << "nothing is called back inside a batch";
    Rt().EndCreationBatch();
    std::vector<std::string> expected = {"manager:Awake",  "manager:OnEnable", "plain:Awake",
                                         "plain:OnEnable", "user:Awake",       "user:OnEnable"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    // 0.02 s is worth one fixed step, so FixedUpdate shows up once per component.
    Tick(0.02);
    // Starts in execution order, all before the first FixedUpdate.
    std::vector<std::string> firstFrame = {"manager:Start",       "plain:Start",       "user:Start",
                                           "manager:FixedUpdate", "plain:FixedUpdate", "user:FixedUpdate",
                                           "manager:Update",      "plain:Update",      "user:Update",
                                           "manager:LateUpdate",  "plain:LateUpdate",  "user:LateUpdate"};
    EXPECT_EQ(g_calls, firstFrame);
}

TEST_F(LifecycleTest, CreationIsDeferredOnInactiveObjectsUntilFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    // The child is active itself and held back only by its parent. It has to be parented before
    // AddComponent, which would otherwise run Awake at once.
    child->GetTransform()->SetParent(parent->GetTransform());
    auto* r = child->AddComponent<Recorder>();
    r->label = "r";
    EXPECT_FALSE(r->IsAwake());
    Ticks(3);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Tick();
    EXPECT_EQ(g_calls[2], "r:Start");
    g_calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"})) << "Awake and Start run once";
}

TEST_F(LifecycleTest, DisabledComponentIsAwakenedButNotStartedUntilEnabled) {
    GameObject* go = GameObject::Create("go");
    // The batch holds the callbacks back until SetEnabled(false) has been reached. Without it
    // AddComponent would call both Awake and OnEnable first.
    Rt().BeginCreationBatch();
    auto* r = go->AddComponent<Recorder>();
    r->label = "r";
    r->SetEnabled(false);
    Rt().EndCreationBatch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake"}));
    Ticks(2);
    EXPECT_EQ(g_calls.size(), 1u);
    r->SetEnabled(true);
    Tick();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate",
                                                 "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* go = GameObject::Create("go");
    Tick();
    Recorder::nextLabel = "r";
    go->AddComponent<Recorder>();
    // nextLabel is static and would otherwise name the Recorders of later tests.
    Recorder::nextLabel.clear();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Tick(0.01);  // no fixed step in this frame
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, FrameWithoutOverridesIsNotCalled) {
    auto* u = Make<UpdateOnly>("u", "");
    Ticks(5);
    EXPECT_EQ(u->updates, 5);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    // The thrower is made first and so updates ahead of the recorder. Two frames show both halves
    // of the rule: the exception neither ends the frame for the components behind it nor takes the
    // thrower out of the next one.
    auto* t = Make<Thrower>("thrower", "");
    auto* r = Make<Recorder>("after", "after");
    Ticks(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(Calls(":Update").size(), 2u) << "the component after the thrower still updates";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of thrower"));
    EXPECT_TRUE(log.Contains("boom"));
    (void)r;
}

TEST_F(LifecycleTest, DestroyedObjectGetsNoCallbacksAndRefsReadEmptyAtOnce) {
    GameObject* victim = nullptr;
    // Neither type has an execution order, so creation order decides: the victim has its Update
    // before the killer destroys it in the same pass. LateUpdate is a later pass and must find the
    // victim gone.
    auto* v = Make<Recorder>("victim", "victim", &victim);
    // The killer runs first (lower sequence) and destroys the victim in its Update.
    GameObject* killerGo = GameObject::Create("killer");
    auto* k = killerGo->AddComponent<Killer>();
    k->victim = victim;
    Ref<Recorder> ref = v;
    Ref<GameObject> goRef = victim;
    Tick();
    // Victim updated (it comes first), then was destroyed; it must not reach LateUpdate.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    auto late = Calls(":LateUpdate");
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(Calls(":OnDestroy").size(), 1u);
    g_calls.clear();
    Ticks(2);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, ObjectDestroyedEarlierInTheSameListIsSkippedOthersRunOnce) {
    GameObject* a = nullptr;
    GameObject* killerGo = GameObject::Create("killer");
    // Here the killer comes first, so the victim dies while the Update list is being walked and
    // its own turn is still ahead. The entry behind it must be neither skipped nor visited twice.
    auto* k = killerGo->AddComponent<Killer>();
    Make<Recorder>("victim", "victim", &a);
    Make<Recorder>("other", "other");
    k->victim = a;
    Tick();
    EXPECT_EQ(Calls(":Update"), (std::vector<std::string>{"other:Update"}));
}

// A component enabled again from its own OnDestroy is dead all the same: the frame's lists, which
// go by its member bits, must not reach it, neither later in this frame nor after.
TEST_F(LifecycleTest, ComponentReEnabledInItsOwnOnDestroyGetsNoMoreFrameCallbacks) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        g_calls.clear();
        auto* killer = GameObject::Create("killer")->AddComponent<ComponentKiller>();
        auto* victim = Make<Reviver>("victim", "victim");
        Make<Recorder>("other", "other");
        Tick();  // every Start done
        killer->victim = victim;
        killer->wholeObject = wholeObject;
        g_calls.clear();
        // The killer was made first, so the victim dies in the first of these frames, before its
        // own Update. The rest of that frame and two more are then watched.
        Ticks(3);
        auto died = std::find(g_calls.begin(), g_calls.end(), "victim:OnDestroy");
        ASSERT_NE(died, g_calls.end());
        for (auto c = died; c != g_calls.end(); ++c) {
            EXPECT_NE(*c, "victim:Update");
            EXPECT_NE(*c, "victim:LateUpdate");
            EXPECT_NE(*c, "victim:FixedUpdate");
        }
        // Destroying the component alone lets its OnDestroy enable it again; destroying the object not.
        EXPECT_EQ(std::count(died, g_calls.end(), "victim:OnEnable"), wholeObject ? 0 : 1);
        EXPECT_EQ(Calls(":OnDestroy"), (std::vector<std::string>{"victim:OnDestroy"}));
        EXPECT_EQ(Calls("other:Update").size(), 3u);
        // Without this the next pass would run two components labelled "other" and count six
        // updates instead of three.
        Destroy(killer->GetGameObject());
        Destroy(GameObject::Find("other"));
        Tick();
    }
}

TEST_F(LifecycleTest, RefToReusedSlotStaysEmpty) {
    GameObject* b = GameObject::Create("b");
    Ref<GameObject> old = b;
    ObjectId oldId = b->Id();
    Destroy(b);
    Tick();  // memory released, slot free
    GameObject* c = GameObject::Create("c");
    EXPECT_FALSE(old);
    // The freed slot need not be handed out again at once, so generations are compared only if the
    // index is the same. In that case the generation alone tells the new object from the old one.
    if (c->Id().index == oldId.index) {
        EXPECT_NE(c->Id().generation, oldId.generation);
    }
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(LifecycleTest, SelfDestructionInsideUpdateIsSafe) {
    Make<SelfDestroyer>("self", "");
    Make<Recorder>("other", "other");
    Ticks(3);
    // All three come from "other": the SelfDestroyer leaves in the first frame, from inside its
    // own callback, and the walk carries on behind it.
    EXPECT_EQ(Calls(":Update").size(), 3u);
    EXPECT_EQ(GameObject::Find("self"), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenWithCallbacks) {
    GameObject* parent = nullptr;
    Make<Recorder>("parent", "p", &parent);
    GameObject* child = nullptr;
    Make<Recorder>("child", "c", &child);
    child->GetTransform()->SetParent(parent->GetTransform());
    Ref<GameObject> childRef = child;
    Tick();
    g_calls.clear();
    Destroy(parent);
    // There is no Tick between Destroy and these checks: the refs empty and the callbacks of both
    // objects run inside the call.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Calls(":OnDisable").size(), 2u);
    EXPECT_EQ(Calls(":OnDestroy").size(), 2u);
}

TEST_F(LifecycleTest, DelayedDestroyHappensOnGameTime) {
    GameObject* go = GameObject::Create("timed");
    Ref<GameObject> ref = go;
    // At 0.02 s a frame, the delay of 0.1 s is still open after 4 frames and over after 6 (0.12
    // s). Frame 5 would land on the limit itself, where rounding could decide, so the test steps
    // over it.
    Destroy(go, 0.1f);
    Ticks(4);  // 0.08 s
    EXPECT_TRUE(ref);
    Ticks(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindByNamePathTagAndType) {
    GameObject* ui = GameObject::Create("UI");
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->GetTransform()->SetParent(ui->GetTransform());
    GameObject* game = GameObject::Create("Game");
    game->GetTransform()->SetParent(canvas->GetTransform());
    game->SetTag("Player");
    game->AddComponent<UpdateOnly>();
    EXPECT_EQ(GameObject::Find("UI/Canvas/Game"), game);
    EXPECT_EQ(GameObject::Find("Game"), game);
    EXPECT_EQ(GameObject::FindWithTag("Player"), game);
    EXPECT_EQ(FindObjectOfType<UpdateOnly>(), game->GetComponent<UpdateOnly>());
    EXPECT_EQ(ui->GetComponentInChildren<UpdateOnly>(), game->GetComponent<UpdateOnly>());
    // Switches off the middle of the chain: the object below keeps its own active flag but counts
    // as inactive through its parent.
    canvas->SetActive(false);
    EXPECT_EQ(GameObject::Find("UI/Canvas/Game"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(FindObjectOfType<UpdateOnly>(), nullptr);
    EXPECT_NE(FindObjectOfType<UpdateOnly>(true), nullptr);
    EXPECT_NE(ui->GetComponentInChildren<UpdateOnly>(true), nullptr);
    EXPECT_EQ(ui->GetTransform()->Find("Canvas/Game"), game->GetTransform());
}

TEST_F(LifecycleTest, SurvivingObjectsOutliveSceneUnload) {
    Scene* level = Rt().CreateScene("Level", 1);
    // New objects go into the active scene, so keep and drop both start in this level and only
    // DontDestroyOnLoad tells them apart.
    Rt().SetActiveScene(level);
    GameObject* keep = GameObject::Create("keep");
    GameObject* drop = GameObject::Create("drop");
    DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef = keep, dropRef = drop;
    Rt().UnloadScene(level);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(keep->GetScene(), Rt().PersistentScene());
}

// Deactivated components keep their place in the frame's lists; coming back they run in execution
// order, then creation order, once a frame, also after a list shed its idle entries.
TEST_F(LifecycleTest, ReactivatedComponentsRunInTheirPlaceOnceAFrame) {
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    Make<Recorder>("A", "A", &a);
    Make<EarlyManager>("B", "B", &b);
    Make<Recorder>("C", "C", &c);
    Tick();
    for (GameObject* go : {a, b, c}) go->SetActive(false);
    Tick();
    g_calls.clear();
    // Switched on in the exact reverse of the expected order. B leads by its execution order of
    // -100; A and C tie and fall back on creation order.
    for (GameObject* go : {c, a, b}) go->SetActive(true);
    Tick();
    EXPECT_EQ(Calls(":Update"), (std::vector<std::string>{"B:Update", "A:Update", "C:Update"}));

    std::vector<UpdateOnly*> many;
    for (int i = 0; i < 1500; ++i) many.push_back(Make<UpdateOnly>("U", ""));
    Tick();
    for (size_t i = 10; i < many.size(); ++i) many[i]->GetGameObject()->SetActive(false);
    Destroy(GameObject::Create("Gone"));  // frees something, so the lists are compacted
    Tick();
    for (UpdateOnly* u : many) u->GetGameObject()->SetActive(true);
    Tick();
    Tick();
    // The first ten run in the frame after creation, in the one where the rest are off and in the
    // last two, which makes 4. The others miss the second and reach 3. A lost list entry would
    // lower a count, a doubled one raise it.
    for (size_t i = 0; i < many.size(); ++i) ASSERT_EQ(many[i]->updates, i < 10 ? 4 : 3) << "behaviour " << i;
}

// These three are registered only inside the test below, which has to see the leaf while its bases
// are still unknown.
class LinkBase : public Behaviour {};
class LinkMiddle : public LinkBase {};
class LinkLeaf : public LinkMiddle {};

// Bases and execution orders are resolved ahead of use; later registrations and overrides must
// still show in types that were read before.
TEST_F(LifecycleTest, TypeBasesAndOrdersFollowLaterRegistrations) {
    auto& r = TypeRegistry::Instance();
    r.Type<LinkLeaf>("Tests.LinkLeaf").Base<LinkMiddle>();
    const TypeInfo* leaf = TypeRegistry::Of<LinkLeaf>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->Base(), nullptr);  // its base is not registered yet
    EXPECT_EQ(leaf->ExecutionOrder(), 0);
    r.Type<LinkMiddle>("Tests.LinkMiddle").Base<LinkBase>();
    r.Type<LinkBase>("Tests.LinkBase").Base<Behaviour>().ExecutionOrder(30);
    EXPECT_EQ(leaf->Base(), TypeRegistry::Of<LinkMiddle>());
    EXPECT_EQ(leaf->ExecutionOrder(), 30);
    // The nearest order on the way up wins: LinkMiddle now gives the leaf -7 before the 30 of
    // LinkBase is reached. Nothing above the overridden type changes.
    TypeRegistry::OverrideExecutionOrder(*TypeRegistry::Of<LinkMiddle>(), -7);
    EXPECT_EQ(leaf->ExecutionOrder(), -7);
    EXPECT_EQ(TypeRegistry::Of<LinkBase>()->ExecutionOrder(), 30);
    EXPECT_TRUE(leaf->IsA(TypeRegistry::Of<Behaviour>()));
}

// ---- Application quit ----

class Quitter : public Behaviour {
  public:
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

class QuitModule : public RuntimeModule {
  public:
    // Points at a counter in the test, because the module itself is handed over to the runtime.
    int* quits = nullptr;
    const char* Name() const override { return "quit probe"; }
    void OnQuit() override { ++*quits; }
};

TEST_F(LifecycleTest, ApplicationQuitReachesEnabledBehavioursOnceAndTheModules) {
    // Only "on" and "kept" are alive, active and enabled when the quit comes. The other three each
    // fail one condition: component disabled, object inactive, object destroyed.
    auto* on = Make<Quitter>("on", "");
    auto* disabled = Make<Quitter>("disabled", "");
    disabled->SetEnabled(false);
    GameObject* sleeping = nullptr;
    auto* inactive = Make<Quitter>("inactive", "", &sleeping);
    sleeping->SetActive(false);
    GameObject* doomed = nullptr;
    auto* destroyed = Make<Quitter>("destroyed", "", &doomed);
    auto* kept = Make<Quitter>("kept", "");
    DontDestroyOnLoad(kept->GetGameObject());
    int moduleQuits = 0;
    auto module = std::make_unique<QuitModule>();
    module->quits = &moduleQuits;
    Rt().AddModule(std::move(module), 900);
    Tick();
    Destroy(doomed);
    Rt().RequestQuit();
    EXPECT_TRUE(Rt().QuitRequested());
    Rt().Shutdown();
    Rt().Shutdown();
    EXPECT_EQ(on->quits, 1);
    EXPECT_EQ(kept->quits, 1) << "objects kept across loads hear it too";
    EXPECT_EQ(disabled->quits, 0);
    EXPECT_EQ(inactive->quits, 0);
    EXPECT_EQ(destroyed->quits, 0);
    EXPECT_EQ(moduleQuits, 1);
}

// ---- Exception texts ----

// Texts the game throws verbatim, braces, quotes and a trailing space included.
const char* const kThrownTexts[] = {
    "Pickup bullets for weapon Pistol not assigned!",
    "TaskNode-Task corresponding failed {4}->{0}({1})-{2}({3}) ",
    "Controller type 'Combat' for NPC 'Cop' not assigned!",
    "Can't find ControlPanel component or MenuPanelManager",
    "100% of %s",
};

class TextThrower : public Behaviour {
  public:
    std::string text;
    void Update() override { throw ArgumentNullException(text); }
    void Throw() { throw InvalidOperationException(text); }
};

// The text is taken by value so that the coroutine keeps its own copy: the body goes on after the
// suspension, when a referenced argument could be gone. Awaiting first moves the throw out of the
// StartRoutine call and into a frame.
Routine ThrowAfterAFrame(std::string text) {
    co_await NextFrame{};
    throw Exception(text);
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one LifecycleTest already has.
class ExceptionTextTest : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExceptionTextTest, EscapingExceptionsAreLoggedWithTheirExactText) {
    TypeRegistry::Instance()
        .Type<TextThrower>("Tests.TextThrower")
        .Base<Behaviour>()
        .Method("Throw", &TextThrower::Throw);
    const std::string text = GetParam();
    try {
        throw ArgumentNullException(text);
    } catch (const ArgumentException& e) {
        EXPECT_EQ(std::string(e.what()), text) << "an argument-null exception is an argument exception";
    }
    LogCapture log;
    GameObject* go = GameObject::Create("thrower");
    auto* t = go->AddComponent<TextThrower>();
    t->text = text;
    t->StartRoutine(ThrowAfterAFrame(text));
    // One frame exactly, since Update throws in each and a second would add another line.
    Tick();
    go->SendMessage("Throw");
    std::vector<std::string> lines;
    for (const LogEntry& e : log.Entries())
        if (e.level == LogLevel::Error) lines.push_back(e.text);
    const std::string who = go->GetComponent<TextThrower>()->DebugName();
    // Whole lines are compared, so a logger that took the text for a format and replaced {0} or
    // %s, or that trimmed the trailing space, would be caught. The order also requires routines to
    // resume after Update within the frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"Exception in Update of " + who + ": " + text,
                                               "Exception in routine of " + who + ": " + text,
                                               "Exception in Throw of " + who + ": " + text}));
}

INSTANTIATE_TEST_SUITE_P(Texts, ExceptionTextTest, ::testing::ValuesIn(kThrownTexts));

}  // namespace
