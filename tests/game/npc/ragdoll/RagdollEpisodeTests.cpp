// Whole knock-down episodes with the committed ragdoll, wake-up and get-up animation, booted as the
// game boots: the body comes to rest, blends into the get-up from its back or its chest, stands where it
// lay and hands the NPC back; a blow during the get-up throws it down again; a death ends it for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollDamageReciever.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollMark.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/game/npc/BootedNpcFixture.h"

namespace ragdoll_episode_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollDamageReciever;
using DunorGame::Enemy::RagdollDrowning;
using DunorGame::Enemy::RagdollMark;
using DunorGame::Enemy::RagdollState;
using DunorGame::Enemy::RagdollStatus;
using DunorGame::Enemy::RagdollWakeUper;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class EpisodeTest : public npc_boot_test::BootedNpcTest {
  protected:
    void SetUp() override {
        Boot();
        Floor(200);
        Managers();
        ragdollTemplate = engine::ContentLoader::LoadTemplate("templates/characters/HumanRagdoll.json");
        wakeUpTemplate = engine::ContentLoader::LoadTemplate("templates/characters/HumanWakeUp.json");
        // A fatal failure here in SetUp makes gtest skip the test body, so KnockedDown can use
        // both templates without checking them.
        ASSERT_NE(ragdollTemplate, nullptr);
        ASSERT_NE(wakeUpTemplate, nullptr);
    }

    // A pooled civilian at `at` with the humanoid model, lying on the ground (its skeleton turned
    // `pitch` degrees about x), knocked down into the committed ragdoll.
    HumanoidStatusNPC* KnockedDown(const Vector3& at, float pitch) {
        // The counter is static and runs on through the tests of one process, so each call makes a
        // prefab with a name of its own: EpisodeNpc1, EpisodeNpc2 and so on.
        static int serial = 0;
        // The prefab is built in the asset scene and stays there. What lies on the floor is the
        // copy that the pool makes of it.
        GameObject* root =
            GameObject::Create("EpisodeNpc" + std::to_string(++serial), runtime_->AssetScene());
        root->SetLayer(engine::Layers::NameToLayer("Character"));
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(70);
        body->SetFreezeRotation(true);
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        // Centred at 0.9 with a height of 1.8, the capsule reaches from the root's origin to the
        // top of the head, so the root stands at the feet.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        auto* status = root->AddComponent<HumanoidStatusNPC>();
        status->Faction = DunorGame::Character::Faction::Civilian;
        status->Health.Max = status->Health.Current = 100;
        status->Ragdoll = ragdollTemplate;
        status->RagdollWakeUper = wakeUpTemplate;
        // Five seconds are 250 ticks. The test of a death during the get-up waits 260, so a longer
        // time here needs a longer wait there.
        status->RagdollDestroyTime = 5;
        GameObject* model = engine::Instantiate(
            engine::ContentLoader::LoadTemplate("templates/characters/Humanoid.json"), root->GetTransform());
        model->SetName("Model");
        status->RootModel = model;
        auto* npc = pool->GetFromPool<HumanoidStatusNPC>(root, at, Quaternion::Identity());
        EXPECT_NE(npc, nullptr);
        Tick();
        // From here on the copy's model is meant, not the prefab's one built above. Posing the
        // prefab would leave the NPC in play standing.
        GameObject* liveModel = npc->RootModel.Get();
        // An enabled animator writes the bones itself, so it is switched off before the skeleton
        // is laid down by hand.
        liveModel->GetComponent<engine::Animator>()->SetEnabled(false);
        Transform* metarig = liveModel->GetTransform()->Find("metarig");
        metarig->SetLocalRotation(Quaternion::Euler({pitch, 0, 0}));
        // The skeleton is raised by 0.3 m so that the lying bones start above the floor and not
        // inside it.
        metarig->SetLocalPosition({0, 0.3f, 0});
        // The knock-down comes last, as the ragdoll takes the place of the model in the pose it
        // has by then. GetUp checks on the ragdoll's hips that the pitch has come through.
        npc->ReplaceOnRagdoll(true);
        return npc;
    }
    static Transform* Hips(RagdollWakeUper* w) {
        return w->Anim()->GetBoneTransform(engine::HumanBodyBones::Hips);
    }
    // The result points into the wake-uper's own list, so it is good only as long as that list is
    // not filled anew for another ragdoll. A transform that is not in the list gives null.
    static const RagdollWakeUper::BodyPart* Part(RagdollWakeUper* w, const Transform* t) {
        for (const auto& p : w->BodyParts())
            if (p.Transform.Get() == t) return &p;
        return nullptr;
    }
    static size_t Count(const Transform* t) {
        // The count starts at 1 for the transform itself and adds its whole subtree: a root with
        // two childless bones gives 3.
        size_t n = 1;
        for (const Transform* c : t->Children()) n += Count(c);
        return n;
    }
    // One body under physics is enough for false, so a false here does not mean that all of them
    // are. Inactive objects are searched too, because the ragdoll is also asked after it has gone
    // back to the pool.
    static bool Kinematic(GameObject* ragdoll) {
        for (engine::Rigidbody* b : ragdoll->GetComponentsInChildren<engine::Rigidbody>(true))
            if (!b->IsKinematic()) return false;
        return true;
    }

    GameObject* ragdollTemplate = nullptr;
    GameObject* wakeUpTemplate = nullptr;
};

