// Hitscan shots through the targeting service: what a shot from the camera or a muzzle hits, the
// damage event and the alarm it raises, shotgun pellets, the friend in the crosshair, and where traces
// are drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "tests/game/weapons/kinds/GunFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::Player;
using DunorGame::Character::TargetManager;

// Both layers are cut out of the service's ShootingLayerMask in SetUp, so a collider on either of
// them lets a shot through. Blocks on the default layer 0 stay in the mask and stop it.
constexpr int kSensorLayer = 15;
constexpr int kGlassLayer = 1;

// One damage event as the gun raised it.
struct Hit {
    HitEntity* victim;
    Vector3 at;
    Vector3 vector;
};

// The camera stands at (0, 1, -3) and looks along +z with the crosshair at mid-screen, so the
// player's shots run along x = 0, y = 1 although the gun itself is 1.5 m to the side. Damage
// events are gathered in hits in the order they are raised; a test that fires several times clears
// the list between its cases.
class HitscanTest : public GunTest {
  protected:
    void SetUp() override {
        GunTest::SetUp();
        engine::GameObject* eye = GameObject("Camera");
        eye->GetTransform()->SetPosition(Vector3(0, 1, -3));
        camera = eye->AddComponent<engine::Camera>();
        engine::GameObject* home = GameObject("CrosshairStart");
        home->GetTransform()->SetPosition(
            Vector3(camera->PixelWidth() / 2.0f, camera->PixelHeight() / 2.0f, 0));
        engine::GameObject* go = GameObject("Targeting");
        // The object stays inactive until camera, crosshair and mask are assigned, so the service
        // is first enabled with all three in place.
        go->SetActive(false);
        targeting = go->AddComponent<TargetManager>();
        targeting->Camera = camera;
        targeting->CrosshairStart = home->GetTransform();
        targeting->ShootingLayerMask = engine::LayerMask(~((1u << kSensorLayer) | (1u << kGlassLayer)));
        go->SetActive(true);
        // Its constructor makes it the ShotTraceVisuals instance and its destructor clears that
        // again, so the fixture must hold it for as long as shots are fired.
        traces = std::make_unique<RecordingTraces>();
        // The player stands aside, off the camera's line through the crosshair.
        player = EmbodiedPlayer(Vector3(1.5f, 0, 0));
        // Seven bullets and no reserve: the cartridge count alone tells how many shots were paid
        // for.
        gun = Gun(player, 7, 0);
        gun->Tracer = GameObject("TracerTemplate");
        gun->InflictDamageEvent = [&](DunorGame::Weapon::Weapon* w, HitEntity* by, HitEntity* on,
                                      const Vector3& at, const Vector3& vector) {
            EXPECT_EQ(w, gun);
            EXPECT_EQ(by, player);
            hits.push_back({on, at, vector});
        };
        Tick();
    }
    // The box is centred on the given point, so the face towards the camera lies half its depth
    // nearer: a wall at z = 5 that is 0.2 m deep is met at z = 4.9.
    engine::GameObject* Block(const char* name, Vector3 at, Vector3 size, int layer = 0,
                              bool trigger = false) {
        engine::GameObject* go = GameObject(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }

    engine::Camera* camera = nullptr;
    TargetManager* targeting = nullptr;
    std::unique_ptr<RecordingTraces> traces;
    Player* player = nullptr;
    RangedWeapon* gun = nullptr;
    std::vector<Hit> hits;
};

TEST_F(HitscanTest, AShotFromTheCameraHitsTheFirstThingOnTheShootingLayers) {
    struct Case {
        const char* name;
        const char* blocker;  // between the camera and the thug, at z = 5
        int layer;
        bool trigger;
        bool hit;
    };
    const Case cases[] = {{"open line", nullptr, 0, false, true},
                          {"wall", "Wall", 0, false, false},
                          {"sensor volume off the shooting layers", "Sensor", kSensorLayer, true, true},
                          {"glass off the shooting layers", "Glass", kGlassLayer, false, true}};
    for (const Case& c : cases) {
        hits.clear();
        HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3(0, 0, 10));
        engine::GameObject* blocker =
            c.blocker ? Block(c.blocker, Vector3(0, 1, 5), Vector3(3, 3, 0.2f), c.layer, c.trigger) : nullptr;
        // Six frames of 0.02 s are 0.12 s, just past the gun's attack delay of 0.1 s; with fewer
        // the next shot would be refused.
        Ticks(6);
        gun->Attack(player);
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u) << c.name;
        if (c.hit) {
            EXPECT_EQ(hits[0].victim, thug) << c.name;
            EXPECT_NEAR(hits[0].at.z, 9.5f, 1e-3f) << c.name << ": on the thug's front face";
            EXPECT_NEAR((hits[0].vector - Vector3::Forward()).Magnitude(), 0, 1e-4f) << c.name;
        }
        // The last hit position is set for a wall as well as for an entity, while the damage event
        // is raised only for the entity. The thug at z = 10 is met half a metre earlier, at 9.5.
        EXPECT_NEAR(gun->LastHitPosition.z, c.hit ? 9.5f : 4.9f, 1e-3f) << c.name;
        thug->GetGameObject()->SetActive(false);
        if (blocker) blocker->SetActive(false);
    }
    // A shot stopped by the wall costs a bullet and draws a trace like the others: 7 - 4 = 3 left
    // and four traces.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    EXPECT_EQ(traces->directions.size(), 4u);
}

