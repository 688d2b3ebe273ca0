/*
 * Runs the same tests over a manager whose singleton keeps the first instance and one whose
 * singleton keeps the last. A manager records itself in Awake, so creating, activating or
 * destroying its game object is what changes the slot that the tests read. The slot is reached
 * through the type and not through an instance, so a test reads it without holding a manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Runtime.h"
#include "game/core/singleton/Singleton.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;
using DunorGame::GlobalComponent::Singleton;
using DunorGame::GlobalComponent::SingletonRule;

namespace {

// The rule is a template argument, so the two managers are different classes with a separate
// Singleton type each, and neither can fill the other's slot.
template <SingletonRule Rule>
struct Manager : Behaviour {
    using Slot = Singleton<Manager, Rule>;
    static constexpr SingletonRule kRule = Rule;
    void Awake() override { Slot::Record(this); }
};

using FirstManager = Manager<SingletonRule::FirstWins>;
using LastManager = Manager<SingletonRule::LastWins>;

template <class M>
class SingletonTest : public testing_support::RuntimeTest {
  protected:
    static M* Make(const char* name, Scene* scene = nullptr) {
        return GameObject::Create(name, scene)->template AddComponent<M>();
    }
    static constexpr bool kFirstWins = M::kRule == SingletonRule::FirstWins;
};

using Managers = ::testing::Types<FirstManager, LastManager>;
TYPED_TEST_SUITE(SingletonTest, Managers);

// With a and b created in that order, FirstWins keeps a and LastWins keeps b. No tick runs between
// Destroy and the next check, so a destroyed instance must stop counting at once. In the LastWins
// case a is already gone when b is destroyed, and in the FirstWins case b is, so the slot has to
// be empty under either rule.
TYPED_TEST(SingletonTest, TheRuleChoosesAmongInstancesAndADestroyedOneCountsAsNone) {
    using Slot = typename TypeParam::Slot;
    EXPECT_FALSE(Slot::Has());
    TypeParam* a = this->Make("a");
    TypeParam* b = this->Make("b");
    TypeParam* kept = this->kFirstWins ? a : b;
    EXPECT_EQ(Slot::Get(), kept);
    // Destroying the one that was not kept changes nothing.
    Destroy(kept == a ? b->GetGameObject() : a->GetGameObject());
    EXPECT_EQ(Slot::Get(), kept);
    Destroy(kept->GetGameObject());
    EXPECT_FALSE(Slot::Has()) << "nobody inherits the place of a destroyed instance";
    TypeParam* c = this->Make("c");
    EXPECT_EQ(Slot::Get(), c) << "the next one created takes it, whichever the rule";
    Slot::Forget(a);
    EXPECT_EQ(Slot::Get(), c) << "forgetting another instance keeps the recorded one";
    Slot::Forget(c);
    EXPECT_FALSE(Slot::Has());
}

// A component added to an inactive object has not had its Awake yet; activating the object runs
// it, and that fills the slot.
TYPED_TEST(SingletonTest, RecordedWhenCreatedAndNotBeforeItsObjectIsActive) {
    using Slot = typename TypeParam::Slot;
    GameObject* go = GameObject::Create("inactive");
    go->SetActive(false);
    auto* m = go->AddComponent<TypeParam>();
    EXPECT_FALSE(Slot::Has());
    go->SetActive(true);
    EXPECT_EQ(Slot::Get(), m);
}

TYPED_TEST(SingletonTest, UnloadingItsSceneResetsItButNotAnInstanceKeptAcrossLoads) {
    using Slot = typename TypeParam::Slot;
    Scene* level = this->Rt().CreateScene("Level", 1);
    this->Make("in level", level);
    ASSERT_TRUE(Slot::Has());
    this->Rt().UnloadScene(level);
    EXPECT_FALSE(Slot::Has());

    Scene* next = this->Rt().CreateScene("Next", 2);
    TypeParam* kept = this->Make("kept", next);
    // Takes the object out of the scene about to be unloaded, so the same UnloadScene call that
    // emptied the slot above leaves this instance recorded.
    DontDestroyOnLoad(kept->GetGameObject());
    this->Rt().UnloadScene(next);
    EXPECT_EQ(Slot::Get(), kept);
}

TYPED_TEST(SingletonTest, RequireThrowsTheAccessorsTextWhenThereIsNone) {
    using Slot = typename TypeParam::Slot;
    try {
        Slot::Require("Manager is not initialized");
        FAIL() << "no instance, no exception";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Manager is not initialized");
    }
    TypeParam* m = this->Make("m");
    // Require returns a reference to the recorded instance; its text matters only when there is
    // none.
    EXPECT_EQ(&Slot::Require("unused"), m);
}

}  // namespace
