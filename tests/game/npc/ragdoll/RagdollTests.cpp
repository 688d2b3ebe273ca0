// A lying ragdoll's status and its bone receivers: damage on the named bones (five-fold on the head)
// and the push they give, what reaches the character and when, impacts on the bones, the player's way
// out of a body that will not rest, and drowning.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collision.h"
#include "game/npc/ragdoll/RagdollDamageReciever.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollMark.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/characters/sensing/SensingFixture.h"
#include "tests/game/fakes/PickUpManagerFake.h"

namespace ragdoll_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::Human;
using DunorGame::Character::Player;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollDamageReciever;
using DunorGame::Enemy::RagdollDrowning;
using DunorGame::Enemy::RagdollMark;
using DunorGame::Enemy::RagdollState;
using DunorGame::Enemy::RagdollStatus;
using DunorGame::Enemy::RagdollWakeUper;
using engine::Quaternion;
using engine::Vector3;

// SetUp gives these two numbers their names, so the tests can set layers by number while the game
// code looks them up by name.
constexpr int kBigDynamic = 10;
constexpr int kSmallDynamic = 12;

// bone -> parent; every one has a body, and "forearm.L" is not among the receiving bones.
const std::vector<std::pair<const char*, const char*>> kBones = {
    {"hips", "metarig"},     {"chest", "hips"},           {"head", "chest"},  {"shoulder.L", "chest"},
    {"shoulder.R", "chest"}, {"forearm.L", "shoulder.L"}, {"shin.L", "hips"}, {"shin.R", "hips"}};