TEST_F(HitscanTest, AFriendInTheCrosshairStopsThePlayersShot) {
    HitEntity* civilian = Fighter("Civilian", Faction::Civilian, Vector3(0, 0, 10));
    // The friend stands 10 m from the player's plane, well inside this reach, so the refusal comes
    // from the friend and not from the distance.
    gun->AttackDistance = 50;
    Ticks(6);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::ShootInFriendly);
    gun->Attack(player);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 7) << "no bullet spent";
    // Only the faction changes and no frame passes before the second shot. It goes off at once,
    // which also shows that the refused shot did not start the attack delay.
    civilian->Faction = Faction::Gang;
    gun->Attack(player);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 6);
}

TEST_F(HitscanTest, EightPelletsOnOneEnemyAreEightHitsAndTracesForOneBulletAndOneAlarm) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3(0, 0, 10));
    // A target 20 m wide and high catches all the pellets however they scatter; with the usual box
    // some would pass it and the count of eight would depend on the random draws.
    thug->GetGameObject()->GetComponent<engine::BoxCollider>()->SetSize(Vector3(20, 20, 1));
    auto* witness = Entity<BaseStatusNPC>("Witness", Faction::Police, Vector3(1.5f, 0, 5));
    int alarms = 0;
    witness->OnHitAlarmEvent.Add([&](HitEntity*) { ++alarms; });
    int after = 0;
    gun->AfterAttackEvent = [&](DunorGame::Weapon::Weapon*) { ++after; };
    gun->RangedWeaponType = DunorGame::Weapon::RangedWeaponType::Shotgun;
    gun->ScatterLevel = 1;
    // The player's scatter is ScatterLevel times this stat, here 1 x 1, so each pellet is turned
    // aside by up to 1 on both axes.
    SetStat(player, DunorGame::Character::Stats::StatsList::ScatterBullets, 1);
    gun->ShootAlarmRange = 10;
    Ticks(6);
    gun->Attack(player);
    EXPECT_EQ(hits.size(), 8u);
    for (const Hit& h : hits) EXPECT_EQ(h.victim, thug);
    // AfterAttackEvent is raised for each pellet, whereas the bullet and the alarm are counted
    // once for the whole shot.
    EXPECT_EQ(after, 8);
    EXPECT_EQ(traces->directions.size(), 8u);
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 6);
    EXPECT_NE(hits[0].at, hits[1].at) << "scattered";

    // No pellets: the bullet is still spent and the alarm still raised.
    hits.clear();
    gun->ShotgunBulletsCount = 0;
    Ticks(110);  // past the alarm's 2 s guard
    gun->Attack(player);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 5);
    EXPECT_EQ(alarms, 2);
}

