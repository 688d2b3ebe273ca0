// The demo arena's pieces: corpse clearing, med kits, the health bar, click targets and the marker.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Projector.h"
#include "game/characters/human/Human.h"
#include "game/demo/DemoTypes.h"
#include "game/demo/control/AIController.h"
#include "game/demo/control/RTSProjector.h"
#include "game/demo/enemies/EnemyAI.h"
#include "game/demo/enemies/MedKit.h"
#include "game/demo/hud/HealthBar.h"
#include "game/input/GameInputTypes.h"
#include "game/input/manager/InputManager.h"
#include "game/input/manager/ThirdPersonInput.h"
#include "tests/game/characters/CharacterFixture.h"

namespace demo_test {
namespace {

using DunorGame::Character::Human;
using DunorGame::Demo::AIController;
using DunorGame::Demo::EnemyAI;
using DunorGame::Demo::HealthBar;
using DunorGame::Demo::MedKit;
using DunorGame::Demo::RTSProjector;
using engine::Vector3;

// Fixture for tests of enemies, med kits and the click controller. The corpse count is a static of
// EnemyAI, so it outlives the runtime built for each test and has to be reset by hand.
class DemoTest : public characters_test::CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        DunorGame::InputSystem::RegisterGameInputTypes();
        DunorGame::Demo::RegisterDemoTypes();
        EnemyAI::corpseCounter = 0;
    }
    void TearDown() override {
        CharacterTest::TearDown();
        // Reset after the base teardown, not before: destroying a corpse changes the count, so a
        // zero written earlier could be altered again.
        EnemyAI::corpseCounter = 0;
    }
    // Creates n enemies, runs one frame, then kills them all within the same moment, so their time
    // spent dead runs together. The result holds Refs rather than plain pointers because the tests
    // let some of these objects be destroyed.
    std::vector<engine::Ref<EnemyAI>> Corpses(int n) {
        std::vector<engine::Ref<EnemyAI>> out;
        for (int i = 0; i < n; ++i) {
            auto* e = GameObject(("Enemy" + std::to_string(i)).c_str())->AddComponent<EnemyAI>();
            out.emplace_back(e);
        }
        Tick();
        for (auto& e : out) e->Die();
        return out;
    }
    // Counts the enemies whose object still exists. A killed enemy counts until its body is
    // removed, because only the Ref is looked at, not the health.
    static int Alive(const std::vector<engine::Ref<EnemyAI>>& all) {
        int n = 0;
        for (const auto& e : all) n += e.Get() != nullptr;
        return n;
    }
    // The health is written after a frame has run, so that the given value is the one in force
    // when the test goes on.
    Human* AddHuman(const char* name, float health) {
        engine::GameObject* go = GameObject(name);
        auto* h = go->AddComponent<Human>();
        Tick();
        h->Health.Current = health;
        return h;
    }
};

TEST_F(DemoTest, CorpsesBeyondTenAreClearedOnceDeadForFiveSeconds) {
    // The table pins both conditions, number and time. With 12 corpses, 5.2 s clears two and 4.8 s
    // clears none; with 10, even 6 s clears none.
    struct Case {
        int corpses;
        double seconds;
        int left;
    };
    // Each clearing drops the count, so clearing stops as soon as ten are left.
    const Case cases[] = {{12, 5.2, 10}, {12, 4.8, 12}, {10, 6.0, 10}, {11, 6.0, 10}, {15, 6.0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.corpses) + " corpses after " + std::to_string(c.seconds) + " s");
        // Each case gets a fresh world. The teardown closes the one before it, and the last setup
        // is closed by the framework's own teardown.
        TearDown();
        SetUp();
        std::vector<engine::Ref<EnemyAI>> all = Corpses(c.corpses);
        EXPECT_EQ(EnemyAI::corpseCounter, c.corpses);
        // Summing 0.1 in floating point may add one extra step, so the 4.8 s case can run to about
        // 4.9 s, which is still short of the five second limit. The short frame afterwards leaves
        // room for a removal ordered in the last long step.
        for (double t = 0; t < c.seconds; t += 0.1) Tick(0.1);
        Tick(0.01);
        EXPECT_EQ(Alive(all), c.left);
        EXPECT_EQ(EnemyAI::corpseCounter, c.left);
    }
}

// Here a corpse is destroyed from outside instead of by the clearing, and must still give its
// place back: 3 becomes 2. Otherwise bodies that are gone would count towards the ten.
TEST_F(DemoTest, ACorpseThatGoesWithItsSceneStopsCounting) {
    std::vector<engine::Ref<EnemyAI>> all = Corpses(3);
    ASSERT_EQ(EnemyAI::corpseCounter, 3);
    engine::Destroy(all[0]->GetGameObject());
    Tick();
    EXPECT_EQ(EnemyAI::corpseCounter, 2);
}

TEST_F(DemoTest, AMedKitIsTakenOnlyByAHumanWhoLacksHealth) {
    struct Case {
        float health;
        bool dead;
        bool taken;
        float after;
    };
    // A kit gives 20 and stops at 100: 50 becomes 70, while 90 becomes 100 and not 110. At full
    // health, or when dead, the kit stays and the health is unchanged.
    const Case cases[] = {
        {100, false, false, 100}, {50, false, true, 70}, {90, false, true, 100}, {0, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health));
        TearDown();
        SetUp();
        Human* human = AddHuman("Walker", c.health);
        if (c.dead) human->Die();
        auto* collider = human->GetGameObject()->AddComponent<engine::BoxCollider>();
        auto* kit = GameObject("Kit")->AddComponent<MedKit>();
        // Held as a Ref because a taken kit is destroyed during the next frame, after which the
        // plain pointer may not be used.
        engine::Ref<engine::GameObject> kitObject = kit->GetGameObject();
        kit->OnTriggerEnter(collider);
        Tick();
        EXPECT_EQ(kitObject.Get() == nullptr, c.taken);
        EXPECT_FLOAT_EQ(human->Health.Current, c.after);
    }
}