class RagdollTest : public sensing_test::SensingTest {
  protected:
    void SetUp() override {
        SensingTest::SetUp();
        engine::RegisterAnimTypes();
        engine::Layers::SetName(kBigDynamic, "BigDynamic");
        engine::Layers::SetName(kSmallDynamic, "SmallDynamic");
        // These numbers are static and outlive a test. Setting them to -1 clears what an earlier
        // test left, so that a layer number from another name table is not carried over.
        HumanoidStatusNPC::SmallDynamicLayerNumber = -1;
        RagdollWakeUper::BigDynamicLayerNumber = -1;
        RagdollDamageReciever::terrainLayerNumber = -1;
        // The fake keeps a record of the drops, from which the killing test reads that a death
        // leaves exactly one.
        pickups = GameObject("PickUps")->AddComponent<fakes::RecordingPickUpManager>();
    }
    // Templates are built anew in each test and the pool's idle copies are counted by name, so a
    // name used twice would mix the counts of two templates.
    static std::string Serial(const char* name) {
        static int serial = 0;
        return name + std::to_string(++serial);
    }
    // The skeleton under "metarig", spread out so that no two bones overlap; gravity off, so that only
    // the pushes move it.
    engine::GameObject* Skeleton(engine::GameObject* root, bool bodies) {
        engine::GameObject* metarig = engine::GameObject::Create("metarig", root->GetScene());
        metarig->GetTransform()->SetParent(root->GetTransform(), false);
        // Each bone is set one metre further along x in world space, whatever its parent: hips at
        // 0, chest at 1, and the last, shin.R, at 7. The boxes are 0.2 m wide, which leaves 0.8 m
        // between neighbours.
        float x = 0;
        for (const auto& [bone, parent] : kBones) {
            engine::GameObject* go = engine::GameObject::Create(bone, root->GetScene());
            // The parent is looked up among the bones already made, so kBones must list a parent
            // before its children. Out of order the lookup would give null.
            engine::Transform* p = root->GetTransform()->FindDeep(parent);
            go->GetTransform()->SetParent(p, false);
            go->GetTransform()->SetPosition(root->GetTransform()->Position() + Vector3(x, 1, 0));
            x += 1;
            // The NPC's model gets bare transforms, and the bodies and boxes go to the ragdoll
            // alone.
            if (!bodies) continue;
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            go->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        }
        return metarig;
    }
    engine::GameObject* RagdollTemplate() {
        engine::GameObject* root = Template(Serial("Ragdoll").c_str());
        Skeleton(root, true);
        return root;
    }
    // Both components sit on one object, and KnockDown relies on that when it asks the wake-uper's
    // object for the status.
    engine::GameObject* WakeUpTemplate() {
        engine::GameObject* root = Template(Serial("WakeUp").c_str());
        root->AddComponent<RagdollWakeUper>();
        root->AddComponent<RagdollStatus>();
        return root;
    }
    HumanoidStatusNPC* MakeNpc(float health = 100, float destroyTime = 5) {
        engine::GameObject* root = Template(Serial("Npc").c_str());
        engine::GameObject* model = engine::GameObject::Create("Model", root->GetScene());
        model->GetTransform()->SetParent(root->GetTransform(), false);
        model->AddComponent<engine::Animator>();
        // The model has the same bone names in the same tree as the ragdoll, but without bodies.
        Skeleton(model, false);
        auto* s = root->AddComponent<HumanoidStatusNPC>();
        s->Faction = Faction::Civilian;
        s->Health.Max = s->Health.Current = health;
        s->Ragdoll = RagdollTemplate();
        s->RagdollWakeUper = WakeUpTemplate();
        s->RagdollDestroyTime = destroyTime;
        // What is returned is the pool's copy. The template stays behind, so settings meant for
        // the NPC must be made on root before this line.
        return pool->GetFromPool<HumanoidStatusNPC>(root, Vector3(0, 0, 0), Quaternion::Identity());
    }
    // Knocked down: the ragdoll's status and its receivers.
    RagdollStatus* KnockDown(HumanoidStatusNPC* npc) {
        // The true alone makes no damage, so the ragdoll starts with the NPC's full health. Should
        // no wake-uper come, the failure is recorded and null returned, which the callers assert
        // on.
        npc->ReplaceOnRagdoll(true);
        EXPECT_NE(npc->CurrentWakeUper(), nullptr);
        return npc->CurrentWakeUper() ? npc->CurrentWakeUper()->GetComponent<RagdollStatus>() : nullptr;
    }
    static RagdollDamageReciever* Reciever(engine::GameObject* ragdoll, const char* bone) {
        // A bone that does not exist and a bone without a receiver both give null, so a misspelt
        // name would pass a test that expects no receiver.
        engine::Transform* t = ragdoll->GetTransform()->FindDeep(bone);
        return t ? t->GetGameObject()->GetComponent<RagdollDamageReciever>() : nullptr;
    }
    // Unlike Reciever this does not check the lookup, so it must be given a bone that is on the
    // ragdoll.
    static engine::Rigidbody* Body(engine::GameObject* ragdoll, const char* bone) {
        return ragdoll->GetTransform()->FindDeep(bone)->GetGameObject()->GetComponent<engine::Rigidbody>();
    }
    static engine::Collision Impact(engine::GameObject* other, float along) {
        engine::Collision c;
        c.gameObject = other;
        c.transform = other->GetTransform();
        c.collider = other->GetComponent<engine::Collider>();
        // Velocity and contact normal share the y axis, so the speed along the normal is the given
        // number with its sign, and a negative one stands for a blow from the other side.
        c.relativeVelocity = {0, along, 0};
        engine::ContactPoint p;
        p.point = {0, 1, 0};
        p.normal = {0, 1, 0};
        c.contacts.push_back(p);
        return c;
    }
    fakes::RecordingPickUpManager* pickups = nullptr;
};

TEST_F(RagdollTest, TheSevenNamedBonesGetReceiversAndTheHeadTakesFiveFold) {
    RagdollStatus* status = KnockDown(MakeNpc());
    ASSERT_NE(status, nullptr);
    engine::GameObject* ragdoll = status->MainRootObject();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(status->DamageRecievers().size(), 7u);
    // The loop runs over the status's own list of names, so a bone added there must also be in
    // kBones, or its receiver is missing here.
    for (const char* bone : RagdollStatus::SourcedBonesNames) {
        RagdollDamageReciever* r = Reciever(ragdoll, bone);
        ASSERT_NE(r, nullptr) << bone;
        EXPECT_EQ(r->RdStatus.Get(), status) << bone;
        EXPECT_EQ(r->Faction, Faction::Civilian) << bone;
        EXPECT_FLOAT_EQ(r->DamageMultiplier, std::string(bone) == "head" ? 5 : 1) << bone;
    }
    EXPECT_EQ(Reciever(ragdoll, "forearm.L"), nullptr) << "not a receiving bone";
}