// The pitch turns the skeleton about x: -90 must leave the hips' forward pointing up, on the back,
// and 90 pointing down, on the chest.
struct Lying {
    const char* name;
    float pitch;
    bool onBack;
};

class GetUp : public EpisodeTest, public ::testing::WithParamInterface<Lying> {};

TEST_P(GetUp, TheRestingBodyBlendsIntoItsGetUpAndTheNpcStandsWhereItLay) {
    const Lying& c = GetParam();
    HumanoidStatusNPC* npc = KnockedDown({2, 0, 3}, c.pitch);
    GameObject* ragdoll = npc->CurrentRagdoll();
    RagdollWakeUper* w = npc->CurrentWakeUper();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Anim(), nullptr);
    EXPECT_FALSE(w->Anim()->Enabled()) << "the physics pose shows while it lies";
    // The case is stopped here if the body does not lie as its parameters say, since the checks
    // that follow choose animation and length by that side.
    ASSERT_EQ(Hips(w)->Forward().y > 0, c.onBack) << "the case lies the way it says";

    ASSERT_TRUE(TickUntil([&] { return w->CurrentState != RagdollState::Ragdolled; }, 300))
        << "the body comes to rest and asks to get up";
    // The time is taken just after the state has changed, so the later times can be off by about a
    // tick of 0.02 s, which their tolerances allow for.
    const float start = engine::Time::GameTime();
    EXPECT_EQ(w->CurrentState, RagdollState::BlendToAnim);
    EXPECT_TRUE(w->Anim()->GetBool(c.onBack ? "GetUpFromBack" : "GetUpFromChest"));
    // The other side's flag is checked as well, because with both of them set the animator could
    // take either get-up.
    EXPECT_FALSE(w->Anim()->GetBool(c.onBack ? "GetUpFromChest" : "GetUpFromBack"));
    // The time until the hand-back is the length of the get-up on the side the body lies on, so
    // the two sides may stand up after different times.
    EXPECT_FLOAT_EQ(w->CurrentReplaceTime(),
                    c.onBack ? w->WakeUpFromBackAnimationLength : w->WakeUpFromChestAnimLength);
    EXPECT_TRUE(Kinematic(ragdoll)) << "the animation carries the bones";
    const RagdollWakeUper::BodyPart* hipsPart = Part(w, Hips(w));
    ASSERT_NE(hipsPart, nullptr);

    // The ragdoll pose shows fully for the first 0.05 s, then gives way over the blend time.
    Tick(2);
    // Two ticks are 0.04 s, still inside the first 0.05 s, so the hips must stand exactly in the
    // pose stored when the blend began, though the animator already runs.
    EXPECT_NEAR((Hips(w)->Position() - hipsPart->StoredPosition).Magnitude(), 0, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(Hips(w)->Rotation(), hipsPart->StoredRotation), 0, 0.1f);
    EXPECT_NEAR(w->RootTransform()->Position().y, 0, 0.02f) << "the root stands on the floor";
    Tick(12);  // 0.28 s in: about half way
    EXPECT_EQ(w->CurrentState, RagdollState::BlendToAnim);
    // After 14 ticks the blend has run (0.28 - 0.05) / 0.5, or 46 per cent of its way. The hips
    // must have left the stored pose by then, and half a degree is enough to show it.
    EXPECT_GT(Quaternion::Angle(Hips(w)->Rotation(), hipsPart->StoredRotation), 0.5f);
    ASSERT_TRUE(TickUntil([&] { return w->CurrentState == RagdollState::Animated; }, 30));
    // The 0.55 s are the 0.05 s of the held pose and 0.5 s of blending.
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.55f, 0.03f);
    const Vector3 up = w->RootTransform()->Up();
    EXPECT_NEAR(up.y, 1, 1e-4) << "the root turns upright";

    // The place is copied by value before the episode ends, because hipsPart points into the
    // wake-uper's list and the wake-uper goes back to the pool with the hand-back.
    const Vector3 lay = hipsPart->StoredPosition;
    ASSERT_TRUE(TickUntil([&] { return npc->GetGameObject()->ActiveSelf(); }, 200)) << "handed back";
    // The get-up animation is counted from the end of the blend, so the NPC returns 0.55 s and one
    // animation length after the body began to rise.
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.55f + w->CurrentReplaceTime(), 0.05f);
    const Vector3 at = npc->GetTransform()->Position();
    EXPECT_NEAR(at.y, 0, 0.02f);
    // Height is left out of the distance, since the hips lay above the floor and the NPC's root
    // stands on it.
    EXPECT_LT(Vector3(at.x - lay.x, 0, at.z - lay.z).Magnitude(), 1.0f) << "it stands where it lay";
    EXPECT_NEAR(npc->GetTransform()->Up().y, 1, 1e-4);
    EXPECT_FLOAT_EQ(npc->Health.Current, 100);
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(pool->IsInUse(ragdoll));
    EXPECT_FALSE(pool->IsInUse(w->GetGameObject()));
    EXPECT_FALSE(Kinematic(ragdoll)) << "back to physics for its next fall";
    // The ragdoll goes back without the get-up's controller, so the next body to use it does not
    // start out with an animation bound.
    EXPECT_EQ(ragdoll->GetComponent<engine::Animator>()->GetRuntimeAnimatorController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, GetUp,
                         ::testing::Values(Lying{"FaceUp", -90, true}, Lying{"FaceDown", 90, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpisodeTest, ABlowDuringTheGetUpThrowsItDownAgainAndCancelsTheHandBack) {
    HumanoidStatusNPC* npc = KnockedDown({0, 0, 0}, -90);
    RagdollWakeUper* w = npc->CurrentWakeUper();
    GameObject* ragdoll = npc->CurrentRagdoll();
    // The blow falls after the blend, when the animation plays and the hand-back is already due,
    // so there is something for it to cancel.
    ASSERT_TRUE(TickUntil([&] { return w->CurrentState == RagdollState::Animated; }, 400));
    auto* chest =
        ragdoll->GetTransform()->FindDeep("chest")->GetGameObject()->GetComponent<RagdollDamageReciever>();
    ASSERT_NE(chest, nullptr);
    chest->OnHit(DamageType::Bullet, nullptr, 10, {}, {0, 0, 1});
    EXPECT_EQ(w->CurrentState, RagdollState::Ragdolled);
    EXPECT_FALSE(w->Anim()->Enabled());
    EXPECT_FALSE(Kinematic(ragdoll));
    // The wait passes the moment when the old hand-back was due, by 10 ticks or 0.2 s. A new
    // get-up cannot be done by then, as its blend alone adds 0.55 s to the same animation, so an
    // active NPC would mean the old one still ran.
    Tick(static_cast<int>(w->CurrentReplaceTime() / kStep) + 10);
    EXPECT_FALSE(npc->GetGameObject()->ActiveSelf()) << "the hand-back was cancelled";
    ASSERT_TRUE(TickUntil([&] { return npc->GetGameObject()->ActiveSelf(); }, 800)) << "it gets up again";
    // The 10 points on the chest came off the ragdoll's health, and the second hand-back gives the
    // NPC the 90 that remain.
    EXPECT_FLOAT_EQ(npc->Health.Current, 90) << "with what the ragdoll kept";
}

TEST_F(EpisodeTest, ADeathDuringTheGetUpEndsTheEpisodeForGood) {
    HumanoidStatusNPC* npc = KnockedDown({0, 0, 0}, 90);
    RagdollWakeUper* w = npc->CurrentWakeUper();
    GameObject* ragdoll = npc->CurrentRagdoll();
    ASSERT_TRUE(TickUntil([&] { return w->CurrentState == RagdollState::BlendToAnim; }, 300));
    // Five ticks are 0.1 s into a blend of 0.55 s, so the death comes while the bones are still
    // kinematic and the animator is on. Both have to be undone for the body to fall.
    Tick(5);
    auto* head =
        ragdoll->GetTransform()->FindDeep("head")->GetGameObject()->GetComponent<RagdollDamageReciever>();
    // The head takes five-fold, so 20 cost exactly the 100 the NPC has. A smaller hit here would
    // leave it alive.
    head->OnHit(DamageType::Bullet, nullptr, 20, {}, {0, 0, 1});
    EXPECT_TRUE(npc->IsDead());
    EXPECT_FALSE(pool->IsInUse(npc->GetGameObject()));
    EXPECT_FALSE(pool->IsInUse(w->GetGameObject()));
    // The ragdoll and the NPC both die of this hit, yet the kill may be reported just once.
    EXPECT_EQ(std::count(sink->events.begin(), sink->events.end(), "NpcKilled"), 1);
    EXPECT_TRUE(pool->IsInUse(ragdoll)) << "the dead body lies on";
    EXPECT_FALSE(Kinematic(ragdoll)) << "and falls as a ragdoll";
    EXPECT_FALSE(ragdoll->GetComponent<engine::Animator>()->Enabled());
    EXPECT_NE(ragdoll->GetTransform()->FindDeep("hips")->GetGameObject()->GetComponent<RagdollMark>(),
              nullptr);
    Tick(260);
    EXPECT_FALSE(pool->IsInUse(ragdoll));
}

TEST_F(EpisodeTest, AWakeUperReusedForAnotherRagdollBlendsOnlyThatRagdoll) {
    HumanoidStatusNPC* first = KnockedDown({-3, 0, 0}, -90);
    RagdollWakeUper* w = first->CurrentWakeUper();
    // Ending the episode by hand gives the NPC back at once and frees the wake-uper without
    // waiting for a get-up.
    w->DeInitRagdoll(false, true);
    ASSERT_FALSE(pool->IsInUse(w->GetGameObject()));
    HumanoidStatusNPC* second = nullptr;
    // The pool lends its idle wake-ups in turn: knock down until this one comes back.
    for (int i = 0; i < 4 && (!second || second->CurrentWakeUper() != w); ++i) {
        // The wake-uper just lent is freed before the next knock-down, so that the pool can go on
        // through its idle ones. The last body keeps its own, which the checks below need.
        if (second) second->CurrentWakeUper()->DeInitRagdoll(false, true);
        // The bodies are set down at x of 3, 5, 7 and 9, so that a new one does not fall on the
        // one before.
        second = KnockedDown({3.0f + 2 * i, 0, 0}, -90);
    }
    ASSERT_EQ(second->CurrentWakeUper(), w);
    Transform* root = second->CurrentRagdoll()->GetTransform();
    EXPECT_EQ(w->RootTransform(), root);
    size_t under = 0;
    for (const auto& p : w->BodyParts()) {
        ASSERT_NE(p.Transform.Get(), nullptr);
        EXPECT_TRUE(p.Transform->IsChildOf(root)) << p.Transform->GetGameObject()->GetName();
        ++under;
    }
    // The loop has found every part under the new root. With as many parts as the root has
    // transforms, none can be left over from the first ragdoll, which would have failed the check
    // above.
    EXPECT_EQ(under, Count(root));
    ASSERT_TRUE(TickUntil([&] { return second->GetGameObject()->ActiveSelf(); }, 600));
}

TEST_F(EpisodeTest, EachReceivingBoneCarriesAPooledBoneSourceForOneEpisode) {
    HumanoidStatusNPC* first = KnockedDown({0, 0, 0}, -90);
    auto* status = first->CurrentWakeUper()->GetComponent<RagdollStatus>();
    GameObject* source = status->BoneSource.Get();
    ASSERT_NE(source, nullptr);
    // A set is used so that one copy lent to two bones counts once and the size falls short of
    // seven.
    std::set<GameObject*> lent;
    for (const auto& ref : status->DamageRecievers()) {
        RagdollDamageReciever* r = ref.Get();
        ASSERT_NE(r, nullptr);
        GameObject* copy = r->RecieverSensor.Get();
        ASSERT_NE(copy, nullptr) << r->GetGameObject()->GetName();
        EXPECT_EQ(pool->PrefabOf(copy), source);
        EXPECT_TRUE(pool->IsInUse(copy));
        EXPECT_EQ(copy->GetTransform()->Parent(), r->GetTransform()) << "on its bone";
        EXPECT_LT(copy->GetTransform()->LocalPosition().Magnitude(), 1e-5f);
        lent.insert(copy);
    }
    EXPECT_EQ(lent.size(), 7u);
    // The hit goes to the NPC itself and not to a bone, and the death must still end the episode
    // and free the bone copies.
    first->OnHit(DamageType::Instant, nullptr, 1000, {}, {});
    ASSERT_TRUE(first->IsDead());
    for (GameObject* copy : lent) EXPECT_FALSE(pool->IsInUse(copy)) << "back with the episode's end";
    // The idle copies are counted by the template's name. There may be more than the seven just
    // returned, so the number is kept as the base for the next count.
    const size_t idle = pool->IdleCount(source->GetName());
    EXPECT_GE(idle, 7u);
    // The next body takes its copies from those idle ones: none is made, none is lost.
    HumanoidStatusNPC* second = KnockedDown({3, 0, 0}, 90);
    for (const auto& ref : second->CurrentWakeUper()->GetComponent<RagdollStatus>()->DamageRecievers())
        EXPECT_EQ(pool->PrefabOf(ref->RecieverSensor.Get()), source);
    // Seven fewer idle copies mean that the second body took all of its own from the pool. Had one
    // been made new, the count would have dropped by less.
    EXPECT_EQ(pool->IdleCount(source->GetName()), idle - 7);
}

TEST_F(EpisodeTest, ABodyThrownIntoDeepWaterDrownsThroughItsWakeUpAndFloats) {
    // Beyond the floor: water from its surface at 0 down to a bed at -10.
    GameObject* bed = GameObject::Create("Bed");
    bed->SetLayer(engine::Layers::NameToLayer("Terrain"));
    bed->GetTransform()->SetPosition({130, -10.5f, 0});
    bed->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    GameObject* water = GameObject::Create("Water");
    water->SetLayer(engine::Layers::NameToLayer("Water"));
    water->GetTransform()->SetPosition({130, 0, 0});
    auto* volume = water->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({40, 10, 40});
    // The centre at -5 and the height of 10 put the water from 0 down to -10, where the top of the
    // bed begins. The body is dropped from 2 m above the surface.
    volume->SetCenter({0, -5, 0});

    HumanoidStatusNPC* npc = KnockedDown({130, 2, 0}, -90);
    RagdollWakeUper* w = npc->CurrentWakeUper();
    GameObject* ragdoll = npc->CurrentRagdoll();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(npc->IsInWater) << "the NPC itself never stood in the water";
    ASSERT_TRUE(TickUntil([&] { return npc->IsDead(); }, 400)) << "the body sinks and drowns";
    // The type tells the two ways of drowning apart: an NPC that drowns on its own feet ends with
    // Water, as in the content tests, while one killed through its ragdoll ends with Instant.
    EXPECT_EQ(npc->LastDamageType, DamageType::Instant) << "the drowned ragdoll's death";
    EXPECT_FALSE(pool->IsInUse(npc->GetGameObject()));
    EXPECT_FALSE(pool->IsInUse(w->GetGameObject()));
    EXPECT_TRUE(pool->IsInUse(ragdoll)) << "the body stays";
    Transform* hips = ragdoll->GetTransform()->FindDeep("hips");
    auto* floating = hips->GetGameObject()->GetComponent<RagdollDrowning>();
    ASSERT_NE(floating, nullptr);
    EXPECT_NEAR(floating->WaterHight(), -1.6f, 1e-3f) << "the sensor's drowning depth under the surface";
    // The hips float there; the limbs hang from them, so the body settles lower, well off the bed.
    Tick(150);
    const float settled = hips->Position().y;
    // The bounds keep the hips below the float height of -1.6 and at least 3 m above the bed at
    // -10, and the second look after 50 ticks shows that they have stopped sinking.
    EXPECT_LT(settled, -1.6f);
    EXPECT_GT(settled, -7.0f) << "it sank towards the bed";
    Tick(50);
    EXPECT_NEAR(hips->Position().y, settled, 0.3f) << "it hangs steady";
}

}  // namespace
}  // namespace ragdoll_episode_test