TEST_F(HitscanTest, NoAlarmWithoutARangeOrWithoutAnOwner) {
    auto* witness = Entity<BaseStatusNPC>("Witness", Faction::Police, Vector3(1.5f, 0, 3));
    int alarms = 0;
    witness->OnHitAlarmEvent.Add([&](HitEntity*) { ++alarms; });
    gun->ShootAlarmRange = 0;
    Ticks(6);
    gun->Attack(player);
    EXPECT_EQ(alarms, 0);
    gun->ShootAlarmRange = 10;
    // The witness is 3 m away and the range is now 10 m, so the missing owner is the only thing
    // left that can hold the alarm back.
    gun->SetWeaponOwner(nullptr);
    Ticks(6);
    gun->Attack(nullptr);
    EXPECT_EQ(alarms, 0);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 5) << "both shots were fired";
}

TEST_F(HitscanTest, TracesRunFromTheMuzzleAndNeverBackwards) {
    // A miss: 100 m along the shot from the camera.
    Ticks(6);
    gun->Attack(player);
    const Vector3 muzzle = gun->Muzzle->Position();
    const Vector3 far = camera->GetTransform()->Position() + Vector3::Forward() * 100;
    // A miss is taken to end 100 m from the camera, at (0, 1, 97), and the vector is measured from
    // the muzzle to that point. From a muzzle at (1.5, 1.5, 0.7) it is (-1.5, -0.5, 96.3), so it
    // leans towards the crosshair's line.
    EXPECT_NEAR((gun->LastHitDirectionVector - (far - muzzle)).Magnitude(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(traces->lengths.back(), 3000) << "a miss reports the standard ray length";

    // A hit between the camera and the muzzle would point back: the shot's direction is drawn instead.
    Block("Wall", Vector3(0, 1, -1), Vector3(3, 3, 0.2f));
    Ticks(6);
    gun->Attack(player);
    EXPECT_NEAR((gun->LastHitDirectionVector - Vector3::Forward()).Magnitude(), 0, 1e-4f);
    // The wall's near face is at -1 - 0.1 = -1.1, behind the muzzle at z = 0.7. The hit point is
    // kept as it is; only the drawn direction is replaced by the shot's own.
    EXPECT_NEAR(gun->LastHitPosition.z, -1.1f, 1e-3f);
}

TEST_F(HitscanTest, AnNpcShootsFromItsMuzzleAtItsVictimsAimPoint) {
    HitEntity* thug = Fighter("Thug", Faction::Gang, Vector3(-4, 0, 0));
    RangedWeapon* pistol = Gun(thug, 5, 0);
    std::vector<Hit> npcHits;
    pistol->InflictDamageEvent = [&](DunorGame::Weapon::Weapon*, HitEntity* by, HitEntity* on,
                                     const Vector3& at, const Vector3& vector) {
        EXPECT_EQ(by, thug);
        npcHits.push_back({on, at, vector});
    };
    Ticks(6);
    // The thug faces +z while the player stands along +x, so the shot follows the line from muzzle
    // to aim point and not the holder's facing. No camera takes part.
    pistol->Attack(thug, player);
    ASSERT_EQ(npcHits.size(), 1u);
    EXPECT_EQ(npcHits[0].victim, player);
    const Vector3 from = pistol->Muzzle->Position();
    const Vector3 aim = player->GetTransform()->Position() + player->NPCShootVectorOffset();
    EXPECT_NEAR((pistol->LastHitDirectionVector - (aim - from)).Magnitude(), 0, 1e-4f);
    // The player's centre is at x = 1.5 and its box reaches 0.5 m towards the thug, which gives
    // 1.0.
    EXPECT_NEAR(npcHits[0].at.x, 1.0f, 1e-3f) << "on the player's near face";
    pistol->Attack(thug, static_cast<HitEntity*>(nullptr));
    EXPECT_EQ(pistol->AmmoInCartridgeCount(), 4) << "no victim, no shot";
}

}  // namespace
}  // namespace characters_test