// The table ties the hit to its outcome. The push does not grow with the bone's multiplier, as
// head and chest give the same 4.5 for 20, nor without limit, as 40 on the shin gives 4.5 too.
struct BoneHit {
    const char* bone;
    float damage;
    float loss;  // of the ragdoll's health
    float push;  // velocity change of the struck bone; every other body gets two thirds of it
};

class RagdollBoneHit : public RagdollTest, public ::testing::WithParamInterface<BoneHit> {};

TEST_P(RagdollBoneHit, ABoneHitCostsTheStatusAndPushesTheWholeBody) {
    const BoneHit& c = GetParam();
    // With 1000 health even the head's loss of 100 leaves the ragdoll alive, so the push is
    // measured on a living body.
    HumanoidStatusNPC* npc = MakeNpc(1000);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    engine::GameObject* ragdoll = status->MainRootObject();
    Tick();  // the receivers' first frame
    // The velocities are set to zero after the first frame, so that what is read below is the push
    // itself and nothing the knock-down left in the bodies.
    for (engine::Rigidbody* b : ragdoll->GetComponentsInChildren<engine::Rigidbody>()) b->SetVelocity({});
    Reciever(ragdoll, c.bone)->OnHit(DamageType::Bullet, nullptr, c.damage, {}, {0, 0, 2});
    EXPECT_FLOAT_EQ(status->Health.Max - status->Health.Current, c.loss);
    EXPECT_FLOAT_EQ(npc->Health.Current, 1000) << "the NPC keeps its health while it lies";
    // The loop takes in forearm.L as well, which has no receiver but still has to be pushed with
    // the rest of the body.
    for (const auto& [bone, parent] : kBones) {
        // A push of 4.5 on the struck bone gives the others 4.5 / 1.5 = 3, and one of 1.5 on the
        // hips gives them 1.
        const float expected = std::string(bone) == c.bone ? c.push : c.push / 1.5f;
        EXPECT_NEAR((Body(ragdoll, bone)->Velocity() - Vector3(0, 0, expected)).Magnitude(), 0, 1e-3) << bone;
    }
}

