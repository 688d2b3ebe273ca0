// Water and ground sensing: counting nested water volumes through the real trigger pairs, the
// downward ray over ground and water, and the drowning test of NPC sensors.
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/effects/UnderwaterEffect.h"
#include "game/characters/sensing/CharacterWaterSensor.h"
#include "game/characters/sensing/PlayerSurfaceSensor.h"
#include "game/characters/sensing/SurfaceSensor.h"
#include "tests/game/characters/sensing/SensingFixture.h"

namespace sensing_test {
namespace {

using DunorGame::Character::CharacterWaterSensor;
using DunorGame::Character::HitEntity;
using DunorGame::Character::SurfaceSensor;
using DunorGame::Character::WaterSensor;
using engine::Vector3;

// Records the drowning calls it gets, with the game time of each.
class Swimmer : public HitEntity {
  public:
    struct Call {
        float height;
        float counter;
        float time;
    };
    std::vector<Call> calls;
    void Drowning(float waterHeight, float counter) override {
        calls.push_back({waterHeight, counter, engine::Time::GameTime()});
        // Raised here as well, so a test that finds the flag down afterwards knows that the sensor
        // cleared it.
        IsInWater = true;
    }
};

// The lake covers x from -20 to 20 and the pool x from 7 to 13, so moving along x between -10 and
// 10 crosses the pool's edge without leaving the lake. The count must follow both volumes, while
// the height belongs to the one entered last.
TEST_F(SensingTest, NestedVolumesCountThroughTheirTriggersAndKeepTheLastEnteredSurface) {
    Water("Lake", 0);
    Water("Pool", 1, 5, 3, {10, 0, 0});
    auto* sensor = Carried<WaterSensor>("Sensor", {-10, -0.5f, 0});
    Ticks(2);
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 0);

    MoveTo(sensor, {10, -0.5f, 0});  // still in the lake, now also in the pool
    Ticks(2);
    EXPECT_EQ(sensor->WaterTriggersCount(), 2);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 1);

    MoveTo(sensor, {-10, -0.5f, 0});  // out of the pool only
    Ticks(2);
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 1)
        << "the height stays until another volume is entered";

    // Five metres up is above both top faces, so the last remaining volume is left too.
    MoveTo(sensor, {-10, 5, 0});
    Ticks(2);
    EXPECT_EQ(sensor->WaterTriggersCount(), 0);
    EXPECT_FALSE(sensor->InWater());
}

// Calls the trigger callbacks by hand, in orders that real contacts would hardly produce. A volume
// counts once however often it is entered, and the count stops at 0.
TEST_F(SensingTest, EnteringTheSameVolumeTwiceOrLeavingTooOftenDoesNotMiscount) {
    engine::Collider* lake = Water("Lake", 0)->GetComponent<engine::Collider>();
    engine::Collider* pool = Water("Pool", 2, 1, 1, {50, 0, 0})->GetComponent<engine::Collider>();
    engine::GameObject* wall = Ground("Wall", 3, 1, {-50, 0, 0});
    // No body or collider here, so no contact of its own can disturb the scripted steps.
    auto* sensor = GameObject("Sensor")->AddComponent<WaterSensor>();
    struct Step {
        const char* what;
        engine::Collider* collider;
        bool enter;
        int count;
        float height;
    };
    // Each row builds on the state left by the one before, so their order matters. The height
    // changes only on a counted enter: leaving the pool keeps its 2, and so does leaving the lake,
    // until the lake is entered again and brings back 0.
    const Step steps[] = {
        {"enter the lake", lake, true, 1, 0},
        {"the same enter again", lake, true, 1, 0},
        {"a dry collider", wall->GetComponent<engine::Collider>(), true, 1, 0},
        {"enter the pool", pool, true, 2, 2},
        {"leave the pool", pool, false, 1, 2},
        {"leave the lake", lake, false, 0, 2},
        {"one exit too many", lake, false, 0, 2},
        {"the lake again", lake, true, 1, 0},
    };
    for (const Step& s : steps) {
        if (s.enter)
            sensor->OnTriggerEnter(s.collider);
        else
            sensor->OnTriggerExit(s.collider);
        // No ticks run in this test, so the surface is brought up to date by hand before the
        // checks.
        sensor->CheckSurface();
        EXPECT_EQ(sensor->WaterTriggersCount(), s.count) << s.what;
        EXPECT_EQ(sensor->InWater(), s.count > 0) << s.what;
        EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), s.height) << s.what;
    }
    // Unlike an exit, which keeps the last height, a reset also puts back the default one.
    sensor->Reset();
    sensor->CheckSurface();
    EXPECT_FALSE(sensor->InWater());
    EXPECT_EQ(sensor->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
}

