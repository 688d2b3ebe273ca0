// Shot visuals: the shared flash light and its timeout, the flash effect at the muzzle, pooled traces
// and flash copies, and the laser line's points.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/weapons/controller/PlayerWeaponsFixture.h"

namespace weapons_test {
namespace {

using DunorGame::Character::CharacterController::GunSFX;
using DunorGame::Weapon::LaserTracer;
using DunorGame::Weapon::TraceSFX;
using DunorGame::Weapon::WeaponManager;

class VisualsTest : public PlayerWeaponsTest {
  protected:
    void SetUp() override {
        PlayerWeaponsTest::SetUp();
        engine::GameObject* go = GameObject("WeaponManager");
        // Kept inactive until the light and the default flash are assigned, so that the manager
        // finds both when it wakes.
        go->SetActive(false);
        manager = go->AddComponent<WeaponManager>();
        engine::GameObject* light = GameObject("FlashLight");
        light->GetTransform()->SetParent(go->GetTransform());
        flash = light->AddComponent<engine::Light>();
        manager->FlashLight = flash;
        manager->GunSfx = Effect<GunSFX>("DefaultFlash", go->GetTransform());
        go->SetActive(true);
        muzzleA = GameObject("MuzzleA")->GetTransform();
        muzzleB = GameObject("MuzzleB")->GetTransform();
    }

    // An effect object with one particle system that only emits when told.
    template <class T>
    T* Effect(const char* name, engine::Transform* parent = nullptr, engine::GameObject* go = nullptr) {
        // Pass `go` to fit out an existing object, such as a pool template. Otherwise a new one is
        // made.
        if (!go) go = GameObject(name);
        if (parent) go->GetTransform()->SetParent(parent);
        // Switched off before the particle system is added, so that `playOnAwake` is already false
        // when it wakes. Otherwise it could emit by itself and upset the particle counts.
        go->SetActive(false);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        T* effect = go->AddComponent<T>();
        go->SetActive(true);
        return effect;
    }
    // Gives -1 when there is no particle system, so that a missing one is not taken for one that
    // has not emitted.
    static int Particles(engine::Component* c) {
        auto* ps = c->GetComponent<engine::ParticleSystem>();
        return ps ? ps->ParticleCount() : -1;
    }

