// NPC bodies swapping pooled controllers, the sector check, the quiet controller's turn and walk, the
// hit and alarm switch, body parts passing hits on, and the voice's cool-downs.
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/respawn/ObjectRespawner.h"
#include "game/npc/base/TalkingObject.h"
#include "game/npc/parts/BodyPartDamageReciever.h"
#include "game/weapons/kinds/MeleeWeapon.h"
#include "tests/game/npc/controllers/NpcFixture.h"

namespace npc_controllers_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Character::HitEntity;
using DunorGame::Enemy::BodyPartDamageReciever;
using DunorGame::Enemy::TalkingObject;

TEST_F(NpcTest, ATakeStartsTheQuietControllerAsAPooledChildAndAReturnPoolsIt) {
    auto* simple = ControllerTemplate<SimpleHumanoidController>("Simple");
    auto* walker = ControllerTemplate<PedestrianHumanoidController>("Walker");
    engine::GameObject* prefab = NpcTemplate({{Type::Simple, simple}, {Type::Pedestrian, walker}});
    HumanoidNPC* npc = Take(prefab, {3, 0, 4});
    auto* running = dynamic_cast<SimpleHumanoidController*>(npc->CurrentController());
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
    // The running controller is a pooled copy; the template it was made from is what tells copies
    // of different slots apart.
    EXPECT_EQ(pool->PrefabOf(running->GetGameObject()), simple->GetGameObject());
    EXPECT_EQ(running->GetTransform()->Parent(), npc->GetTransform());
    EXPECT_TRUE(running->IsInited);
    EXPECT_EQ(running->CurrentControlledNpc.Get(), npc);
    EXPECT_FLOAT_EQ(npc->ToCheckSectorTimer(), BaseNPC::ToCheckSectorTime);
    // It stands where it was taken.
    EXPECT_LT(Vector3::Distance(running->MovePoint, {3, 0, 4}), 1e-4f);

    // Asking for the type already running is no swap: the out parameter receives the same
    // controller, which stays in use.
    BaseControllerNPC* same = nullptr;
    npc->ChangeController(Type::Simple, same);
    EXPECT_EQ(same, running);
    EXPECT_TRUE(InUse(running));

    BaseControllerNPC* next = nullptr;
    npc->ChangeController(Type::Pedestrian, next);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, running);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Pedestrian);
    // The swap hands the old copy back in full: out of use, no longer initialised and with its
    // link to the NPC cleared, so it can serve another NPC.
    EXPECT_FALSE(InUse(running));
    EXPECT_FALSE(running->IsInited);
    EXPECT_EQ(running->CurrentControlledNpc.Get(), nullptr);

    // Returning the body must release the controller hanging under it as well, or that copy would
    // stay marked as in use.
    ASSERT_TRUE(pool->ReturnToPool(npc->GetGameObject()));
    EXPECT_FALSE(InUse(next));
    EXPECT_FALSE(next->IsInited);
    EXPECT_EQ(npc->CurrentController(), nullptr);
    EXPECT_EQ(npc->CurrentControllerType(), Type::None);
    // The next take reuses the pooled copies.
    HumanoidNPC* again = Take(prefab);
    // The quiet copy released by the first swap is handed out again, so no new one is made.
    EXPECT_EQ(again->CurrentController(), running);
}

TEST_F(NpcTest, AMissingControllerTypeThrowsAndLeavesTheNpcWithNone) {
    auto* simple = ControllerTemplate<SimpleHumanoidController>("Simple");
    // Two ways to lack a controller: Pedestrian has a link with a null controller, Smart has no
    // link at all. Both must end in the same error.
    HumanoidNPC* npc = Take(NpcTemplate({{Type::Simple, simple}, {Type::Pedestrian, nullptr}}));
    BaseControllerNPC* was = npc->CurrentController();
    // The message quotes the object's name, so the copy gets a fixed one in place of the numbered
    // template name.
    npc->GetGameObject()->SetName("Walker_7");
    // The second pass starts with no controller running, since the first failure already left the
    // NPC with none; the error must be the same from there.
    for (Type missing : {Type::Smart, Type::Pedestrian}) {
        try {
            npc->ChangeController(missing);
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            const std::string name = missing == Type::Smart ? "Smart" : "Pedestrian";
            EXPECT_EQ(std::string(e.what()),
                      "Controller type '" + name + "' for NPC 'Walker_7' not assigned!");
        }
        EXPECT_EQ(npc->CurrentControllerType(), Type::None);
        EXPECT_EQ(npc->CurrentController(), nullptr);
    }
    // The old controller was released although the change failed, so a throw does not leave it in
    // use.
    EXPECT_FALSE(InUse(was));
    // The hand-back after a knock-down starts the quiet controller again.
    npc->ResumeControl();
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
}

