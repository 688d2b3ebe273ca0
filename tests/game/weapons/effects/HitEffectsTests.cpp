// Hit effects show at the hit point, blood through pooled splashes that go back after 5 s; the
// particle helpers time their emitters from each activation.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/weapons/effects/HitEffects.h"
#include "game/weapons/effects/ParticleHelpers.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::Extras::BloodHitEffect;
using DunorGame::Character::Extras::SparksHitEffect;

// Builds each effect object inactive, wires it and then switches it on, so a test decides exactly
// when activation happens. One tick is 0.02 s, and a deadline is bracketed by a check shortly
// before it and another shortly after.
class HitEffectTest : public CharacterTest {
  protected:
    // A quiet particle system: it only holds what is emitted by hand.
    engine::ParticleSystem* Quiet(engine::GameObject* go) {
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // With emission off, particles come from explicit emits, which lets the tests compare
        // exact counts.
        ps->emission.enabled = false;
        return ps;
    }
    // Returns the effect still inactive: the caller sets its fields, activates it and can then
    // expect it from Instance(). The emitter sits on a child that is attached before the effect is
    // added, and comes back through ownParticles for counting.
    template <class T>
    T* Service(const char* name, engine::ParticleSystem*& ownParticles) {
        engine::GameObject* go = GameObject(name);
        go->SetActive(false);
        engine::GameObject* child = GameObject("Particles");
        child->GetTransform()->SetParent(go->GetTransform());
        ownParticles = Quiet(child);
        T* effect = go->AddComponent<T>();
        return effect;
    }
    int InUse(engine::GameObject* prefab) {
        // A prefab without a pool config counts as zero in use.
        const DunorGame::GlobalComponent::PoolConfig* c = pool->GetConfig(prefab);
        return c ? c->ItemsInUse() : 0;
    }
};

TEST_F(HitEffectTest, BloodWithSplashesGivesEachHitItsOwnPooledCopyForFiveSeconds) {
    engine::ParticleSystem* own = nullptr;
    auto* blood = Service<BloodHitEffect>("Blood", own);
    engine::GameObject* splash = Template("Splash");
    // The list is filled while the object is still off, so it is complete when activation runs.
    blood->BloodSFXPrefabs = {splash};
    blood->GetGameObject()->SetActive(true);
    ASSERT_EQ(BloodHitEffect::Instance(), blood);

    blood->Emit(Vector3(1, 0, 0));
    blood->Emit(Vector3(5, 0, 0));
    EXPECT_EQ(InUse(splash), 2);
    EXPECT_EQ(own->ParticleCount(), 0) << "the service's own particles stay quiet";
    // The service's own object follows the latest hit even when a pooled copy does the showing.
    EXPECT_EQ(blood->GetTransform()->Position(), Vector3(5, 0, 0));
    // Each comparison adds 0 or 1, so the totals are live copies per point. If the second Emit had
    // moved the first splash, atFirst would be 0 and atSecond 1 or 2.
    int atFirst = 0, atSecond = 0;
    Rt().ForEachObject(true, [&](engine::GameObject* o) {
        if (pool->PrefabOf(o) == splash && o->ActiveInHierarchy()) {
            atFirst += o->GetTransform()->Position() == Vector3(1, 0, 0);
            atSecond += o->GetTransform()->Position() == Vector3(5, 0, 0);
        }
        return true;
    });
    EXPECT_EQ(atFirst, 1);
    EXPECT_EQ(atSecond, 1);
    // Five seconds are 250 ticks; the next ten reach 5.1 s.
    Ticks(245);  // 4.9 s
    EXPECT_EQ(InUse(splash), 2);
    Ticks(10);
    EXPECT_EQ(InUse(splash), 0);
}