    WeaponManager* manager = nullptr;
    engine::Light* flash = nullptr;
    engine::Transform* muzzleA = nullptr;
    engine::Transform* muzzleB = nullptr;
};

TEST_F(VisualsTest, TheManagerIsTheSceneInstanceAndStartsDark) {
    EXPECT_EQ(WeaponManager::Instance(), manager);
    EXPECT_FLOAT_EQ(flash->intensity, 0);
    engine::Destroy(manager->GetGameObject());
    // Destruction takes effect with the frame, and only then is the instance cleared.
    Tick();
    EXPECT_EQ(WeaponManager::Instance(), nullptr);
}

TEST_F(VisualsTest, TwoQuickShotsKeepTheLightOnTheSecondMuzzleUntilItsTimeout) {
    // With no flash of its own, the shot uses the manager's default effect, which moves from
    // muzzle to muzzle along with the light.
    manager->StartShootSFX(muzzleA, nullptr);
    EXPECT_FLOAT_EQ(flash->intensity, 1);
    EXPECT_EQ(flash->GetTransform()->Parent(), muzzleA);
    EXPECT_EQ(Particles(manager->GunSfx.Get()), 1) << "the default flash emitted";
    Ticks(3, 0.0166);  // 0.05 s
    manager->StartShootSFX(muzzleB, nullptr);
    EXPECT_EQ(flash->GetTransform()->Parent(), muzzleB);
    EXPECT_EQ(manager->GunSfx->GetTransform()->Parent(), muzzleB);
    EXPECT_EQ(manager->GunSfx->GetTransform()->LocalScale(), Vector3::One()) << "so that its particles show";
    // The first shot is now 8 steps or 0.133 s old and the second 0.083 s. Two steps later, at
    // 0.116 s, the light is out, so the timeout lies between 0.083 and 0.116 s and must have been
    // restarted by the second shot.
    Ticks(5, 0.0166);  // 0.083 s after the second shot
    EXPECT_TRUE(manager->IsFlashing());
    EXPECT_FLOAT_EQ(flash->intensity, 1);
    Ticks(2, 0.0166);
    EXPECT_FALSE(manager->IsFlashing());
    EXPECT_FLOAT_EQ(flash->intensity, 0);
}

TEST_F(VisualsTest, WithoutDoFlashTheLightStaysUntilStopped) {
    manager->DoFlash = false;
    // A shot that brings its own flash must leave the default one alone, hence the two particle
    // counts below.
    GunSFX* own = Effect<GunSFX>("RifleFlash");
    manager->StartShootSFX(muzzleA, own);
    EXPECT_EQ(Particles(own), 1) << "the shot's own flash";
    EXPECT_EQ(Particles(manager->GunSfx.Get()), 0);
    // 0.6 s, several times the timeout seen with `DoFlash` on, so the light is not merely waiting
    // to expire.
    Ticks(30);
    EXPECT_FLOAT_EQ(flash->intensity, 1);
    manager->StopShootSFX();
    EXPECT_FLOAT_EQ(flash->intensity, 0);
}

TEST_F(VisualsTest, TracesAndFlashCopiesComeFromThePoolAndGoBack) {
    engine::GameObject* traceTemplate = Template("Trace");
    Effect<TraceSFX>("Trace", nullptr, traceTemplate);
    manager->StartTraceSfx(muzzleA, traceTemplate, Vector3(1, 0, 0), 50);
    auto* config = pool->GetConfig(traceTemplate);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->ItemsInUse(), 1);
    ASSERT_EQ(muzzleA->ChildCount(), 1);
    // The trace hangs on the muzzle while it runs. It is turned to the direction of the shot, not
    // the muzzle's own, and its scale is set to one.
    engine::Transform* copy = muzzleA->GetChild(0);
    EXPECT_TRUE((copy->Forward() - Vector3(1, 0, 0)).Magnitude() < 1e-4f);
    EXPECT_EQ(copy->LocalScale(), Vector3::One());
    EXPECT_EQ(Particles(copy->GetComponent<TraceSFX>()), 1);
    // 0.8 s after the shot, and 1.1 s after the 15 further steps, which brackets the trace's life
    // of one second.
    Ticks(40);
    EXPECT_EQ(config->ItemsInUse(), 1);
    Ticks(15);
    EXPECT_EQ(config->ItemsInUse(), 0) << "back after a second";

    manager->StartTraceSfx(muzzleA, nullptr, Vector3::Forward(), 50);  // no template: nothing