TEST_F(NpcTest, AnNpcOutsideTheActiveSectorsGoesBackToItsPoolAfterItsFirstSecond) {
    auto* simple = ControllerTemplate<SimpleHumanoidController>("Simple");
    engine::GameObject* prefab = NpcTemplate({{Type::Simple, simple}});
    HumanoidNPC* inside = Take(prefab, {20, 0, 20});
    HumanoidNPC* outside = Take(prefab, {420, 0, 20});
    // Guards the setup: with both NPCs inside the active area the rest would prove nothing.
    ASSERT_FALSE(sectors->IsInActiveSector({420, 0, 20}));
    Ticks(40);  // 0.8 s: the first check waits a full second
    EXPECT_TRUE(InUse(outside));
    // 70 ticks in all, 1.4 s, so the first check has now run for both NPCs and removed just the
    // one outside.
    Ticks(30);
    EXPECT_FALSE(InUse(outside));
    EXPECT_TRUE(InUse(inside));
    // Walking out later is noticed at the next check.
    inside->GetTransform()->SetPosition({-420, 0, 20});
    // 55 ticks are 1.1 s, longer than the second between checks, so one falls within them wherever
    // the timer stood when the NPC moved.
    Ticks(55);
    EXPECT_FALSE(InUse(inside));
}

TEST_F(NpcTest, TheSimpleControllerTurnsTowardsItsPointAndWalksUntilCloseOrBlocked) {
    auto* simple = ControllerTemplate<SimpleHumanoidController>("Simple");
    // Set on the template before the take, so the pooled copy starts with it.
    simple->RotateSpeed = 2;
    engine::GameObject* sensor = GameObject("Sensor");
    // Kept inactive until the sensor component has been added and linked to the controller.
    sensor->SetActive(false);
    HumanoidNPC* npc = Take(NpcTemplate({{Type::Simple, simple}}));
    auto* c = static_cast<SimpleHumanoidController*>(npc->CurrentController());
    Tick();
    EXPECT_FALSE(c->IsMoving());
    // Standing on its point keeps the heading.
    EXPECT_LT(Vector3::Distance(npc->GetTransform()->Forward(), Vector3::Forward()), 1e-4f);

    c->SetMovePoint({10, 3, 0});  // to the right; its height does not tilt the NPC
    Tick();
    EXPECT_TRUE(c->IsMoving());
    // The point lies 90 degrees to the right. One tick may cover only a small part of that: the
    // NPC turns gradually and does not snap round.
    const float firstTurn = Vector3::Angle(npc->GetTransform()->Forward(), Vector3::Forward());
    EXPECT_GT(firstTurn, 0.5f);
    EXPECT_LT(firstTurn, 10.0f);
    Ticks(200);
    EXPECT_LT(Vector3::Angle(npc->GetTransform()->Forward(), Vector3::Right()), 1.0f);
    EXPECT_NEAR(npc->GetTransform()->Forward().y, 0, 1e-4f);

    auto* blocker = sensor->AddComponent<DunorGame::Enemy::DummyNPCSensor>();
    c->ObstacleSensor = blocker;
    sensor->SetActive(true);
    // Called by hand in place of a physics contact; a null collider is enough to count as blocked.
    blocker->OnTriggerStay(nullptr);
    Tick();
    EXPECT_FALSE(c->IsMoving());
    // With the tick above this makes 53 ticks, 1.06 s since the contact, so the block has just run
    // out.
    Ticks(52);  // a second after the last contact
    EXPECT_TRUE(c->IsMoving());

    // 0.8 m short of the point at x = 10 and level with it, near enough to count as arrived.
    npc->GetTransform()->SetPosition({9.2f, 3, 0});
    blocker->OnTriggerStay(nullptr);  // the sensor is not asked once the point is reached
    Tick();
    EXPECT_FALSE(c->IsMoving());
}

