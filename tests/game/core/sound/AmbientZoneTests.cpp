// Ambient sound zones: start and stop by the player's distance or the box trigger, fades, nesting.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/ActivateOnTriggerStayHack.h"
#include "game/core/sound/AmbientSoundPoint.h"
#include "tests/game/core/sound/SoundFixture.h"

using DunorGame::GlobalComponent::AmbientSoundPoint;
using DunorGame::GlobalComponent::AudioSeams;
using DunorGame::GlobalComponent::PoolManager;
using engine::AudioSource;
using engine::Vector3;
using Zone = AmbientSoundPoint::ZoneType;

namespace sound_test {
namespace {

constexpr int kAmbiantSoundLayer = 14;

// Places ambient zones at the origin and moves a player along the x axis, so the player's x is its
// distance from the zone. Nothing reacts to MovePlayer until ticks run: zones look at the distance
// in periodic passes, and box zones also respond to their trigger.
class AmbientTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        engine::PhysicsModule::Install(Rt());
        engine::Layers::SetName(kAmbiantSoundLayer, "AmbiantSound");
        engine::GameObject::Create("Pool")->AddComponent<PoolManager>();
        // The ambient object lives in the asset scene because it serves as the prefab for the
        // sources. Its looping, fully spatial AudioSource is set up here once for all zones of a
        // test.
        ambient = engine::GameObject::Create("Ambient", Rt().AssetScene());
        AudioSource* s = Source(ambient);
        s->loop = true;
        s->spatialBlend = 1;
        player = engine::GameObject::Create("Player");
        // The box zones need a physics body to notice. It is kinematic, so it stays where
        // MovePlayer puts it instead of falling.
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetMass(70);
        body->SetIsKinematic(true);
        player->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        // Captures the fixture and reads playerKnown on each call, so a test can make the player
        // appear later by setting the flag.
        AudioSeams::PlayerTransform = [this]() -> engine::Transform* {
            return playerKnown ? player->GetTransform() : nullptr;
        };
        // Starts the player at 100, outside the zones the tests make, so that nothing plays before
        // a test moves it.
        MovePlayer(100);
    }
    void TearDown() override {
        SoundTest::TearDown();
        // The layer name is set through a static call and not through the runtime, so it is taken
        // back here separately from the base fixture's teardown.
        engine::Layers::SetName(kAmbiantSoundLayer, "");
    }
    // A zone at the origin, as a root with its "AudioSorses" child, or nested under `parent`.
    AmbientSoundPoint* MakeZone(const std::string& name, Zone type, AmbientSoundPoint* parent = nullptr,
                                Vector3 box = Vector3::One()) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The object stays inactive until the fields are filled, so the component does not wake
        // with a default type, no prefab and no points. A test can still change fields such as
        // SwitchingDistance afterwards, since Init runs half a second later.
        go->SetActive(false);
        if (parent) {
            go->GetTransform()->SetParent(parent->GetTransform());
        } else {
            engine::GameObject::Create("AudioSorses")->GetTransform()->SetParent(go->GetTransform());
        }
        auto* z = go->AddComponent<AmbientSoundPoint>();
        z->CurrZoneType = type;
        z->BoxRect = box;
        z->AmbiantPointPrefab = ambient;
        z->AmbientPoints = {Point("wind", 0.2f, 0.8f), Point("birds", 0.1f, 1.0f)};
        go->SetActive(true);
        return z;
    }
    AmbientSoundPoint::AmbientPoint Point(const std::string& name, float min, float max) {
        AmbientSoundPoint::AmbientPoint p;
        p.Name = name;
        p.AmbientSound = Clip(name, 4);
        p.MinVolume = min;
        p.MaxVolume = max;
        return p;
    }
    void MovePlayer(float x) { player->GetTransform()->SetPosition(Vector3(x, 0, 0)); }
    // Past Init (0.5 s after the first frame) and its first detection pass.
    void Settle() { Ticks(30); }
    // Long enough for at least one detection pass.
    void Pass() { Ticks(26); }
    // Looks at the real sources, while IsPlaing is the zone's own flag. The two differ while a box
    // zone fades out: the flag is already false and the sources still sound. Before Init a point
    // has no source and counts as silent.
    static bool AnyPlaying(const AmbientSoundPoint* z) {
        for (const auto& p : z->AmbientPoints)
            if (p.AudioSource && p.AudioSource->IsPlaying()) return true;
        return false;
    }

    engine::GameObject* ambient = nullptr;
    engine::GameObject* player = nullptr;
    bool playerKnown = true;
};

