// The Human: knock-downs by collisions and by speed, the ragdoll that takes over the model's pose,
// counted invulnerabilities, drops on death, the attack state, drowning and swimming.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "game/characters/human/Human.h"
#include "game/characters/sensing/SurfaceSensor.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/characters/BodyBlowHelpers.h"
#include "tests/game/characters/sensing/SensingFixture.h"
#include "tests/game/fakes/PickUpManagerFake.h"

namespace sensing_test {
namespace {

using body_blow_test::Blow;
using body_blow_test::Bone;
using body_blow_test::ExpectSamePose;
using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Character::Human;
using DunorGame::Character::Player;
using DunorGame::Character::CharacterController::AttackState;
using DunorGame::Character::CharacterController::MeleeAttackState;
using DunorGame::Character::CharacterController::RangedAttackState;
using DunorGame::Enemy::BaseStatusNPC;
using DunorGame::GlobalComponent::PoolManager;
using engine::Quaternion;
using engine::Vector3;
namespace W = DunorGame::Weapon;

// Counts the knock-downs asked of it instead of making ragdolls.
template <class Base>
class Knocked : public Base {
  public:
    // Overrides the two-flag overload alone: a knock-down that ends here is counted and the human
    // stays active, with no pool involved. Declaring it hides the base's other overloads, so the
    // using-declaration below brings them back.
    void ReplaceOnRagdoll(bool canWakeUp, bool) override {
        ++knockDowns;
        wakes = canWakeUp;
    }
    using Base::ReplaceOnRagdoll;
    int knockDowns = 0;
    // Holds the flag of the latest knock-down and stays false while there has been none, so read
    // it together with knockDowns.
    bool wakes = false;
};

// Builds the two halves a replacement needs, a ragdoll template and a posed human, with matching
// bone paths. The tests look bones up by these paths, so renaming a bone in one half means
// renaming it in the other.
class HumanTest : public SensingTest {
  protected:
    // A ragdoll template: "metarig/hips" and "metarig/hips/spine" with bodies, and a "tail" bone the
    // model does not have.
    // Pools go by the template's name: each template gets its own.
    engine::GameObject* RagdollTemplate(bool withBodies = true) {
        // Static, so the number runs on across the tests of one process and a later test does not
        // meet a pool made for an earlier template.
        static int serial = 0;
        const std::string name = "Ragdoll" + std::to_string(++serial);
        engine::GameObject* root = Template(name.c_str());
        engine::GameObject* metarig = Bone("metarig", root, {0, 0, 0});
        // The template's hips rest at (0, 1, 0) unrotated, while MakeHuman puts the model's at
        // (0.1, 0.9, 0.2) and turns them. The difference is what lets a pose check tell a copied
        // pose from an untouched template.
        engine::GameObject* hips = Bone("hips", metarig, {0, 1, 0});
        engine::GameObject* spine = Bone("spine", hips, {0, 0.3f, 0});
        Bone("tail", hips, {0, -0.2f, -0.3f});
        if (withBodies)
            for (engine::GameObject* b : {hips, spine}) {
                // Without gravity the bodies gain no falling speed, so a velocity read from them
                // comes from the knock-down, and a body moved by hand stays roughly where it was
                // put.
                b->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
                b->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            }
        return root;
    }
    // A human at `at` facing +z, with a posed model ("Model/metarig/hips/spine") under an animator.
    template <class T = Human>
    T* MakeHuman(const char* name, Vector3 at = {}) {
        // The whole skeleton stands under the human before the component is added and initialized,
        // so the model is there to be found. Parts a test adds later, such as weapons or a sensor,
        // need another initialization call.
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetPosition(at);
        engine::GameObject* model = GameObject("Model");
        model->GetTransform()->SetParent(go->GetTransform(), false);
        model->AddComponent<engine::Animator>();
        engine::GameObject* metarig = Bone("metarig", model, {0, 0, 0});
        engine::GameObject* hips = Bone("hips", metarig, {0.1f, 0.9f, 0.2f});
        hips->GetTransform()->SetLocalRotation(Quaternion::Euler({80, 10, 0}));
        engine::GameObject* spine = Bone("spine", hips, {0, 0.25f, 0.05f});
        spine->GetTransform()->SetLocalRotation(Quaternion::Euler({0, 0, 30}));
        auto* h = go->AddComponent<T>();
        h->Faction = DunorGame::Character::Faction::Civilian;
        h->Initialization(true);
        return h;
    }
};

// One blow against a human standing at the origin and facing +z. A velocity along +z therefore
// comes from behind, one along -z from the front and one along x from the side.
struct BlowCase {
    const char* name;
    bool player;
    bool bigDynamic;
    Vector3 velocity;
    Vector3 normal;
    bool wakeUpTemplate;
    bool inWater;
    float damage;  // 0: not hurt, not knocked down
};

class CollisionBlow : public HumanTest, public ::testing::WithParamInterface<BlowCase> {};

// Delivers one collision by calling the handler directly and reads the result as lost health and
// counted knock-downs. The two go together: a blow that costs no health must not knock down
// either.
TEST_P(CollisionBlow, TheValueAlongTheNormalScaledByKindAndDirectionHurtsAndKnocksDown) {
    const BlowCase& c = GetParam();
    engine::GameObject* car = GameObject("Car");
    car->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    // The driver is found through the car: he hangs under the object with the VehicleStatus, and
    // the blow names the car, yet the hit must be credited to him.
    auto* driver = MakeHuman<Human>("Driver", {0, 0, -5});
    driver->GetTransform()->SetParent(car->GetTransform());
    if (c.bigDynamic) car->SetLayer(10);
    engine::Layers::SetName(10, "BigDynamic");
    // A static shared by all humans, so it outlives the test. Each case sets it to the same
    // number, and only the cars of the flagged cases are moved to that layer.
    Human::bigDynamicLayerNumber = 10;

    Human* human = nullptr;
    // Knocked<Player> and Knocked<Human> share Human as a base but each has its own counter, so
    // the counter is reached through a pointer taken while the exact type is still known.
    int* knocks = nullptr;
    if (c.player) {
        auto* p = MakeHuman<Knocked<Player>>("Player");
        human = p, knocks = &p->knockDowns;
    } else {
        auto* n = MakeHuman<Knocked<Human>>("Walker");
        human = n, knocks = &n->knockDowns;
    }
    // The template has to be set before the blow: with the same velocity of 8 from behind, the
    // case without it expects no damage and no knock-down, where the case with it expects 16.
    if (c.wakeUpTemplate) human->RagdollWakeUper = Template("WakeUp");
    human->IsInWater = c.inWater;
    const float before = human->Health.Current;
    human->OnCollisionEnter(Blow(car, c.velocity, c.normal));
    // The expected numbers show the scaling: 8 from behind costs 16, so it counts double; 12 from
    // the front costs 12, so it counts once, and 8 from there is too little; a side blow of 4 from
    // the big layer costs 12, so it counts triple. The same side blow leaves the player unhurt.
    EXPECT_NEAR(before - human->Health.Current, c.damage, 1e-3);
    EXPECT_EQ(*knocks, c.damage > 0 ? 1 : 0);
    if (c.damage > 0) {
        EXPECT_EQ(human->LastDamageType, DamageType::Collision);
        EXPECT_EQ(human->LastHitOwner.Get(), driver) << "the car's driver is credited";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blows, CollisionBlow,
    ::testing::Values(
        BlowCase{"CarFromBehind", false, false, {0, 0, 8}, {0, 0, 1}, true, false, 16},
        BlowCase{"CarFromTheFrontBelowTheThreshold", false, false, {0, 0, -8}, {0, 0, -1}, true, false, 0},
        BlowCase{"CarFromTheFront", false, false, {0, 0, -12}, {0, 0, -1}, true, false, 12},
        BlowCase{"NormalAgainstTheBlowStillHurts", false, false, {0, 0, 8}, {0, 0, -1}, true, false, 16},
        BlowCase{"BigDynamicSideBlow", false, true, {4, 0, 0}, {1, 0, 0}, true, false, 12},
        BlowCase{"BigDynamicSideBlowOnThePlayer", true, true, {4, 0, 0}, {1, 0, 0}, true, false, 0},
        BlowCase{"NoWakeUpTemplate", false, false, {0, 0, 8}, {0, 0, 1}, false, false, 0},
        BlowCase{"InWater", false, false, {0, 0, 8}, {0, 0, 1}, true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves the human by its transform, as something carrying it would, and expects a fall from speed
// alone. The invulnerable case moves at the same 20 as the first, so the held invulnerability is
// all that stops its fall.
TEST_F(HumanTest, CarriedFasterThanFifteenAfterTwoSecondsFalls) {
    struct Case {
        float speed;
        bool invulnerable;
        int knocks;
    };
    for (const Case c : {Case{20, false, 1}, Case{10, false, 0}, Case{20, true, 0}}) {
        auto* h = MakeHuman<Knocked<Human>>("Carried");
        if (c.invulnerable) h->SetRDCollInvul(true);
        auto carry = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                // A step is one 0.02 s frame. At speed 20 it moves 0.4 sideways and 0.05 up, about
                // 20.2 per second in all; at speed 10 the total is about 10.3, so the climb does
                // not lift the slow case over fifteen.
                h->GetTransform()->SetPosition(h->GetTransform()->Position() +
                                               Vector3(c.speed * 0.02f, 0.05f, 0));
                Tick();
            }
        };
        carry(100);  // two seconds since its activation: no check yet
        EXPECT_EQ(h->knockDowns, 0) << c.speed;
        // Three more frames carry the human past the two seconds. The counting override leaves it
        // active and still moving, so the check for exactly one also rules out a second knock-down
        // within these frames.
        carry(3);
        EXPECT_EQ(h->knockDowns, c.knocks) << c.speed << (c.invulnerable ? " invulnerable" : "");
        if (c.knocks) {
            EXPECT_TRUE(h->wakes);
        }
        // The next case makes another human of the same name at the origin, so this one is removed
        // first.
        engine::Destroy(h->GetGameObject());
    }
}

TEST_F(HumanTest, TheRagdollTakesThePoseOfTheModelBoneByBoneAndTheCappedStartSpeed) {
    auto* h = MakeHuman("Walker", {2, 0, 3});
    // Turning the human makes the root's rotation part of the pose to copy. It also shows that the
    // hit vector is not turned with the body: the start velocity is expected along the world's z.
    h->GetTransform()->SetRotation(Quaternion::Euler({0, 40, 0}));
    h->Ragdoll = RagdollTemplate();
    h->LastHitVector = {0, 0, 1};
    // Twice the cap. The damage is expected to be cut from 70 to 35 and stay so on the human, and
    // the hips to start at 7, a fifth of the capped value, along the unit hit vector.
    h->LastDamage = 70;
    engine::GameObject* ragdoll = nullptr;
    h->ReplaceOnRagdoll(true, ragdoll, false);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(h->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ragdoll->ActiveInHierarchy());
    EXPECT_EQ(h->GetCurrentRagdoll(), ragdoll);
    EXPECT_FLOAT_EQ(h->LastDamage, 35);

    // The human is inactive by now, but its model keeps the pose it had at the fall, so the two
    // skeletons can still be compared.
    engine::Transform* model = h->rootModel->GetTransform();
    engine::Transform* copy = ragdoll->GetTransform();
    ExpectSamePose(copy, model, "root");
    for (const char* bone : {"metarig", "metarig/hips", "metarig/hips/spine"}) {
        ExpectSamePose(copy->Find(bone), model->Find(bone), bone);
        // The bones matched with the model are expected on layer 12, whatever layer the template
        // had them on.
        EXPECT_EQ(copy->Find(bone)->GetGameObject()->Layer(), 12) << bone;
    }
    engine::Transform* tail = copy->Find("metarig/hips/tail");
    EXPECT_NEAR((tail->LocalPosition() - Vector3(0, -0.2f, -0.3f)).Magnitude(), 0, 1e-5) << "no source: kept";
    EXPECT_EQ(h->GetRagdollHips(), copy->Find("metarig/hips"));
    auto* hipsBody = copy->Find("metarig/hips")->GetGameObject()->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR((hipsBody->Velocity() - Vector3(0, 0, 7)).Magnitude(), 0, 1e-4);

    // The return comes last because the checks above still need the human's link to its ragdoll,
    // which the return clears.
    pool->ReturnToPool(ragdoll);
    EXPECT_EQ(h->GetCurrentRagdoll(), nullptr) << "the pool's return forgets it";
}

TEST_F(HumanTest, AHumanWhoseOwnObjectCarriesTheSkeletonIsItsOwnModel) {
    // The player's layout: the animator and "metarig" on the human's own object.
    engine::GameObject* go = GameObject("Player");
    go->GetTransform()->SetPosition({-2, 0, 1});
    go->AddComponent<engine::Animator>();
    engine::GameObject* metarig = Bone("metarig", go, {0, 0, 0});
    engine::GameObject* hips = Bone("hips", metarig, {0, 0.9f, 0.1f});
    hips->GetTransform()->SetLocalRotation(Quaternion::Euler({70, 0, 0}));
    Bone("spine", hips, {0, 0.25f, 0});
    auto* h = go->AddComponent<Human>();
    h->Initialization(true);
    // With the skeleton on the human's own object, the root of the model is that object itself,
    // and bone paths start from it just as they do from a separate "Model" child.
    EXPECT_EQ(h->rootModel.Get(), go);
    EXPECT_EQ(h->GetHips(), hips->GetTransform());
    h->Ragdoll = RagdollTemplate();
    engine::GameObject* ragdoll = nullptr;
    // Capturing starts after the initialization, so what is searched below is the log of the
    // replacement alone.
    engine::LogCapture log;
    h->ReplaceOnRagdoll(true, ragdoll, false);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(log.Contains("no model"));
    for (const char* bone : {"metarig/hips", "metarig/hips/spine"})
        ExpectSamePose(ragdoll->GetTransform()->Find(bone), go->GetTransform()->Find(bone), bone);
    // A human with no skeleton of its own and no model under it still has none.
    auto* bare = GameObject("Bare")->AddComponent<Human>();
    bare->Initialization(true);
    // The search must end with null here and not fall back to the human's own object, which has no
    // "metarig" to copy from.
    EXPECT_EQ(bare->rootModel.Get(), nullptr);
}

TEST_F(HumanTest, AForceGoesToTheHipsAndATransformerIsNotKnockedDownButDiesIntoARagdoll) {
    auto* h = MakeHuman("Walker");
    h->Ragdoll = RagdollTemplate();
    // The overload with a force takes no out-parameter, so the ragdoll is fetched from the human
    // afterwards.
    h->ReplaceOnRagdoll(true, Vector3(0, 0, 30), false);
    ASSERT_NE(h->GetCurrentRagdoll(), nullptr);
    auto* hips = h->GetRagdollHips()->GetGameObject()->GetComponent<engine::Rigidbody>();
    // No frame is run in between, so the push must show in the velocity at once. Only a lower
    // bound is checked, which leaves room for the body's mass.
    EXPECT_GT(hips->Velocity().z, 1) << "an impulse along the force";

    auto* robot = MakeHuman("Robot", {10, 0, 0});
    robot->Ragdoll = RagdollTemplate();
    robot->IsTransformer = true;
    // Both calls allow waking up, which makes them knock-downs, and for a transformer they must
    // change nothing. The later call with false is a death, and that one does give a ragdoll.
    robot->ReplaceOnRagdoll(true, Vector3(0, 0, 30), false);
    robot->ReplaceOnRagdoll(true, false);
    EXPECT_EQ(robot->GetCurrentRagdoll(), nullptr);
    EXPECT_TRUE(robot->GetGameObject()->ActiveSelf());
    engine::GameObject* dead = nullptr;
    robot->ReplaceOnRagdoll(false, dead, false);
    EXPECT_NE(dead, nullptr);
}

TEST_F(HumanTest, MissingPiecesSkipTheReplacementWithALog) {
    engine::LogCapture log;
    auto* h = MakeHuman("Walker");
    h->Ragdoll = RagdollTemplate();
    // Two objects are prepared, the maximum is set to two and both are taken, so the pool can
    // neither hand out a spare nor make a third when the human asks.
    pool->InitPoolingPrefab(h->Ragdoll.Get(), 2);
    pool->GetConfig(h->Ragdoll.Get())->MaximumCount = 2;
    ASSERT_NE(pool->GetFromPool(h->Ragdoll.Get()), nullptr);
    ASSERT_NE(pool->GetFromPool(h->Ragdoll.Get()), nullptr);
    engine::GameObject* ragdoll = nullptr;
    h->ReplaceOnRagdoll(true, ragdoll, false);
    EXPECT_EQ(ragdoll, nullptr);
    // A refused ragdoll must leave the human active; switching it off first would make it vanish
    // with nothing in its place.
    EXPECT_TRUE(h->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(log.Contains("the ragdoll pool gave nothing: the human is not replaced"));

    auto* other = MakeHuman("Other", {5, 0, 0});
    // A template without bodies still replaces the human, since the pose needs only transforms.
    // What falls away is the push, which needs a body on the hips.
    other->Ragdoll = RagdollTemplate(false);
    other->ReplaceOnRagdoll(true, Vector3(0, 0, 30), false);
    EXPECT_NE(other->GetCurrentRagdoll(), nullptr);
    EXPECT_TRUE(log.Contains("the ragdoll has no hips body: the push is skipped"));

    auto* dying = MakeHuman("Dying", {-5, 0, 0});
    dying->Ragdoll = RagdollTemplate();
    // The variable is still null from the refused request above, so a value in it afterwards can
    // come only from this call.
    dying->ReplaceOnRagdoll(false, ragdoll, false);
    EXPECT_NE(ragdoll, nullptr) << "the human's own ragdoll serves without a death manager";
    EXPECT_TRUE(log.Contains("no PlayerDieManager: the human's own ragdoll is used"));
}

TEST_F(HumanTest, ADrowningRagdollFloatsAndLosesItsFloatWhenItGoesBack) {
    auto* h = MakeHuman("Swimmer");
    h->Ragdoll = RagdollTemplate();
    // The first argument is the water height, remembered for the ragdoll to float at. With 2 as
    // the second, 24 health is expected to go.
    h->Drowning(-0.6f, 2);
    EXPECT_FLOAT_EQ(h->WaterHight, -0.6f);
    EXPECT_EQ(h->LastDamageType, DamageType::Water);
    EXPECT_FLOAT_EQ(h->Health.Max - h->Health.Current, 24);
    engine::GameObject* ragdoll = nullptr;
    // The last flag asks for a drowning ragdoll. It gets the floating component, already
    // initialized with the height that Drowning stored on the human, so Drowning has to come
    // first.
    h->ReplaceOnRagdoll(true, ragdoll, true);
    ASSERT_NE(ragdoll, nullptr);
    auto* floating = ragdoll->GetComponent<DunorGame::Enemy::RagdollDrowning>();
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->IsInit());
    EXPECT_FLOAT_EQ(floating->WaterHight(), -0.6f);
    pool->ReturnToPool(ragdoll);
    // The component's removal is checked after a frame, not right after the return. A pooled
    // ragdoll that kept it would float at its next use too.
    Tick();
    EXPECT_EQ(ragdoll->GetComponent<DunorGame::Enemy::RagdollDrowning>(), nullptr);
}

// Each invulnerability is a count of holders, not a flag, so one holder letting go must not strip
// the protection from another.
TEST_F(HumanTest, InvulnerabilitiesCountTheirHolders) {
    auto* h = MakeHuman("Hero");
    struct Step {
        void (Human::*set)(bool);
        bool value;
        bool coll, exp;
    };
    // Two holds need two releases. The fifth step releases with nothing held, and the count must
    // stay at zero: the single hold after it protects at once. A full hold then adds one to both
    // counts, so collisions stand at two and need two releases, while explosions stay covered
    // until their own release in the last step.
    const Step steps[] = {
        {&Human::SetRDCollInvul, true, true, false},   {&Human::SetRDCollInvul, true, true, false},
        {&Human::SetRDCollInvul, false, true, false},  {&Human::SetRDCollInvul, false, false, false},
        {&Human::SetRDCollInvul, false, false, false}, {&Human::SetRDCollInvul, true, true, false},
        {&Human::SetRDFullInvul, true, true, true},    {&Human::SetRDCollInvul, false, true, true},
        {&Human::SetRDCollInvul, false, false, true},  {&Human::SetRDExpInvul, false, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        (h->*s.set)(s.value);
        EXPECT_EQ(h->RDCollInvul(), s.coll) << "step " << i;
        EXPECT_EQ(h->RDExpInvul(), s.exp) << "step " << i;
        // The full state is not kept apart: it is expected exactly when both others hold,
        // whichever calls brought them about.
        EXPECT_EQ(h->RDFullInvul(), s.coll && s.exp) << "step " << i;
        ++i;
    }
}

// Money drops in each of these deaths; the second drop depends on the player's health first and on
// the victim's gun second.
TEST_F(HumanTest, ADyingHumanDropsMoneyBehindAndAPackOrBulletsInFront) {
    auto* pickups = GameObject("PickUps")->AddComponent<fakes::RecordingPickUpManager>();
    Player* player = AddPlayer();
    struct Case {
        float playerHealth;
        bool ranged;
        std::vector<std::string> drops;
    };
    // At 50 the player still counts as weak, and the pack wins over the bullets of an armed
    // victim. At 60 there is no pack, so a gun gives bullets and an unarmed victim leaves money
    // alone.
    const Case cases[] = {{40, false, {"Money", "HealthPack"}},
                          {50, true, {"Money", "HealthPack"}},
                          {60, false, {"Money"}},
                          {60, true, {"Money", "Bullets"}}};
    float x = 0;
    for (const Case& c : cases) {
        player->Health.Current = c.playerHealth;
        // Each victim stands ten further along x, at 10, 20, 30 and 40, and faces +z. Behind is
        // therefore z -1 and in front z 1 at the same x.
        auto* h = MakeHuman("Victim", {x += 10, 0, 0});
        if (c.ranged) {
            engine::GameObject* gun = GameObject("Pistol");
            gun->GetTransform()->SetParent(h->GetTransform(), false);
            auto* w = gun->AddComponent<W::RangedWeapon>();
            w->WeaponNameInList = DunorGame::Shop::WeaponNameList::Glock;
            // The gun must hang under the human before the controller is initialized, and the
            // human is initialized again after that, because MakeHuman ran before there was a
            // controller to find.
            h->GetGameObject()->AddComponent<W::WeaponController>()->Initialization();
            h->InitializationWithoutHPAndAnimator();
        }
        pickups->drops.clear();
        h->Die();
        // Asserted rather than expected: the lines below index the recorded drops by the expected
        // count.
        ASSERT_EQ(pickups->drops.size(), c.drops.size()) << c.playerHealth;
        for (size_t i = 0; i < c.drops.size(); ++i) EXPECT_EQ(pickups->drops[i].kind, c.drops[i]);
        EXPECT_NEAR((pickups->drops[0].position - Vector3(x, 0, -1)).Magnitude(), 0, 1e-4) << "behind";
        if (c.drops.size() > 1) {
            EXPECT_NEAR((pickups->drops[1].position - Vector3(x, 0, 1)).Magnitude(), 0, 1e-4) << "in front";
            if (c.ranged && c.drops[1] == "Bullets") {
                EXPECT_EQ(pickups->drops[1].detail, static_cast<int>(DunorGame::Shop::WeaponNameList::Glock));
            }
        }
    }
    // Parked in the pool, a death drops nothing.
    auto* parked = MakeHuman("Parked");
    // Being under the pool's transform is what marks the human as parked. It still dies, and only
    // the drops are held back.
    parked->GetTransform()->SetParent(pool->GetTransform());
    pickups->drops.clear();
    parked->Die();
    EXPECT_TRUE(parked->IsDead());
    EXPECT_TRUE(pickups->drops.empty());
}

// The two listeners stand 10 and 25 away from the victim and the alarm must reach just the first,
// so its range ends somewhere between them.
TEST_F(HumanTest, AHitWithAnOwnerAlarmsTheNpcsAround) {
    auto* near = Entity<BaseStatusNPC>("Near", Faction::Civilian, Vector3(10, 0, 0));
    auto* far = Entity<BaseStatusNPC>("Far", Faction::Civilian, Vector3(25, 0, 0));
    std::vector<HitEntity*> alarmed;
    auto listen = [&](BaseStatusNPC* npc) {
        // Each listener notes its own NPC and ignores the argument, so the list tells who was
        // alarmed and how often.
        npc->OnHitAlarmEvent.Add([&alarmed, npc](HitEntity*) { alarmed.push_back(npc); });
    };
    listen(near);
    listen(far);
    auto* h = MakeHuman("Victim");
    auto* thug = MakeHuman("Thug", {0, 0, 3});
    h->OnHit(DamageType::Bullet, nullptr, 5, {}, {});
    EXPECT_TRUE(alarmed.empty()) << "no owner, no alarm";
    h->OnHit(DamageType::Bullet, thug, 5, {}, {});
    ASSERT_EQ(alarmed.size(), 1u);
    EXPECT_EQ(alarmed[0], near);
}

// The cases cross the weapon held with the wish to attack and a running cooldown. The expected
// state holds all fields but the melee weapon's type.
struct AttackCase {
    const char* name;
    int weapon;  // 0 none, 1 ranged, 2 melee
    bool attack;
    bool cooling;
    AttackState expected;
};

// Leaves MeleeWeaponType at its default, which is why the test checks that field on its own for an
// attacking axe.
AttackState State(MeleeAttackState melee, RangedAttackState ranged, W::RangedWeaponType type, bool aim,
                  bool can) {
    AttackState s;
    s.MeleeAttackState = melee;
    s.RangedAttackState = ranged;
    s.RangedWeaponType = type;
    s.Aim = aim;
    s.CanAttack = can;
    return s;
}

class AttackStates : public HumanTest, public ::testing::WithParamInterface<AttackCase> {};

// The weapon is set up, and fired or swung if it should be cooling, before the controller exists.
// The state is then asked for once, with no frame in between that could run the cooldown down.
TEST_P(AttackStates, TheRecordFollowsTheCurrentWeapon) {
    const AttackCase& c = GetParam();
    auto* h = MakeHuman("Fighter");
    engine::GameObject* held = GameObject("Held");
    held->GetTransform()->SetParent(h->GetTransform(), false);
    if (c.weapon == 1) {
        auto* gun = held->AddComponent<W::RangedWeapon>();
        gun->RangedWeaponType = W::RangedWeaponType::Shotgun;
        // A delay of 100 cannot run out within the test, so a gun fired once stays cooling; with 0
        // it is ready at once. The axe has 100 in all its cases, and the first swing is what makes
        // the difference there.
        gun->AttackDelay = c.cooling ? 100 : 0;
        if (c.cooling) gun->Attack(h, h);  // a shot at anything starts the cooldown
    } else if (c.weapon == 2) {
        auto* bat = held->AddComponent<W::MeleeWeapon>();
        bat->WeaponType = W::WeaponType::Melee;
        bat->MeleeType = W::MeleeWeapon::MeleeWeaponType::BattleAxe;
        bat->MeleeAnimations = {{MeleeAttackState::BattleAxeHit2, {}, 1}};
        bat->AttackDelay = 100;
        // A swing starts the cooldown.
        if (c.cooling) bat->MeleeAttack(static_cast<int>(MeleeAttackState::BattleAxeHit2));
    }
    // The unarmed human gets no controller at all, so the state must also come out neutral without
    // one.
    if (c.weapon) {
        h->GetGameObject()->AddComponent<W::WeaponController>()->Initialization();
        h->InitializationWithoutHPAndAnimator();
    }
    const AttackState s = h->UpdateAttackState(c.attack);
    EXPECT_EQ(s.MeleeAttackState, c.expected.MeleeAttackState);
    EXPECT_EQ(s.RangedAttackState, c.expected.RangedAttackState);
    EXPECT_EQ(s.RangedWeaponType, c.expected.RangedWeaponType);
    EXPECT_EQ(s.Aim, c.expected.Aim);
    EXPECT_EQ(s.CanAttack, c.expected.CanAttack);
    if (c.weapon == 2 && c.attack) {
        EXPECT_EQ(s.MeleeWeaponType, W::MeleeWeapon::MeleeWeaponType::BattleAxe);
    }
}

constexpr auto kNoMelee = MeleeAttackState::None;
constexpr auto kNoRanged = RangedAttackState::None;
constexpr auto kNoGun = W::RangedWeaponType::None;
constexpr auto kShotgun = W::RangedWeaponType::Shotgun;

// Aim follows the wish to attack as long as there is a weapon, and CanAttack also needs the
// cooldown to be over; while it runs, the weapon's own state is Idle and the other kind's stays
// None. A gun reports its type even when merely held.
INSTANTIATE_TEST_SUITE_P(
    Weapons, AttackStates,
    ::testing::Values(
        AttackCase{"Unarmed", 0, true, false, State(kNoMelee, kNoRanged, kNoGun, false, false)},
        AttackCase{"GunHeld", 1, false, false, State(kNoMelee, kNoRanged, kShotgun, false, false)},
        AttackCase{"GunFired", 1, true, false,
                   State(kNoMelee, RangedAttackState::Shoot, kShotgun, true, true)},
        AttackCase{"GunCooling", 1, true, true,
                   State(kNoMelee, RangedAttackState::Idle, kShotgun, true, false)},
        AttackCase{"AxeHeld", 2, false, false, State(kNoMelee, kNoRanged, kNoGun, false, false)},
        AttackCase{"AxeSwung", 2, true, false,
                   State(MeleeAttackState::BattleAxeHit2, kNoRanged, kNoGun, true, true)},
        AttackCase{"AxeCooling", 2, true, true,
                   State(MeleeAttackState::Idle, kNoRanged, kNoGun, true, false)}),
    [](const auto& info) { return std::string(info.param.name); });

// An unarmed human is expected to report these same values, so the defaults matter beyond this
// test.
TEST_F(HumanTest, ANewAttackStateIsNeutral) {
    const AttackState s;
    EXPECT_EQ(s.MeleeAttackState, MeleeAttackState::None);
    EXPECT_EQ(s.RangedAttackState, RangedAttackState::None);
    EXPECT_EQ(s.RangedWeaponType, W::RangedWeaponType::None);
    EXPECT_FALSE(s.Aim);
    EXPECT_FALSE(s.CanAttack);
}

TEST_F(HumanTest, SwimmingApproachesTheSurfaceAndTakesTheFists) {
    auto* h = MakeHuman("Swimmer", {0, -3, 0});
    engine::GameObject* sensorObject = GameObject("Sensor");
    sensorObject->GetTransform()->SetParent(h->GetTransform(), false);
    auto* sensor = sensorObject->AddComponent<DunorGame::Character::SurfaceSensor>();
    // Both objects carry the same component and differ here in name and order. "Pistol" comes
    // first and is current at the start, so ending with "Fist" proves a switch.
    for (const char* name : {"Pistol", "Fist"}) {
        engine::GameObject* w = GameObject(name);
        w->GetTransform()->SetParent(h->GetTransform(), false);
        w->AddComponent<W::MeleeWeapon>();
    }
    h->GetGameObject()->AddComponent<W::WeaponController>()->Initialization();
    h->InitializationWithoutHPAndAnimator();
    ASSERT_EQ(h->Sensor(), sensor);
    // The trigger is delivered by hand, and a frame is run after it so the sensor can take the
    // water in before Swim asks for the surface.
    sensor->OnTriggerEnter(Water("Sea", 1)->GetComponent<engine::Collider>());
    Tick();
    ASSERT_EQ(h->weaponController->CurrentWeapon()->GetGameObject()->GetName(), "Pistol");
    h->Swim();
    // A tenth of the way from -3 to the surface less 1.6 (one 0.02 s frame at 5 per second).
    EXPECT_NEAR(h->GetTransform()->Position().y, -3 + (1 - 1.6f + 3) * 0.1f, 1e-4);
    EXPECT_EQ(h->weaponController->CurrentWeapon()->GetGameObject()->GetName(), "Fist");
}

TEST_F(HumanTest, AKnockedDownHumanStandsUpWhereTheRagdollRestsWithItsHealth) {
    auto* h = MakeHuman("Walker", {0, 0, 0});
    h->Ragdoll = RagdollTemplate();
    engine::GameObject* wakeTemplate = Template("WakeUp");
    wakeTemplate->AddComponent<DunorGame::Enemy::RagdollWakeUper>();
    wakeTemplate->AddComponent<DunorGame::Enemy::RagdollStatus>();
    h->RagdollWakeUper = wakeTemplate;
    // The wound comes before the fall, so that full health after getting up would show as an
    // error.
    h->OnHit(DamageType::Bullet, nullptr, 30, {}, {});
    h->ReplaceOnRagdoll(true, false);
    engine::GameObject* ragdoll = h->GetCurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    auto* wakeUp = ragdoll->GetComponentInChildren<DunorGame::Enemy::RagdollWakeUper>();
    ASSERT_NE(wakeUp, nullptr);
    EXPECT_EQ(wakeUp->MainObject(), h->GetGameObject());
    // The resting body has drifted; the human gets up under its hips.
    engine::Transform* hips = ragdoll->GetTransform()->Find("metarig/hips");
    // Moves the body away from where the human fell, so getting up at the old place cannot pass
    // for getting up at the ragdoll.
    hips->SetPosition({3, 0.2f, -2});
    // 45 frames of 0.02 s are 0.9 s. The loop below adds up to ten more, reaching 1.1 s, so the
    // human must get up at about the first check.
    Ticks(45);
    EXPECT_FALSE(h->GetGameObject()->ActiveSelf()) << "not before the first rest check, 1 s after the fall";
    Vector3 rest = hips->Position();
    for (int i = 0; i < 10 && !h->GetGameObject()->ActiveSelf(); ++i) {
        // Read before each frame, because the frame that wakes the human also sends the ragdoll
        // back to the pool, after which its hips no longer tell where it lay.
        rest = hips->Position();
        Tick();
    }
    ASSERT_TRUE(h->GetGameObject()->ActiveSelf());
    EXPECT_NEAR((rest - Vector3(3, 0.2f, -2)).Magnitude(), 0, 0.3f) << "the body lay about where it was put";
    // Only x and z come from the hips. The height does not: the hips lie at about 0.2, and taking
    // that over would leave the human hanging above the ground.
    EXPECT_NEAR((h->GetTransform()->Position() - Vector3(rest.x, 0, rest.z)).Magnitude(), 0, 0.02f);
    EXPECT_FLOAT_EQ(h->GetTransform()->Position().y, 0) << "at the height the ragdoll was laid down";
    EXPECT_FLOAT_EQ(h->Health.Current, h->Health.Max - 30);
    EXPECT_EQ(h->GetCurrentRagdoll(), nullptr);
    EXPECT_FALSE(ragdoll->ActiveSelf()) << "back in the pool";
    // The wake-up object comes from a pool of its own and has to go back separately from the
    // ragdoll, without keeping a link to the human.
    EXPECT_FALSE(pool->IsInUse(wakeUp->GetGameObject()));
    EXPECT_EQ(wakeUp->MainObject(), nullptr);
}

// Walks with a given movement amount and shows where its footstep and splash turns stand.
class Walker : public Human {
  public:
    float amount = 0.5f;
    int Footstep() const { return footstepIndex; }
    int Splash() const { return SplashIndex; }
    float Left() const { return timeToClipEnd; }

  protected:
    // Replaces the measured movement with a fixed amount, so the pace of the steps does not depend
    // on moving the human.
    float MoveAmount() const override { return amount; }
};

TEST_F(HumanTest, FootstepsTakeTurnsAtTheWalkingPaceAndWrapAround) {
    Ground("Street", 0, 5);
    auto* h = MakeHuman<Walker>("Walker", {0, 0.1f, 0});
    engine::GameObject* sensorObject = GameObject("Sensor");
    sensorObject->GetTransform()->SetParent(h->GetTransform(), false);
    // The sensor sits one unit above the feet and looks for the terrain layer only. One frame has
    // to pass before it reports the ground.
    sensorObject->GetTransform()->SetLocalPosition({0, 1, 0});
    auto* sensor = sensorObject->AddComponent<DunorGame::Character::SurfaceSensor>();
    sensor->SurfaceLayerMask = engine::LayerMask(1u << kTerrain);
    h->InitializationWithoutHPAndAnimator();
    for (int i = 0; i < 4; ++i)
        h->footsteps.push_back(engine::AudioClip::Create("step" + std::to_string(i), 90, 1, 1000));  // 0.09 s
    // Two splashes against four footsteps: the lists differ in length, so each turn has to wrap at
    // the end of its own list.
    for (int i = 0; i < 2; ++i)
        h->SwimSplashes.push_back(engine::AudioClip::Create("splash" + std::to_string(i), 90, 1, 1000));
    Tick();
    ASSERT_TRUE(sensor->AboveGround());

    h->amount = 0.05f;  // a tenth of a run, quartered: too slow to be heard
    h->Footsteps();
    EXPECT_FALSE(h->AudioSource->IsPlaying());

    h->amount = 0.5f;  // twice that: a clip of 0.09 s lasts five 0.02 s frames
    h->Footsteps();
    ASSERT_TRUE(h->AudioSource->IsPlaying());
    EXPECT_FLOAT_EQ(h->Left(), 0.09f);
    std::vector<int> turns;
    // No frame is run in this loop; each call takes one 0.02 s frame off the time left. 0.09 s is
    // used up on the fifth call, so 25 calls make five changes.
    for (int call = 0; call < 25; ++call) {
        const int before = h->Footstep();
        h->Footsteps();
        if (h->Footstep() != before) turns.push_back(h->Footstep());
    }
    // Every fifth 0.02 s frame the next clip: 1, 2, 3, back to 0, 1.
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 3, 0, 1}));
    // Five changes over two clips go 1, 0, 1, 0, 1.
    EXPECT_EQ(h->Splash(), 1) << "the splash turn moves with the footsteps, over its own two clips";
}

}  // namespace
}  // namespace sensing_test