TEST_F(NpcTest, AHitOrAnAlarmSwitchesToTheCombatSlotOnlyWhenTheNpcHasOne) {
    auto* simple = ControllerTemplate<SimpleHumanoidController>("Simple");
    // A second simple controller fills the Smart slot, because the switch goes by slot and needs
    // no real combat brain. The template it came from shows which of the two is running.
    auto* combat = ControllerTemplate<SimpleHumanoidController>("Combat");
    HumanoidNPC* armed = Take(NpcTemplate({{Type::Simple, simple}, {Type::Smart, combat}}));
    HumanoidNPC* unarmed = Take(NpcTemplate({{Type::Simple, simple}}));
    auto* quiet = static_cast<SimpleHumanoidController*>(armed->CurrentController());
    auto* attacker = Entity<HitEntity>("Attacker", DunorGame::Character::Faction::Gang, {0, 0, -3});
    // The armed NPC is reached through a real hit, the unarmed one below through the alarm call
    // itself.
    armed->StatusNpc->OnHit(DamageType::Bullet, attacker, 5, {}, Vector3::Forward());
    EXPECT_EQ(armed->CurrentControllerType(), Type::Smart);
    EXPECT_EQ(pool->PrefabOf(armed->CurrentController()->GetGameObject()), combat->GetGameObject());
    // The quiet controller went back to its pool and listens no more: one listener, the new one.
    EXPECT_FALSE(quiet->IsInited);
    EXPECT_FALSE(InUse(quiet));
    EXPECT_EQ(armed->StatusNpc->OnHitAlarmEvent.LiveCount(), 1u);
    unarmed->StatusNpc->OnHitAlarm(attacker);
    EXPECT_EQ(unarmed->CurrentControllerType(), Type::Simple);
}

TEST_F(NpcTest, ARespawnPointRunsItsNpcOnTheSimpleSlotAndWaitsAfterAKill) {
    using DunorGame::GlobalComponent::ObjectRespawner;
    auto* simple = ControllerTemplate<SimpleHumanoidController>("Simple");
    auto* walker = ControllerTemplate<PedestrianHumanoidController>("Walker");
    // The prefab's own quiet type is Pedestrian, so finding Simple on the spawned NPC shows that
    // the respawn point overrode it.
    engine::GameObject* prefab =
        NpcTemplate({{Type::Simple, simple}, {Type::Pedestrian, walker}}, Type::Pedestrian);
    // Builds a respawn point while its object is inactive, so prefab, wait and guard flag are set
    // before activation, which takes the first NPC at once.
    auto point = [&](bool guard) {
        engine::GameObject* go = GameObject(guard ? "GuardPoint" : "Point");
        go->SetActive(false);
        GameObject("Preview")->GetTransform()->SetParent(go->GetTransform(), false);
        auto* p = go->AddComponent<ObjectRespawner>();
        p->ObjectPrefab = prefab;
        p->RespawnTime = 30;
        p->SpawnGuardNpc = guard;
        go->SetActive(true);
        return p;
    };
    ObjectRespawner* p = point(false);
    ASSERT_NE(p->ControlledObject(), nullptr);
    auto* npc = p->ControlledObject()->GetComponent<HumanoidNPC>();
    EXPECT_EQ(npc->QuietControllerType, Type::Simple);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
    EXPECT_EQ(pool->PrefabOf(npc->CurrentController()->GetGameObject()), simple->GetGameObject());

    // Puts 0.2 s between spawn and death, so a lost-control time wrongly taken at the spawn would
    // miss the tolerance below.
    Ticks(10);
    npc->StatusNpc->Die();
    EXPECT_EQ(p->ControlledObject(), nullptr);
    EXPECT_NEAR(p->LostControllTime(), engine::Time::GameTime(), 1e-3);
    // Activation is what spawned the first NPC. Repeated right after the kill it must spawn
    // nothing, because the wait counts from the death.
    p->GetGameObject()->SetActive(false);
    p->GetGameObject()->SetActive(true);
    EXPECT_EQ(p->ControlledObject(), nullptr);  // 30 s to wait

    // A guard point whose NPC has no combat brain reports it; its NPC still counts as out.
    engine::LogCapture log;
    // The log capture has to exist before this call, since the message is written while the point
    // is being activated.
    ObjectRespawner* guard = point(true);
    EXPECT_TRUE(log.Contains("Controller type 'Smart' for NPC"));
    ASSERT_NE(guard->ControlledObject(), nullptr);
    // A plain return to the pool, without a death, also makes the point let go of its NPC.
    pool->ReturnToPool(guard->ControlledObject());
    EXPECT_EQ(guard->ControlledObject(), nullptr);
}

// A hit of 10 through a part with this DamageCounter, and the health its owner should lose.
struct PartCase {
    DamageType type;
    float counter;
    float expected;
};

TEST_F(NpcTest, BodyPartsPassHitsToTheirCharacterScaledExceptForMelee) {
    // Bullet gives 10 x 3 = 30 and explosion 10 x 0.5 = 5. The two melee rows would give 0 and 40
    // if they were scaled, but both must stay at 10.
    const PartCase cases[] = {{DamageType::Bullet, 3, 30},
                              {DamageType::Explosion, 0.5f, 5},
                              {DamageType::MeleeHit, 0, 10},
                              {DamageType::MeleeHit, 4, 10}};
    for (const PartCase& c : cases) {
        // A fresh owner for each row, so that losses do not add up from one row to the next.
        auto* owner = Entity<HitEntity>("Owner", DunorGame::Character::Faction::Civilian);
        auto* part = GameObject("Head")->AddComponent<BodyPartDamageReciever>();
        part->RerouteEntity = owner;
        part->DamageCounter = c.counter;
        const float partHealth = part->Health.Current;
        part->OnHit(c.type, nullptr, 10, {}, Vector3::Forward());
        EXPECT_NEAR(owner->Health.Max - owner->Health.Current, c.expected, 1e-4)
            << int(c.type) << " x" << c.counter;
        // The part only passes the hit on; its own health must not change at all, hence the exact
        // comparison.
        EXPECT_EQ(part->Health.Current, partHealth);
        EXPECT_EQ(part->HitOwner(), owner);
    }
}