TEST_F(AmbientTest, InitRunsHalfASecondAfterTheFirstFrameAndSetsUpThePooledSources) {
    AmbientSoundPoint* z = MakeZone("Park", Zone::Sphere);
    // 20 ticks are 0.4 s and the next 10 make 0.6 s, so the two groups of checks lie on either
    // side of the 0.5 s delay.
    Ticks(20);
    EXPECT_FALSE(z->AmbientPoints[0].AudioSource);
    EXPECT_NE(z->GetGameObject()->Layer(), kAmbiantSoundLayer);
    Ticks(10);
    engine::Transform* parent = z->GetTransform()->Find("AudioSorses");
    ASSERT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(parent->GetChild(0)->GetName(), "Park_0");
    EXPECT_EQ(parent->GetChild(1)->GetName(), "Park_1");
    EXPECT_EQ(z->GetGameObject()->Layer(), kAmbiantSoundLayer);
    for (const auto& p : z->AmbientPoints) {
        ASSERT_TRUE(p.AudioSource);
        EXPECT_EQ(p.AudioSource->Clip(), p.AmbientSound.Get());
        // The volume starts at the minimum of the point, from which the fade later rises.
        EXPECT_FLOAT_EQ(p.AudioSource->volume, p.MinVolume);
        EXPECT_FLOAT_EQ(p.AudioSource->maxDistance, 10.0f);
        EXPECT_EQ(p.AudioSource->GetTransform()->Position(), z->GetTransform()->Position());
    }
    EXPECT_FALSE(z->IsPlaing);
}

TEST_F(AmbientTest, ASphereStartsInsideItsRadiusStopsOutsideAndKeepsItsStateOnTheEdge) {
    AmbientSoundPoint* z = MakeZone("Park", Zone::Sphere);
    Settle();
    struct Step {
        float x;
        bool playing;
    };
    // The radius is 10, and exactly 10 belongs to neither side. Coming from 9.9 the zone goes on
    // playing at 10; coming from 10.1 it stays silent at 10. The steps therefore depend on their
    // order.
    const std::vector<Step> steps = {{20, false},    {9.9f, true}, {10, true},
                                     {10.1f, false}, {10, false},  {5, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        MovePlayer(s.x);
        Pass();
        EXPECT_EQ(z->IsPlaing, s.playing);
        EXPECT_EQ(AnyPlaying(z), s.playing);
    }
}

struct FadeCase {
    const char* name;
    float distance;
    bool muting;  // fades towards the minimum instead of the maximum
};
void PrintTo(const FadeCase& k, std::ostream* os) {
    *os << k.name;
}

// The cases place the start of the muting band between 8.9 and 9.5 for a radius of 10. They all
// stay below 10, since further out the zone would stop instead of fading.
class AmbientFadeTest : public AmbientTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AmbientFadeTest, ThePointsFadeTowardsTheLimitThatTheDistanceCallsFor) {
    const FadeCase& k = GetParam();
    AmbientSoundPoint* z = MakeZone("Park", Zone::Sphere);
    Settle();
    // Brings the volumes to their maximum first. A muting case then has to fall the whole way,
    // from 0.8 to 0.2 for the wind, and cannot pass merely because the volume never rose.
    MovePlayer(5);
    Ticks(1000);  // 20 s at the top
    MovePlayer(k.distance);
    Ticks(1000);
    ASSERT_TRUE(z->IsPlaing);
    EXPECT_EQ(z->muting, k.muting);
    for (const auto& p : z->AmbientPoints)
        EXPECT_NEAR(p.AudioSource->volume, k.muting ? p.MinVolume : p.MaxVolume, 0.005f) << p.Name;
}