// The volume must be counted exactly once after the switch: a count kept from before plus a new
// enter would give 2, and a missed enter would give 0.
TEST_F(SensingTest, ASensorSwitchedOnInsideAVolumeIsInTheWaterAgain) {
    Water("Lake", 0);
    auto* sensor = Carried<WaterSensor>("Sensor", {0, -1, 0});
    Ticks(2);
    ASSERT_TRUE(sensor->InWater());
    sensor->GetGameObject()->SetActive(false);
    Ticks(2);
    sensor->GetGameObject()->SetActive(true);
    Ticks(3);
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    EXPECT_TRUE(sensor->InWater());
}

// The sensor first hangs over a crate (top 1.2), a pier (top 0.5) and water (0) at the same x and
// z. The ray has to look past the first hit: it reports the highest ground and still finds the
// water below two solid slabs.
TEST_F(SensingTest, TheDownwardRaySeesAPierAboveTheWaterAndOnlyTheVolumeOnceInside) {
    Water("Harbour", 0, 6, 20);
    Ground("Pier", 0.5f, 2);
    Ground("Crate", 1.2f, 0.5f, {1, 0, 1});
    auto* sensor = Carried<SurfaceSensor>("Sensor", {1, 2.5f, 1});
    sensor->SurfaceLayerMask = engine::LayerMask((1u << kWater) | (1u << kTerrain));
    Ticks(2);
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), 1.2f) << "the highest ground below";
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), 0, 1e-4);
    EXPECT_FALSE(sensor->InWater());

    // Beside the pier and down into the water: the surface is the volume's, not a ray hit.
    MoveTo(sensor, {8, -1, 0});
    // At x = 8 the sensor is past the pier, which ends at x = 2, and one metre under the surface.
    // From inside, InWater replaces AboveWater; the two are not raised together.
    Ticks(2);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 0);

    // Nothing below within reach: both flags drop, both heights stay.
    MoveTo(sensor, {100, 30, 0});
    Ticks(2);
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_FLOAT_EQ(sensor->CurrGroundSurfaceHeight(), 1.2f);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 0);
}

// The pier lies between the sensor and the water, yet with terrain out of the mask it neither
// counts as ground nor hides the water. The ground height keeps its default because nothing has
// written it.
TEST_F(SensingTest, TheRayOnlyReportsTheLayersOfItsMask) {
    Water("Harbour", 0, 6, 20);
    Ground("Pier", 0.5f, 2);
    auto* sensor = Carried<SurfaceSensor>("Sensor", {0, 2, 0});
    sensor->SurfaceLayerMask = engine::LayerMask(1u << kWater);
    Ticks(2);
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_EQ(sensor->CurrGroundSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
}

// The surface must reach the effect from both sources, the ray while above the water and the
// volume while inside it, and both must give the same -0.6. The effect is created before the
// sensor, which is expected to hold it before the first tick.
TEST_F(SensingTest, ThePlayersSensorTellsTheUnderwaterEffectWhereTheSurfaceIs) {
    auto* effect = GameObject("Effects")->AddComponent<DunorGame::CameraSystem::UnderwaterEffect>();
    Water("Harbour", -0.6f, 6, 20);
    auto* sensor = Carried<DunorGame::Character::PlayerSurfaceSensor>("Sensor", {0, 1.5f, 0});
    sensor->SurfaceLayerMask = engine::LayerMask((1u << kWater) | (1u << kTerrain));
    ASSERT_EQ(sensor->UnderwaterEffect(), effect);
    Ticks(2);
    ASSERT_TRUE(sensor->AboveWater());
    EXPECT_NEAR(effect->Depth(), -0.6f, 1e-4) << "above the water";
    MoveTo(sensor, {0, -3, 0});
    Ticks(2);
    ASSERT_TRUE(sensor->InWater());
    EXPECT_NEAR(effect->Depth(), -0.6f, 1e-4) << "in the water";
    MoveTo(sensor, {100, 1.5f, 0});
    Ticks(2);  // the exit arrives after the step that carried the sensor out
    ASSERT_FALSE(sensor->InWater());
    // Written once the sensor is already out, because the ticks before that may still report a
    // surface. If the marker survives two more ticks, a dry sensor leaves the effect alone.
    effect->SetDepth(DunorGame::CameraSystem::UnderwaterEffect::kNoSurface);
    Ticks(2);
    EXPECT_EQ(effect->Depth(), DunorGame::CameraSystem::UnderwaterEffect::kNoSurface)
        << "dry: nothing to report";
}

struct DepthCase {
    const char* name;
    // Metres from the entity's own position up to the surface; the entity stands at y = -3, so 1.6
    // puts the surface at -1.4.
    float surfaceAboveEntity;
    bool drowns;
};

class DrowningDepth : public SensingTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DrowningDepth, DrownsEveryQuarterSecondOnlyFromTheDrowningDepth) {
    const DepthCase& c = GetParam();
    Water("Canal", c.surfaceAboveEntity - 3, 20, 20);
    auto* sensor = Carried<CharacterWaterSensor>("Npc", {0, -3, 0});
    auto* npc = sensor->GetGameObject()->AddComponent<Swimmer>();
    sensor->Init(npc);
    // Raised by hand so that the shallow cases can show the sensor lowering it.
    npc->IsInWater = true;
    Ticks(3);
    // The first ticks let the enter arrive and may already bring a call, so counting starts afresh
    // here.
    npc->calls.clear();
    Ticks(60);  // 1.2 s
    EXPECT_TRUE(sensor->InWater());
    if (!c.drowns) {
        EXPECT_TRUE(npc->calls.empty());
        EXPECT_FALSE(npc->IsInWater);
        return;
    }
    // In 1.2 s a call every 0.25 s fits at least four times, wherever the interval stood at the
    // start.
    ASSERT_GE(npc->calls.size(), 4u);
    for (size_t i = 0; i < npc->calls.size(); ++i) {
        // The reported height is the surface less the drowning depth of 1.6. For "Deep" that is 4
        // - 3 - 1.6 = -0.6; for "AtTheDepth" it is -3, the entity's own height.
        EXPECT_NEAR(npc->calls[i].height, c.surfaceAboveEntity - 3 - 1.6f, 1e-4);
        EXPECT_EQ(npc->calls[i].counter, 10);
        if (i > 0) {
            // A quarter second is 12.5 ticks of 0.02 s, so a gap comes out as whole ticks, such as
            // 0.24 or 0.26. The tolerance is just over one tick.
            EXPECT_NEAR(npc->calls[i].time - npc->calls[i - 1].time, 0.25f, 0.021f);
        }
    }
}