// The trigger must cope with a collider that has no Human on its object, and with no collider at
// all. The kit survives both calls, so its pointer can still be read at the end.
TEST_F(DemoTest, AMedKitIgnoresWhatIsNoHuman) {
    auto* collider = GameObject("Crate")->AddComponent<engine::BoxCollider>();
    auto* kit = GameObject("Kit")->AddComponent<MedKit>();
    kit->OnTriggerEnter(collider);
    kit->OnTriggerEnter(nullptr);
    Tick();
    EXPECT_FALSE(kit->Taken());
}

TEST_F(DemoTest, TheHealthBarKeepsASliverForANegativeHealth) {
    auto* bar = GameObject("Bar")->AddComponent<HealthBar>();
    // Any negative input in the table is stored as 0.1, even -0.001, while exactly zero stays
    // zero. A slightly negative health therefore shows more than an empty one.
    const std::pair<float, float> cases[] = {{-5, 0.1f}, {-0.001f, 0.1f}, {0, 0}, {42, 42}, {100, 100}};
    for (const auto& [in, stored] : cases) {
        bar->SetHealth(in);
        EXPECT_FLOAT_EQ(bar->Health(), stored) << in;
    }
}

// A click is read from the waypoint slot; an enemy strictly within 2 m of it becomes the target.
TEST_F(DemoTest, AClickNearAnEnemyTargetsItOnlyStrictlyWithinTwoMetres) {
    using namespace DunorGame::InputSystem;
    engine::GameObject* in = GameObject("CameraInput");
    // The object is inactive while it is put together, so the preset is already chosen when the
    // components start.
    in->SetActive(false);
    in->AddComponent<InputManager>()->InputPreset = InputPreset::Custom;
    in->AddComponent<CustomInput>();
    in->SetActive(true);
    // No camera manager runs the input update here; the slots are written by hand.
    InputManager::Instance()->IsValid = true;
    Human* avatar = AddHuman("Avatar", 100);
    avatar->GetGameObject()->SetTag("Player");
    auto* controller = avatar->GetGameObject()->AddComponent<AIController>();
    EnemyAI* enemy = Entity<EnemyAI>("Enemy", DunorGame::Character::Faction::Gang, Vector3{10, 0, 0});
    Tick();
    struct Case {
        Vector3 click;
        bool targets;
    };
    // The enemy stands at x = 10. A click at x = 12 is exactly 2 m away and misses, 11.99 is 1.99
    // m away and hits; {10.5, 0, 1} is about 1.12 m away and hits, though it is off on both axes.
    const Case cases[] = {
        {{12, 0, 0}, false}, {{11.99f, 0, 0}, true}, {{10, 0, 2.5f}, false}, {{10.5f, 0, 1}, true}};
    float away = 0;
    for (const Case& c : cases) {
        // Cleared for each case, or a target found by an earlier click could pass for one found by
        // this click.
        controller->enemyTarget = nullptr;
        // Far enough from the last target each time to count as a new one.
        away += 20;
        controller->targetPos = {away, 0, away};
        // Taken by reference, so the writes below reach the manager's own slot, which the
        // controller reads in the next frame.
        Input& slot = InputManager::Instance()->GetInput(InputType::WaypointPos);
        slot.Value = c.click;
        slot.Valid = true;
        Tick();
        slot.Valid = false;
        EXPECT_EQ(controller->enemyTarget.Get() == enemy, c.targets) << c.click.x << ", " << c.click.z;
        EXPECT_EQ(controller->targetPos, c.click) << "the clicked point is the new target either way";
    }
}

TEST_F(DemoTest, TheMarkerPulsesTwiceAfterAClickAndRestsWide) {
    engine::GameObject* go = GameObject("Marker");
    go->SetActive(false);
    auto* projector = go->AddComponent<engine::Projector>();
    projector->SetEnabled(false);
    auto* marker = go->AddComponent<RTSProjector>();
    marker->projector = projector;
    go->SetActive(true);
    marker->Project({3, 0, 4}, engine::Color::Red());
    EXPECT_TRUE(marker->Shown());
    EXPECT_EQ(marker->Point(), (Vector3{3, 0, 4}));
    EXPECT_EQ(projector->material->GetColor(), engine::Color::Red());
    std::vector<float> fov;
    // Forty steps of 0.02 s cover 0.8 s, long enough for both shrinks and the rest that follows.
    // The width is recorded after each step, so index 13 is the value at 0.28 s.
    for (int i = 0; i < 40; ++i) {
        Tick(0.02);
        fov.push_back(projector->fieldOfView);
    }
    for (float f : fov) {
        EXPECT_GE(f, marker->FovMin - 1e-4f);
        EXPECT_LE(f, marker->FovMax + 1e-4f);
    }
    EXPECT_LT(fov[13], marker->FovMin + 1.5f) << "narrowest near the middle of the pulse";
    EXPECT_EQ(fov.back(), marker->FovMax) << "after the pulse it rests at the widest";
    int drops = 0;
    // Counts upward jumps of more than 1 between neighbouring frames. The gradual narrowing lowers
    // the value and adds nothing, so each count marks the end of one shrink.
    for (size_t i = 1; i < fov.size(); ++i) drops += fov[i] > fov[i - 1] + 1;
    EXPECT_EQ(drops, 2) << "two shrinks, each ending with a jump back to the widest";
}

}  // namespace
}  // namespace demo_test