INSTANTIATE_TEST_SUITE_P(Distances, AmbientFadeTest,
                         ::testing::Values(FadeCase{"Centre", 0, false}, FadeCase{"Inside", 8.9f, false},
                                           FadeCase{"NearTheEdge", 9.5f, true},
                                           FadeCase{"AtTheEdge", 9.9f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AmbientTest, TheInGameChannelScalesTheSourcesOnceAndTheGamePauseSilencesThem) {
    AmbientSoundPoint* z = MakeZone("Park", Zone::Sphere);
    Settle();
    MovePlayer(0);
    Pass();
    ASSERT_TRUE(z->IsPlaing);
    Sounds().SetSoundValue(0.5f);
    Sounds().SetGameSoundMuted(true);
    Tick();
    EXPECT_EQ(z->AmbientPoints[0].AudioSource->volume, 0.0f);
    EXPECT_EQ(z->AmbientPoints[1].AudioSource->volume, 0.0f);
    // After the pause the sound volume counts once, whatever it was before.
    Sounds().SetGameSoundMuted(false);
    // Checked without a tick in between: lifting the mute itself brings the factor back to 0.5.
    EXPECT_FLOAT_EQ(z->currentVolume, 0.5f);
    // 30 s is enough to reach the top again. The wind's maximum of 0.8 gives 0.4 with the factor
    // applied once; applied twice it would give 0.2, far outside the tolerance.
    Ticks(1500);
    EXPECT_NEAR(z->AmbientPoints[0].AudioSource->volume, 0.8f * 0.5f, 0.005f);
}

// Both zones sit at the origin with radii of 50 and 5. At x = 2 the player is inside both, so the
// city plays but mutes in favour of the fountain. At x = 20 only the city is in range and it stops
// muting. The city's Zones list has the city itself at index 0 and the nested zone after it.
TEST_F(AmbientTest, AParentZoneFadesDownWhileANestedZonePlays) {
    AmbientSoundPoint* city = MakeZone("City", Zone::Sphere);
    city->SwitchingDistance = 50;
    AmbientSoundPoint* fountain = MakeZone("Fountain", Zone::Sphere, city);
    fountain->SwitchingDistance = 5;
    Settle();
    MovePlayer(2);
    Pass();
    Pass();  // a parent's pass may come before its child's in the same half second
    ASSERT_TRUE(city->IsPlaing);
    ASSERT_TRUE(fountain->IsPlaing);
    EXPECT_TRUE(city->muting);
    EXPECT_FALSE(fountain->muting);
    ASSERT_EQ(city->Zones().size(), 2u);
    EXPECT_EQ(city->Zones()[0].Get(), city);
    MovePlayer(20);
    Pass();
    Pass();
    EXPECT_FALSE(fountain->IsPlaing);
    EXPECT_FALSE(city->muting);
}

TEST_F(AmbientTest, AZoneWaitsForAPlayerThatAppearsLater) {
    playerKnown = false;
    AmbientSoundPoint* z = MakeZone("Park", Zone::Sphere);
    MovePlayer(3);
    // Two seconds hold several passes without a player; the zone must keep looking, because the
    // later 0.6 s have to be enough to find it and start.
    Ticks(100);
    EXPECT_FALSE(z->IsPlaing);
    playerKnown = true;
    Ticks(30);
    EXPECT_EQ(z->Player(), player->GetTransform());
    EXPECT_TRUE(z->IsPlaing);
}

TEST_F(AmbientTest, ABoxZoneSwitchesItsTriggerByDistanceAndSoftStopsWhenLeft) {
    AmbientSoundPoint* z = MakeZone("Street", Zone::Box, nullptr, Vector3(30, 10, 20));
    Settle();
    EXPECT_FLOAT_EQ(z->SwitchingDistance, 20.0f);
    engine::BoxCollider* trigger = z->BoxTrigger.Get();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(trigger->Size(), Vector3(30, 10, 20));
    EXPECT_NE(z->GetComponent<DunorGame::GlobalComponent::ActivateOnTriggerStayHack>(), nullptr);
    for (const auto& p : z->AmbientPoints) EXPECT_FLOAT_EQ(p.AudioSource->maxDistance, 10.0f);  // set before

    // 41 and 39 lie on either side of 40, twice the SwitchingDistance of 20. At 39 the trigger is
    // enabled, but the box reaches only to x = 15, so nothing plays yet.
    MovePlayer(41);
    Pass();
    EXPECT_FALSE(trigger->Enabled());
    MovePlayer(39);
    Pass();
    EXPECT_TRUE(trigger->Enabled());
    EXPECT_FALSE(z->IsPlaing);

    // From here the trigger decides. Five ticks are 0.1 s, much less than the time between passes.
    // Position 5 is inside the box, and 25 is outside even with the player's radius of 0.5.
    MovePlayer(5);
    Ticks(5);
    EXPECT_TRUE(z->IsPlaing);
    EXPECT_TRUE(AnyPlaying(z));
    Ticks(100);  // the next pass finds the player well inside: the sounds rise
    MovePlayer(25);
    Ticks(5);
    EXPECT_FALSE(z->IsPlaing);
    EXPECT_TRUE(AnyPlaying(z));  // fading out
    Ticks(2000);
    EXPECT_FALSE(AnyPlaying(z));
}

TEST_F(AmbientTest, EnteringABoxAgainWhileItFadesOutKeepsItPlaying) {
    AmbientSoundPoint* z = MakeZone("Street", Zone::Box, nullptr, Vector3(30, 10, 20));
    Settle();
    MovePlayer(5);
    Ticks(500);
    MovePlayer(25);
    // 0.4 s into the fade the player comes back. The following 40 s equal the wait that silences
    // the zone in the test above, so a stop still pending from the exit would show up as silence.
    Ticks(20);
    MovePlayer(5);
    Ticks(2000);
    EXPECT_TRUE(z->IsPlaing);
    EXPECT_TRUE(AnyPlaying(z));
}

}  // namespace
}  // namespace sound_test