TEST_F(NpcTest, OneSwingOverABodyAndItsPartHurtsTheCharacterOnce) {
    auto* attacker = Entity<HitEntity>("Attacker", DunorGame::Character::Faction::Gang, {0, 0, -1});
    auto* victim = Entity<HitEntity>("Victim", DunorGame::Character::Faction::Civilian);
    auto* body = victim->GetGameObject()->AddComponent<engine::BoxCollider>();
    engine::GameObject* head = GameObject("Head");
    head->GetTransform()->SetParent(victim->GetTransform(), false);
    auto* part = head->AddComponent<BodyPartDamageReciever>();
    part->RerouteEntity = victim;
    // Large enough to show a mistake: a scaled melee hit would cost 60, and hitting head and body
    // separately 24, where 12 is right.
    part->DamageCounter = 5;
    auto* headCollider = head->AddComponent<engine::SphereCollider>();
    engine::GameObject* blade = GameObject("Blade");
    blade->GetTransform()->SetParent(attacker->GetTransform(), false);
    auto* trigger = blade->AddComponent<DunorGame::Weapon::MeleeDamageTrigger>();
    trigger->Damage = 12;
    trigger->Init(nullptr);
    // The head comes first, so the trigger has to remember the character behind the part and not
    // the part itself for the body to be skipped.
    trigger->OnTriggerEnter(headCollider);
    trigger->OnTriggerEnter(body);
    EXPECT_NEAR(victim->Health.Max - victim->Health.Current, 12, 1e-4);  // melee: not scaled by the part
    // A part of the swinging character itself is skipped.
    auto* ownPart = GameObject("OwnHand")->AddComponent<BodyPartDamageReciever>();
    ownPart->RerouteEntity = attacker;
    ownPart->GetTransform()->SetParent(attacker->GetTransform(), false);
    trigger->OnTriggerEnter(ownPart->GetGameObject()->AddComponent<engine::SphereCollider>());
    EXPECT_EQ(attacker->Health.Current, attacker->Health.Max);
}

TEST_F(NpcTest, APhraseSpokenKeepsTheNpcQuietTwiceItsLengthAFailedOneOnce) {
    engine::GameObject* go = GameObject("Voice");
    go->SetActive(false);
    go->AddComponent<engine::AudioSource>();
    auto* voice = go->AddComponent<TalkingObject>();
    engine::AudioClip* clip = engine::AudioClip::Create("Hello", 22050 * 2, 1, 22050);  // 2 s
    // The last value decides the outcome without chance: at 1 the phrase is spoken, at 0 it fails.
    voice->Phrases = {{TalkingObject::PhraseType::Greeting, {clip}, 1.0f},
                      {TalkingObject::PhraseType::Alarm, {clip}, 0.0f},
                      {TalkingObject::PhraseType::Attack, {}, 1.0f}};
    go->SetActive(true);
    const float now = engine::Time::GameTime();
    voice->TalkPhraseOfType(TalkingObject::PhraseType::Attack);  // no clips: nothing
    voice->TalkPhraseOfType(TalkingObject::PhraseType::RunOut);  // no phrase: nothing
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), 0);
    // The failed phrase still costs one clip length, 2 s.
    voice->TalkPhraseOfType(TalkingObject::PhraseType::Alarm);
    EXPECT_NEAR(voice->NextAvaibleTalkTime(), now + 2, 1e-4);
    // Had this been spoken the time would move to now + 4; it stays where the alarm left it.
    voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);  // still quiet
    EXPECT_NEAR(voice->NextAvaibleTalkTime(), now + 2, 1e-4);
    // 2.02 s, just past the quiet time, so the greeting is now allowed and sets twice its 2 s.
    Ticks(101);
    const float later = engine::Time::GameTime();
    voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
    EXPECT_NEAR(voice->NextAvaibleTalkTime(), later + 4, 1e-4);
    // Greetings are for NPCs on their simple controller; this voice belongs to none.
    EXPECT_FALSE(voice->IsGreetingAvaible());
}

}  // namespace
}  // namespace npc_controllers_test
