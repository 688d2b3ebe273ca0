// The player's proximity trigger: a quiet NPC on its simple controller that comes into it greets the
// player once per entry; an NPC on another controller, or one that stays out, keeps quiet.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/interactions/CharacterSensor.h"
#include "game/npc/base/TalkingObject.h"
#include "tests/game/npc/controllers/NpcFixture.h"

namespace npc_controllers_test {
namespace {

using DunorGame::Enemy::TalkingObject;

class GreetingTest : public NpcTest {
  protected:
    void SetUp() override {
        NpcTest::SetUp();
        Ground("Ground", 0, 50);
        engine::GameObject* go = GameObject("Proximity");
        go->GetTransform()->SetPosition({0, 1, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(2.5f);
        go->AddComponent<DunorGame::Character::CharacterSensor>();
        simple = ControllerTemplate<SimpleHumanoidController>("Simple");
        clip = engine::AudioClip::Create("Hello", 22050, 1, 22050);  // 1 s
    }
    // A voiced NPC running `quiet`, taken at `at`.
    TalkingObject* Voiced(Type quiet, Vector3 at) {
        engine::GameObject* t = NpcTemplate({{quiet, simple}}, quiet);
        auto* body = t->AddComponent<engine::Rigidbody>();
        body->SetMass(70);
        body->SetFreezeRotation(true);
        auto* capsule = t->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        t->AddComponent<engine::AudioSource>();
        auto* voice = t->AddComponent<TalkingObject>();
        voice->Phrases = {{TalkingObject::PhraseType::Greeting, {clip}, 1.0f}};
        return Take(t, at)->GetComponent<TalkingObject>();
    }

    SimpleHumanoidController* simple = nullptr;
    engine::AudioClip* clip = nullptr;
};

TEST_F(GreetingTest, AQuietNpcThatComesNearGreetsOncePerEntry) {
    TalkingObject* voice = Voiced(Type::Simple, {10, 0, 0});
    Ticks(10);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), 0) << "out of reach";
    voice->GetTransform()->SetPosition({1.5f, 0, 0});
    Ticks(3);
    const float greeted = voice->NextAvaibleTalkTime();
    EXPECT_GT(greeted, 0) << "it came near and did not greet";
    // Spoken: two lengths of quiet.
    EXPECT_NEAR(greeted - engine::Time::GameTime(), 2, 0.1f);
    // Staying in the trigger past the quiet time says nothing more; leaving and coming back does.
    Ticks(150);
    EXPECT_FLOAT_EQ(voice->NextAvaibleTalkTime(), greeted);
    voice->GetTransform()->SetPosition({10, 0, 0});
    Ticks(3);
    voice->GetTransform()->SetPosition({1.5f, 0, 0});
    Ticks(3);
    EXPECT_GT(voice->NextAvaibleTalkTime(), greeted);
}

TEST_F(GreetingTest, AnNpcOnAnotherControllerKeepsQuiet) {
    TalkingObject* walker = Voiced(Type::Pedestrian, {1.5f, 0, 0});
    Ticks(10);
    EXPECT_FLOAT_EQ(walker->NextAvaibleTalkTime(), 0);
}

}  // namespace
}  // namespace npc_controllers_test