// The limit belongs to the drowning side: 1.5 is still harmless and 1.6 drowns.
INSTANTIATE_TEST_SUITE_P(Depths, DrowningDepth,
                         ::testing::Values(DepthCase{"Wading", 1.0f, false},
                                           DepthCase{"JustUnder", 1.5f, false},
                                           DepthCase{"AtTheDepth", 1.6f, true},
                                           DepthCase{"Deep", 4.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Depth alone would drown the NPC here, as 5 m is well over the limit of 1.6. What stops it is
// that no volume is counted any more, although the height is still remembered.
TEST_F(SensingTest, NoDrowningOnDryLandBelowARememberedSurface) {
    // A canal above an underpass: out of the volume the remembered surface lies 5 m above the NPC.
    Water("Canal", 2, 10, 5);
    auto* sensor = Carried<CharacterWaterSensor>("Npc", {0, -3, 0});
    auto* npc = sensor->GetGameObject()->AddComponent<Swimmer>();
    sensor->Init(npc);
    // 0.6 s, long enough for at least one quarter-second call.
    Ticks(30);
    ASSERT_FALSE(npc->calls.empty()) << "drowns inside the canal";
    MoveTo(sensor, {30, -3, 0});
    Ticks(2);
    ASSERT_EQ(sensor->WaterTriggersCount(), 0);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2);
    npc->calls.clear();
    Ticks(60);
    EXPECT_TRUE(npc->calls.empty());
    EXPECT_FALSE(npc->IsInWater);
}

TEST_F(SensingTest, RipplesFollowTheSurfaceWhileTheWaterReachesAboveTheFeet) {
    Water("Pond", 0.5f, 5, 10);
    auto* sensor = Carried<CharacterWaterSensor>("Npc", {3, 0, 2});
    engine::GameObject* fx = GameObject("Ripples");
    // The ripples hang on the NPC at its feet, y = 0, so the 0.5 found later shows that the sensor
    // lifted them to the surface while x and z still follow the NPC.
    fx->GetTransform()->SetParent(sensor->GetTransform(), false);
    auto* ripples = fx->AddComponent<engine::ParticleSystem>();
    sensor->WaterEffect = ripples;
    auto* npc = sensor->GetGameObject()->AddComponent<Swimmer>();
    sensor->Init(npc);
    Ticks(20);
    EXPECT_GT(ripples->ParticleCount(), 0);
    const Vector3 at = fx->GetTransform()->Position();
    EXPECT_NEAR(at.x, 3, 1e-4);
    EXPECT_NEAR(at.y, 0.5f, 1e-4);
    EXPECT_NEAR(at.z, 2, 1e-4);
    EXPECT_TRUE(npc->calls.empty()) << "half a metre is no drowning";
}

}  // namespace
}  // namespace sensing_test