TEST_F(HitEffectTest, WithoutSplashesBloodAndSparksFireTheirOwnParticlesAtThePoint) {
    engine::ParticleSystem* bloodParticles = nullptr;
    engine::ParticleSystem* sparkParticles = nullptr;
    auto* blood = Service<BloodHitEffect>("Blood", bloodParticles);
    auto* sparks = Service<SparksHitEffect>("Sparks", sparkParticles);
    blood->GetGameObject()->SetActive(true);
    sparks->GetGameObject()->SetActive(true);
    ASSERT_EQ(SparksHitEffect::Instance(), sparks);
    // No splash list was given, so blood works as sparks do: the service moves to the point and
    // its child emits one particle. The counts of 1 and 2 also show that neither service fires the
    // other's emitter.
    blood->Emit(Vector3(2, 1, 0));
    sparks->Emit(Vector3(0, 1, 2));
    sparks->Emit(Vector3(0, 1, 3));
    EXPECT_EQ(bloodParticles->ParticleCount(), 1);
    EXPECT_EQ(sparkParticles->ParticleCount(), 2);
    EXPECT_EQ(blood->GetTransform()->Position(), Vector3(2, 1, 0));
    EXPECT_EQ(sparks->GetTransform()->Position(), Vector3(0, 1, 3));
}

TEST_F(HitEffectTest, FadeOutStopsTheEmitterAfterDelayAndFadeCountedOnlyWhileEmitting) {
    engine::GameObject* go = GameObject("Smoke");
    go->SetActive(false);
    engine::ParticleSystem* ps = Quiet(go);
    auto* fade = go->AddComponent<DunorGame::Particles::FadeOutParticles>();
    // The two times add up to 1 s, or 50 ticks: still emitting after 45 ticks (0.9 s), stopped
    // after 55 (1.1 s).
    fade->DelayBeforeFade = 0.5f;
    fade->StartedFadeProgress = 0.5f;
    go->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 1) << "one particle on activation";
    Ticks(45);
    EXPECT_TRUE(ps->IsEmitting());
    Ticks(10);
    EXPECT_FALSE(ps->IsEmitting());

    // Restarted by the next activation; a stopped emitter does not count down.
    go->SetActive(false);
    go->SetActive(true);
    // The 100 stopped ticks are 2 s, twice the limit, and would end the emission if they counted.
    // The 45 after Play fit into a fresh 1 s, so time from the first activation must not carry
    // over either.
    ps->Stop();
    Ticks(100);
    ps->Play();
    Ticks(45);
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(HitEffectTest, EmitOnEnableFiresOnEachActivationAndStopsOnDeactivation) {
    engine::GameObject* go = GameObject("Puff");
    go->SetActive(false);
    engine::ParticleSystem* ps = Quiet(go);
    go->AddComponent<DunorGame::Particles::EmitOnEnable>();
    go->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 1);
    EXPECT_TRUE(ps->IsEmitting());
    go->SetActive(false);
    EXPECT_TRUE(ps->IsStopped());
    go->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 1) << "a fresh particle after the clear on deactivation";
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(HitEffectTest, DelayedDisableSwitchesTheObjectOffAfterItsDelayFromEachActivation) {
    struct Case {
        float delay;
        int framesOn;  // frames at 0.02 s after which the object is still on
    };
    // A delay of 0.5 s is 25 ticks: on after 24, off after 26. A delay of 0 leaves no frame to
    // wait, so the object is checked at once and must be off within two ticks.
    const Case cases[] = {{0, 0}, {0.5f, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        engine::GameObject* go = GameObject("Flash");
        go->SetActive(false);
        go->AddComponent<DunorGame::Particles::DelayedDisableObject>()->Delay = c.delay;
        // The second round reuses the same object; time left over from the first would switch it
        // off too early.
        for (int round = 0; round < 2; ++round) {
            go->SetActive(true);
            Ticks(c.framesOn);
            EXPECT_TRUE(go->ActiveSelf());
            Ticks(2);
            EXPECT_FALSE(go->ActiveSelf());
        }
    }
}

}  // namespace
}  // namespace characters_test