    engine::GameObject* flashTemplate = Template("FlashCopy");
    GunSFX* flashSfx = Effect<GunSFX>("FlashCopy", nullptr, flashTemplate);
    // The copy is taken for 0.5 s, and the 30 steps below are 0.6 s. The shared light moves to
    // this muzzle as it does for any other shot.
    manager->StartNonScenedShootSFX(muzzleB, flashSfx, 0.5f);
    EXPECT_EQ(pool->GetConfig(flashTemplate)->ItemsInUse(), 1);
    EXPECT_EQ(flash->GetTransform()->Parent(), muzzleB);
    Ticks(30);
    EXPECT_EQ(pool->GetConfig(flashTemplate)->ItemsInUse(), 0);
}

TEST_F(VisualsTest, TheLaserLineIsJaggedEverySegmentAndExactAtItsEnd) {
    const Vector3 muzzle(1, 2, 3);
    // Points stand every 5 m, and the hit point closes the line: 12 m gives 0, 5, 10 and 12. A
    // length that is a multiple of 5 gets no doubled end, so 10 m gives 3 points. A zero hit means
    // nothing was struck and the line runs the full 100 m.
    const struct {
        Vector3 hit;
        size_t points;
        float length;
    } cases[] = {{Vector3(1, 2, 15), 4, 12},
                 {Vector3(1, 2, 7), 2, 4},
                 {Vector3(1, 2, 8), 2, 5},
                 {Vector3(1, 2, 13), 3, 10},
                 {Vector3::Zero(), 21, 100}};
    for (const auto& c : cases) {
        // Seeded anew for each case, so the jitter is the same on every run and does not depend on
        // the cases before.
        engine::Random::InitState(7);
        // The direction has length 2 on purpose. If it were not normalised, the line without a hit
        // would end at 200 m.
        const std::vector<Vector3> points = LaserTracer::LinePoints(muzzle, Vector3::Right(), Vector3::Up(),
                                                                    Vector3(0, 0, 2), c.hit, 5, 0.2f);
        SCOPED_TRACE("length " + std::to_string(c.length));
        ASSERT_EQ(points.size(), c.points);
        EXPECT_EQ(points.front(), muzzle);
        EXPECT_TRUE((points.back() - (muzzle + Vector3(0, 0, c.length))).Magnitude() < 1e-4f);
        // Only the inner points are jittered, so the first and last are left out. A line of two
        // points has none, and the loop does not run.
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const Vector3 off = points[i] - (muzzle + Vector3(0, 0, 5.0f * static_cast<float>(i)));
            EXPECT_NEAR(off.z, 0, 1e-4f) << "jitter only across the shot";
            EXPECT_LE(std::abs(off.x), 0.2f);
            EXPECT_LE(std::abs(off.y), 0.2f);
            EXPECT_GT(std::abs(off.x) + std::abs(off.y), 0) << "jittered";
        }
    }
}

TEST_F(VisualsTest, TheLaserLineHidesAfterItsLifeTimeAndIsReusedWithoutANewPoolRequest) {
    engine::GameObject* lineTemplate = Template("LaserLine");
    lineTemplate->AddComponent<engine::LineRenderer>();
    engine::GameObject* gun = GameObject("Lasergun");
    // Inactive until the muzzle and the line prefab are assigned, so that the components wake with
    // both in place.
    gun->SetActive(false);
    auto* weapon = gun->AddComponent<RangedWeapon>();
    engine::GameObject* muzzle = GameObject("Muzzle");
    muzzle->GetTransform()->SetParent(gun->GetTransform());
    weapon->Muzzle = muzzle->GetTransform();
    auto* laser = gun->AddComponent<LaserTracer>();
    laser->LaserPrefab = lineTemplate;
    gun->SetActive(true);

    laser->AttackEvent();
    engine::LineRenderer* line = laser->CurrentLaser();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 21) << "no hit yet: 100 m in 5 m segments";
    EXPECT_EQ(pool->GetConfig(lineTemplate)->ItemsInUse(), 1);
    // Still drawn at 0.4 s and gone at 0.6 s, so the line's lifetime ends in between.
    Ticks(20);
    EXPECT_EQ(line->PositionCount(), 21);
    Ticks(10);  // 0.6 s after the shot
    // Hiding removes the points but keeps the object, so the next shot can draw at once without
    // asking the pool.
    EXPECT_EQ(line->PositionCount(), 0) << "hidden, still taken";
    EXPECT_EQ(pool->GetConfig(lineTemplate)->ItemsInUse(), 1);
    laser->AttackEvent();
    EXPECT_EQ(laser->CurrentLaser(), line) << "the same line again";
    EXPECT_EQ(line->PositionCount(), 21);
    // Still one copy: a second request to the pool would have made it two.
    EXPECT_EQ(pool->GetConfig(lineTemplate)->ItemsInUse(), 1);

    gun->SetActive(false);
    // The reference must be dropped with the return, or the laser would go on drawing with a line
    // the pool may have given to another gun.
    EXPECT_EQ(laser->CurrentLaser(), nullptr);
    EXPECT_EQ(pool->GetConfig(lineTemplate)->ItemsInUse(), 0) << "switched off: back to the pool";
}

}  // namespace
}  // namespace weapons_test