INSTANTIATE_TEST_SUITE_P(Bones, RagdollBoneHit,
                         ::testing::Values(BoneHit{"head", 20, 100, 4.5f}, BoneHit{"chest", 20, 20, 4.5f},
                                           BoneHit{"shin.R", 40, 40, 4.5f}, BoneHit{"hips", 5, 5, 1.5f}),
                         [](const auto& info) {
                             // gtest allows letters, digits and underscores in a test's name, so
                             // the point in the bone's name is replaced: shin.R becomes shin_R.
                             std::string n = info.param.bone;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

TEST_F(RagdollTest, TheHandBackGivesTheNpcTheRagdollsHealthAndRemovesTheReceivers) {
    HumanoidStatusNPC* npc = MakeNpc(100);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    engine::GameObject* ragdoll = status->MainRootObject();
    RagdollWakeUper* wakeUper = npc->CurrentWakeUper();
    Tick();
    Reciever(ragdoll, "chest")->OnHit(DamageType::Bullet, nullptr, 15, {}, {});
    EXPECT_FLOAT_EQ(npc->Health.Current, 100);
    // The count is taken while the ragdoll is out, so its return must raise it by exactly one. The
    // number may start above zero if the pool holds spares.
    const size_t idleRagdolls = pool->IdleCount(npc->Ragdoll->GetName());
    wakeUper->DeInitRagdoll(false, true);
    // The ragdoll's loss of 15 reaches the NPC at this moment, though it was still at 100 the line
    // before the hand-back.
    EXPECT_FLOAT_EQ(npc->Health.Current, 85);
    EXPECT_TRUE(npc->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(npc->Ragdoll->GetName()), idleRagdolls + 1);
    // The receivers are looked for a frame later, because removing a component takes effect at the
    // end of a frame and not at the call.
    Tick();
    EXPECT_EQ(Reciever(ragdoll, "chest"), nullptr) << "receivers live for one episode";
    EXPECT_TRUE(status->DamageRecievers().empty());
    EXPECT_NE(ragdoll->GetTransform()->FindDeep("hips")->GetGameObject()->GetComponent<RagdollMark>(),
              nullptr)
        << "the mark stays on a ragdoll that was already back in its pool";

    // Ending the episode again must not return the ragdoll a second time, which would let the pool
    // lend one body to two NPCs, nor touch the NPC's health.
    wakeUper->DeInitRagdoll(false, true);
    EXPECT_EQ(pool->IdleCount(npc->Ragdoll->GetName()), idleRagdolls + 1) << "a second end does nothing";
    EXPECT_FLOAT_EQ(npc->Health.Current, 85);
}

TEST_F(RagdollTest, AKnockDownWithAGivenHealthLiesWithThatHealth) {
    HumanoidStatusNPC* npc = MakeNpc(100);
    engine::GameObject* ragdoll = nullptr;
    // This form of the knock-down takes the health to lie with and gives the ragdoll back through
    // its second argument, which is used below to find the head.
    npc->ReplaceOnRagdoll(40.0f, ragdoll);
    ASSERT_NE(npc->CurrentWakeUper(), nullptr);
    auto* status = npc->CurrentWakeUper()->GetComponent<RagdollStatus>();
    EXPECT_FLOAT_EQ(status->Health.Current, 40);
    EXPECT_FLOAT_EQ(status->Health.Max, 100);
    Tick();
    // The 9 count five-fold as 45. That is enough against 40 but would leave 55 of the full 100,
    // so the death proves that the given health was used.
    Reciever(ragdoll, "head")->OnHit(DamageType::Bullet, nullptr, 9, {}, {});
    EXPECT_TRUE(npc->IsDead()) << "45 on the head kills what 40 health remained";
}

TEST_F(RagdollTest, KillingTheRagdollKillsTheNpcOnceAndTheBodyLiesMarkedUntilItsTime) {
    HumanoidStatusNPC* npc = MakeNpc(100, 3);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    engine::GameObject* ragdoll = status->MainRootObject();
    engine::GameObject* wakeUps = npc->RagdollWakeUper.Get();
    const size_t idleWakeUps = pool->IdleCount(wakeUps->GetName());
    Tick();
    // Five times 20 is exactly the 100 the NPC has, so health that reaches zero counts as death.
    Reciever(ragdoll, "head")->OnHit(DamageType::Bullet, nullptr, 20, {}, {});
    EXPECT_TRUE(npc->IsDead());
    EXPECT_TRUE(status->Dead);
    EXPECT_FALSE(pool->IsInUse(npc->GetGameObject())) << "the NPC went back to its pool";
    EXPECT_EQ(pool->IdleCount(wakeUps->GetName()), idleWakeUps + 1) << "the wake-uper went back";
    EXPECT_EQ(std::count(sink->events.begin(), sink->events.end(), "NpcKilled"), 1);
    EXPECT_EQ(pickups->drops.size(), 1u);
    ASSERT_TRUE(pool->IsInUse(ragdoll));
    EXPECT_NE(ragdoll->GetTransform()->FindDeep("hips")->GetGameObject()->GetComponent<RagdollMark>(),
              nullptr);
    // Together the 160 ticks make 3.2 s, just past the destroy time of 3 s given to MakeNpc.
    Ticks(160);
    EXPECT_FALSE(pool->IsInUse(ragdoll)) << "gone after the destroy time";
    // One more frame passes before the mark is looked for, as its removal too is seen only after
    // the frame ends.
    Tick();
    EXPECT_EQ(ragdoll->GetTransform()->FindDeep("hips")->GetGameObject()->GetComponent<RagdollMark>(),
              nullptr)
        << "the mark goes with the body's return";
}

TEST_F(RagdollTest, AHumansRagdollLosesHealthWithTheHumanAtOnce) {
    auto* human = Entity<Human>("Walker", Faction::Civilian);
    human->Ragdoll = RagdollTemplate();
    human->RagdollWakeUper = WakeUpTemplate();
    human->ReplaceOnRagdoll(true, false);
    engine::GameObject* ragdoll = human->GetCurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    // For a human the wake-uper is found under the ragdoll, since it is not reached through the
    // NPC status used in the other tests.
    auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>();
    ASSERT_NE(wakeUper, nullptr);
    EXPECT_TRUE(wakeUper->IsPlayer());
    Tick();
    Reciever(ragdoll, "chest")->OnHit(DamageType::Bullet, nullptr, 10, {}, {});
    // The human loses the 10 at the hit itself, with no hand-back, whereas an NPC keeps its health
    // until it gets up.
    EXPECT_FLOAT_EQ(human->Health.Current, human->Health.Max - 10);
    EXPECT_FLOAT_EQ(wakeUper->GetComponent<RagdollStatus>()->CanNotWakeUpSpeed(), 0.3f)
        << "a human rests sooner";
}

TEST_F(RagdollTest, AHumanKilledAsItLiesStaysDownAndDiesOnce) {
    auto* human = Entity<Human>("Bystander", Faction::Civilian);
    human->Ragdoll = RagdollTemplate();
    human->RagdollWakeUper = WakeUpTemplate();
    human->DestroyTime = 3;
    human->ReplaceOnRagdoll(true, false);
    engine::GameObject* ragdoll = human->GetCurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>();
    ASSERT_NE(wakeUper, nullptr);
    Tick();
    Reciever(ragdoll, "head")->OnHit(DamageType::Bullet, nullptr, 30, {}, {});
    EXPECT_TRUE(human->IsDead());
    EXPECT_EQ(std::count(sink->events.begin(), sink->events.end(), "NpcKilled"), 1);
    EXPECT_FALSE(pool->IsInUse(wakeUper->GetGameObject())) << "the episode ended";
    EXPECT_EQ(wakeUper->MainObject(), nullptr);
    // After 100 ticks, 2 s, the destroy time of 3 s is not over. The body still lies, so a human
    // that rose from it or died once more would show up here.
    Ticks(100);
    EXPECT_FALSE(human->GetGameObject()->ActiveSelf()) << "a dead human does not get up";
    EXPECT_EQ(std::count(sink->events.begin(), sink->events.end(), "NpcKilled"), 1);
    // The 60 ticks bring the total to 160, or 3.2 s, which is past the destroy time.
    Ticks(60);
    EXPECT_FALSE(pool->IsInUse(ragdoll)) << "its body goes after the human's destroy time";
}

// The speed has a sign, and the loss is its size once it reaches 6: 5.99 costs nothing, 6 costs 6
// and -8 costs 8.
struct BoneImpact {
    const char* name;
    bool terrain;
    RagdollState state;
    float along;
    float loss;
};

class RagdollBoneImpact : public RagdollTest, public ::testing::WithParamInterface<BoneImpact> {};

TEST_P(RagdollBoneImpact, GroundScrapesHurtOnlyALyingBodyAndOtherBlowsAlways) {
    const BoneImpact& c = GetParam();
    engine::GameObject* other = c.terrain ? Ground("Street", -5) : GameObject("Car");
    // The car needs a collider because Impact passes on the one it finds, while the ground is made
    // by the fixture.
    if (!c.terrain) other->AddComponent<engine::BoxCollider>();
    HumanoidStatusNPC* npc = MakeNpc(100);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    Tick();
    // The state is set by hand, so a case need not wait for a real get-up. It comes after the tick
    // and right before the blow, which leaves the wake-uper no frame to change it.
    npc->CurrentWakeUper()->CurrentState = c.state;
    Reciever(status->MainRootObject(), "shin.L")->OnCollisionEnter(Impact(other, c.along));
    EXPECT_FLOAT_EQ(status->Health.Max - status->Health.Current, c.loss);
}

INSTANTIATE_TEST_SUITE_P(
    Impacts, RagdollBoneImpact,
    ::testing::Values(BoneImpact{"GroundWhileLying", true, RagdollState::Ragdolled, 7, 7},
                      BoneImpact{"GroundWhileBlending", true, RagdollState::BlendToAnim, 7, 0},
                      BoneImpact{"GroundWhileAnimated", true, RagdollState::Animated, 7, 0},
                      BoneImpact{"CarWhileAnimated", false, RagdollState::Animated, 7, 7},
                      BoneImpact{"CarJustBelowTheThreshold", false, RagdollState::Ragdolled, 5.99f, 0},
                      BoneImpact{"CarAtTheThreshold", false, RagdollState::Ragdolled, 6, 6},
                      BoneImpact{"CarFromTheOtherSide", false, RagdollState::Ragdolled, -8, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollTest, ABoneStrikingItsOwnRagdollDoesNotHurt) {
    RagdollStatus* status = KnockDown(MakeNpc(100));
    ASSERT_NE(status, nullptr);
    engine::GameObject* ragdoll = status->MainRootObject();
    Tick();
    engine::GameObject* chest = ragdoll->GetTransform()->FindDeep("chest")->GetGameObject();
    // A speed of 20 is well above the 6 at which a blow begins to hurt, so it is the chest's
    // belonging to the same ragdoll that keeps the health whole.
    Reciever(ragdoll, "shin.L")->OnCollisionEnter(Impact(chest, 20));
    EXPECT_FLOAT_EQ(status->Health.Current, status->Health.Max);
}

// Keeps a body moving at a set speed, as a body rolling down a slope would.
class Mover : public engine::Behaviour {
  public:
    // The default of 0.5 m/s lies above the 0.3 m/s at which a human's ragdoll may rest, so the
    // carried body does not count as lying still.
    Vector3 velocity{0.5f, 0, 0};
    // The speed is set again in each physics step, so neither damping nor contact can slow the
    // body down to rest.
    void FixedUpdate() override { GetComponent<engine::Rigidbody>()->SetVelocity(velocity); }
};

TEST_F(RagdollTest, ABodyThatKeepsMovingNeverGetsUp) {
    HumanoidStatusNPC* npc = MakeNpc(100);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    status->MainRootObject()->GetTransform()->FindDeep("hips")->GetGameObject()->AddComponent<Mover>();
    // The 600 ticks are 12 s, longer than the ten seconds after which a player's body begins to
    // bleed, so the untouched health shows that this way out is not for NPCs.
    Ticks(600);
    EXPECT_EQ(npc->CurrentWakeUper()->CurrentState, RagdollState::Ragdolled);
    EXPECT_FALSE(npc->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(status->Health.Current, status->Health.Max) << "an NPC is not pushed out of it";
}

TEST_F(RagdollTest, APlayersBodyThatKeepsMovingPushesHeavyBodiesAwayAndBleedsAfterTenSeconds) {
    Player* player = AddPlayer();
    player->Health.Setup(100, 100);
    player->Ragdoll = RagdollTemplate();
    player->RagdollWakeUper = WakeUpTemplate();
    player->ReplaceOnRagdoll(true, false);
    engine::GameObject* ragdoll = player->GetCurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    ragdoll->GetTransform()->FindDeep("hips")->GetGameObject()->AddComponent<Mover>();
    auto* status = ragdoll->GetComponentInChildren<RagdollStatus>();
    engine::GameObject* crate = GameObject("Crate");
    crate->SetLayer(kBigDynamic);
    // The crate stands off the path of the hips, which move along x, and has no gravity, so it
    // stays still until something pushes it.
    crate->GetTransform()->SetPosition({3, 0, 3});
    auto* crateBody = crate->AddComponent<engine::Rigidbody>();
    crateBody->SetUseGravity(false);
    crate->AddComponent<engine::BoxCollider>();
    const float start = player->Health.Current;
    Ticks(495);  // 9.9 s: the checks at 1, 2 ... 9 s do nothing yet
    EXPECT_FLOAT_EQ(player->Health.Current, start);
    EXPECT_NEAR(crateBody->Velocity().Magnitude(), 0, 1e-4);
    Ticks(60);  // past the check at 11 s (the one at 10 s stands on the limit)
    const float lost = start - player->Health.Current;
    // The check at 10 s may fall just before or just after the limit by rounding, so by 11.1 s
    // either one check or two have cost 10 each.
    EXPECT_TRUE(lost == 10 || lost == 20) << lost;
    EXPECT_FLOAT_EQ(status->Health.Current, player->Health.Current) << "the two lose together";
    const Vector3 away = crate->GetTransform()->Position() - status->GetTransform()->Position();
    // The sign of the product shows the direction: above zero the crate moves away from the body,
    // and 0.1 keeps a tiny drift from passing as a push.
    EXPECT_GT(Vector3::Dot(crateBody->Velocity(), away), 0.1f) << "pushed away from the body";
    Ticks(50);
    // Another 50 ticks are one second and hold one more check, so the loss grows by exactly 10,
    // whichever of the two sums it had before.
    EXPECT_FLOAT_EQ(start - player->Health.Current, lost + 10) << "ten more every second";
}

TEST_F(RagdollTest, ALivingNpcRagdollDrownsAndItsHipsFloatUntilTheBodyGoesBack) {
    // The destroy time of 8 s has to outlast the 301 ticks of floating below, about 6 s, or the
    // body would go back while it is still being watched.
    HumanoidStatusNPC* npc = MakeNpc(100, 8);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    engine::GameObject* ragdoll = status->MainRootObject();
    engine::Transform* hips = ragdoll->GetTransform()->FindDeep("hips");
    // The hips start 3 m under a surface at 2 and have weight from here on, so they would sink if
    // nothing lifted them.
    hips->SetPosition({0, -1, 0});
    auto* hipsBody = hips->GetGameObject()->GetComponent<engine::Rigidbody>();
    hipsBody->SetMass(10);
    hipsBody->SetUseGravity(true);
    status->Drowning(2.0f, 1);
    EXPECT_TRUE(npc->IsDead()) << "a drowning ragdoll dies";
    EXPECT_FALSE(pool->IsInUse(npc->GetGameObject()));
    auto* floating = hips->GetGameObject()->GetComponent<RagdollDrowning>();
    ASSERT_NE(floating, nullptr);
    // The death has ended the episode, and things removed with it are gone after a frame. The
    // component has to be there after that frame too.
    Tick();
    ASSERT_EQ(hips->GetGameObject()->GetComponent<RagdollDrowning>(), floating)
        << "the body floats on after the episode";
    // It swings about the surface (a spring of 200 N per metre on 10 kg, damped by the pull towards
    // the surface) instead of sinking.
    float sum = 0;
    for (int i = 0; i < 300; ++i) {
        Tick();
        // The first 50 ticks are left out, as the hips are still on their way up from -1 and would
        // break the lower bound.
        if (i < 50) continue;
        EXPECT_GT(hips->Position().y, 0.2f) << i;
        EXPECT_LT(hips->Position().y, 4.0f) << i;
        if (i >= 150) sum += hips->Position().y;
    }
    // A free swing with that spring and mass takes about 1.4 s, or 70 ticks. The mean over the
    // last 150 ticks therefore spans some two swings, and the ups and downs largely cancel.
    EXPECT_NEAR(sum / 150, 2.0f, 0.4f) << "about the surface";
    EXPECT_EQ(hips->GetGameObject()->GetComponent<RagdollDrowning>(), floating);
    // With these 110 ticks 411 have passed since the death, 8.22 s in all, just over the destroy
    // time.
    Ticks(110);
    EXPECT_FALSE(pool->IsInUse(ragdoll)) << "back after its destroy time";
    Tick();
    EXPECT_EQ(hips->GetGameObject()->GetComponent<RagdollDrowning>(), nullptr);
}

TEST_F(RagdollTest, DrowningADeadRagdollOnlyFloatsIt) {
    HumanoidStatusNPC* npc = MakeNpc(100);
    RagdollStatus* status = KnockDown(npc);
    ASSERT_NE(status, nullptr);
    // The flag is set without a real death, so the NPC is still alive. Drowning must take the
    // ragdoll at its word and not kill the NPC, but still make the hips float at the given height.
    status->Dead = true;
    status->Drowning(1.5f, 1);
    EXPECT_FALSE(npc->IsDead());
    EXPECT_TRUE(pool->IsInUse(npc->GetGameObject()));
    auto* floating = status->MainRootObject()
                         ->GetTransform()
                         ->FindDeep("hips")
                         ->GetGameObject()
                         ->GetComponent<RagdollDrowning>();
    ASSERT_NE(floating, nullptr);
    EXPECT_FLOAT_EQ(floating->WaterHight(), 1.5f);
}

}  // namespace
}  // namespace ragdoll_test
