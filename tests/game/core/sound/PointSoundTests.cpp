// One-shot sounds on pooled objects, and the animator hooks that ask for them.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PlaySoundOnAnimation.h"
#include "game/core/sound/PlaySoundTypeOnAnimation.h"
#include "game/core/sound/PointSoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

using DunorGame::GlobalComponent::PlaySoundOnAnimation;
using DunorGame::GlobalComponent::PlaySoundTypeOnAnimation;
using DunorGame::GlobalComponent::PointSoundManager;
using DunorGame::GlobalComponent::PoolManager;
using DunorGame::GlobalComponent::TypeOfSound;
using engine::AudioClip;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace sound_test {
namespace {

// Asks for sounds in different ways, then inspects the engine's live audio sources to see which
// clip plays, where, how loud and on which pooled object. SetUp must come before Manager, since it
// creates the pool and the templates that Manager passes on. Entry describes one configured sound,
// Manager turns such entries into an active PointSoundManager, and Playing reads back the outcome.
// The volume and animator-hook fixtures build on this one. A plain tick lasts 0.02 s, which links
// the tick counts to the clip lengths.
class PointSoundTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        pool = engine::GameObject::Create("Pool")->AddComponent<PoolManager>();
        defaultSound = Template("PointSound");
        sound3D = Template("PointSound3D");
        special = Template("SpecialSound");
    }
    engine::GameObject* Template(const char* name) {
        engine::GameObject* t = engine::GameObject::Create(name, Rt().AssetScene());
        Source(t)->spatialBlend = 1;
        return t;
    }
    // Made as scene data makes it: fields first, then creation.
    PointSoundManager* Manager(float volume, std::vector<PointSoundManager::AudioClipConfig> clips = {}) {
        engine::GameObject* go = engine::GameObject::Create("PointSoundManager");
        // Kept inactive while the fields are filled in, so that the component comes alive at
        // SetActive(true) with its templates, volume and clips in place. The AtCreation volume
        // case depends on this order.
        go->SetActive(false);
        auto* m = go->AddComponent<PointSoundManager>();
        m->pointSound = defaultSound;
        m->SamplePointSound3D = sound3D;
        m->Volume = volume;
        m->AudioClips = std::move(clips);
        go->SetActive(true);
        return m;
    }
    // With no template of its own an entry plays on the manager's default one, as the hook test
    // checks. Its volume is a further factor on the manager's.
    static PointSoundManager::AudioClipConfig Entry(std::string name, AudioClip* clip, TypeOfSound type,
                                                    float volume = 1, engine::GameObject* on = nullptr) {
        PointSoundManager::AudioClipConfig c;
        c.name = std::move(name);
        c.clip = clip;
        c.type = type;
        c.volume = volume;
        c.specificPointSound = on;
        return c;
    }
    // The sources playing on pooled objects now.
    static std::vector<AudioSource*> Playing() {
        // Searches the engine's sources, not the pool's list, so a source playing for another
        // reason would be counted too.
        std::vector<AudioSource*> out;
        for (AudioSource* s : engine::FindObjectsOfType<AudioSource>())
            if (s->IsPlaying()) out.push_back(s);
        return out;
    }

    PoolManager* pool = nullptr;
    engine::GameObject* defaultSound = nullptr;
    engine::GameObject* sound3D = nullptr;
    engine::GameObject* special = nullptr;
};

TEST_F(PointSoundTest, AKindIsDrawnEvenlyAmongItsEntries) {
    AudioClip* big = Clip("explosion_big", 0.02f);
    AudioClip* small = Clip("explosion_small", 0.02f);
    AudioClip* hit = Clip("hit", 0.02f);
    // Hit stands between the two Explosion entries, so a draw that took a range of positions
    // instead of matching kinds would show in count[hit].
    PointSoundManager* m =
        Manager(1, {Entry("Big", big, TypeOfSound::Explosion), Entry("Hit", hit, TypeOfSound::hit),
                    Entry("Small", small, TypeOfSound::Explosion)});
    std::map<const AudioClip*, int> count;
    for (int i = 0; i < 400; ++i) {
        m->PlaySoundAtPoint(Vector3(1, 2, 3), TypeOfSound::Explosion);
        std::vector<AudioSource*> now = Playing();
        ASSERT_EQ(now.size(), 1u) << i;
        ++count[now[0]->Clip()];
        EXPECT_EQ(now[0]->GetTransform()->Position(), Vector3(1, 2, 3));
        Ticks(3);  // the clip runs out and its object goes back
    }
    EXPECT_EQ(count[hit], 0);
    // 400 fair draws between two entries give about 200 each, with a standard deviation of √(400 ×
    // 0.5 × 0.5) = 10. The bound lies four deviations below, so chance rarely breaks it, while a
    // 70:30 split, with about 120 for the rarer clip, does.
    EXPECT_GT(count[big], 160);
    EXPECT_GT(count[small], 160);
}

TEST_F(PointSoundTest, UnknownKindsAndNamesAreLoggedAndPlayNothing) {
    AudioClip* horn = Clip("horn", 1);
    PointSoundManager* m =
        Manager(1, {Entry("Horn", horn, TypeOfSound::CarHit), Entry("Silent", nullptr, TypeOfSound::hit)});
    LogCapture log;
    m->PlaySoundAtPoint(Vector3::Zero(), TypeOfSound::Klaxon);
    m->PlaySoundAtPoint(Vector3::Zero(), std::string("horn"));  // names are case-sensitive
    m->PlaySoundAtPoint(Vector3::Zero(), std::string("Silent"));
    // Klaxon has no entry and gives the single type error. The two name errors come from "horn"
    // and from "Silent", whose entry exists but has no clip and so counts as missing.
    EXPECT_EQ(log.Count("Wrong type"), 1);
    EXPECT_EQ(log.Count("Wrong sound name"), 2);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(PointSoundTest, ByNameTheLastEntryOfThatNameWinsOnItsOwnObject) {
    AudioClip* first = Clip("hit_1", 1);
    AudioClip* last = Clip("hit_2", 1);
    PointSoundManager* m = Manager(0.5f, {Entry("Hit", first, TypeOfSound::hit, 1),
                                          Entry("Hit", last, TypeOfSound::hit, 0.8f, special)});
    m->PlaySoundAtPoint(Vector3::Zero(), std::string("Hit"));
    std::vector<AudioSource*> now = Playing();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->Clip(), last);
    EXPECT_EQ(pool->PrefabOf(now[0]->GetGameObject()), special);
    // 0.5 from the manager × 0.8 from the last entry, with the sound setting at full. The first
    // entry would have given 0.5.
    EXPECT_FLOAT_EQ(now[0]->volume, 0.4f);
}

TEST_F(PointSoundTest, EachFormPlaysOnItsObjectAtItsVolume) {
    // Gives the manager a factor of 0.8 × 0.5 = 0.4. The first form multiplies this by its own 0.5
    // and ends at 0.2; the other three take no volume and stay at 0.4.
    Sounds().SetSoundValue(0.8f);
    PointSoundManager* m = Manager(0.5f);
    struct Form {
        const char* name;
        std::function<void(AudioClip*)> play;
        engine::GameObject* on;
        float volume;
    };
    const std::vector<Form> forms = {
        {"clip and volume", [&](AudioClip* c) { m->PlaySoundAtPoint(Vector3::Zero(), c, 0.5f); },
         defaultSound, 0.2f},
        {"custom default", [&](AudioClip* c) { m->PlayCustomClipAtPoint(Vector3::Zero(), c); }, defaultSound,
         0.4f},
        {"custom template", [&](AudioClip* c) { m->PlayCustomClipAtPoint(Vector3::Zero(), c, special); },
         special, 0.4f},
        {"3D", [&](AudioClip* c) { m->Play3DSoundOnPoint(Vector3::Zero(), c); }, sound3D, 0.4f},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        f.play(Clip(f.name, 0.1f));
        std::vector<AudioSource*> now = Playing();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(pool->PrefabOf(now[0]->GetGameObject()), f.on);
        EXPECT_FLOAT_EQ(now[0]->volume, f.volume);
        // 0.2 s outlasts the 0.1 s clip, so the next round and the null-clip check after the loop
        // start in silence.
        Ticks(10);
    }
    m->PlayCustomClipAtPoint(Vector3::Zero(), nullptr);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(PointSoundTest, TheObjectGoesBackAfterTheClipsLengthOfGameTime) {
    PointSoundManager* m = Manager(1);
    m->PlayCustomClipAtPoint(Vector3::Zero(), Clip("long", 1.0f));
    // The pointer stays usable to the end because going back to the pool deactivates the object
    // and does not destroy it.
    engine::GameObject* o = Playing().at(0)->GetGameObject();
    Ticks(45);  // 0.9 s
    EXPECT_TRUE(pool->IsInUse(o));
    engine::Time::SetTimeScale(0);  // the pause: real time runs, game time does not
    Ticks(100);
    EXPECT_TRUE(pool->IsInUse(o));
    engine::Time::SetTimeScale(1);
    // Another 0.2 s takes game time from 0.9 s to 1.1 s, past the clip's length. With the time
    // scale still at 0 the object would stay in use.
    Ticks(10);
    EXPECT_FALSE(pool->IsInUse(o));
    EXPECT_FALSE(o->ActiveSelf());
}

// The stored setting goes in before the manager is made and the step in then runs after it, so a
// case covers the starting factor or a later change.
struct VolumeCase {
    const char* name;
    float stored, managerVolume;
    std::function<void(SoundManager&)> then;
    float expected;
};
void PrintTo(const VolumeCase& k, std::ostream* os) {
    *os << k.name;
}

class PointVolumeTest : public PointSoundTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PointVolumeTest, TheFactorIsTheManagersVolumeTimesTheInGameChannel) {
    const VolumeCase& k = GetParam();
    Sounds().SetSoundValue(k.stored);
    PointSoundManager* m = Manager(k.managerVolume);
    k.then(Sounds());
    EXPECT_FLOAT_EQ(m->currentVolume, k.expected);
}

// GoogleTest builds test names from the case names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Channel, PointVolumeTest,
                         ::testing::Values(VolumeCase{"AtCreation", 0.8f, 1, [](SoundManager&) {}, 0.8f},
                                           // not 0.8 × 0.5: the stored volume counts once
                                           VolumeCase{"AfterAChange", 0.8f, 1,
                                                      [](SoundManager& s) { s.SetSoundValue(0.5f); }, 0.5f},
                                           VolumeCase{"DuringAPause", 0.8f, 1,
                                                      [](SoundManager& s) { s.SetGameSoundMuted(true); },
                                                      0.0f},
                                           VolumeCase{"AfterAPause", 0.8f, 0.5f,
                                                      [](SoundManager& s) {
                                                          // The mute brings the factor to 0; lifting it must
                                                          // restore the full product, 0.8 × 0.5 = 0.4, and not
                                                          // the bare setting.
                                                          s.SetGameSoundMuted(true);
                                                          s.SetGameSoundMuted(false);
                                                      },
                                                      0.4f},
                                           VolumeCase{"SoundMuteIsNotItsChannel", 0.8f, 1,
                                                      [](SoundManager& s) { s.SetSoundMuted(true); }, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointSoundTest, WithoutAManagerTheErrorIsLoggedAndNothingPlays) {
    LogCapture log;
    EXPECT_EQ(PointSoundManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PointSoundManager is no initialized"));
}

TEST_F(PointSoundTest, AManagerMadeWhileAnotherLivesIsNeverRegistered) {
    PointSoundManager* first = Manager(1);
    Manager(1);
    EXPECT_EQ(PointSoundManager::Instance(), first);
    engine::Destroy(first->GetGameObject());
    // Opened after the destroy, so the count covers just the lookup below. The second manager is
    // still alive then, but it does not inherit the registration, hence the null and the one
    // error.
    LogCapture log;
    EXPECT_EQ(PointSoundManager::Instance(), nullptr);
    EXPECT_EQ(log.Count("PointSoundManager is no initialized"), 1);
}

// The animator hooks, entered as a controller state would enter them.
class SoundHookTest : public PointSoundTest {
  protected:
    engine::Animator* Animated(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Robot");
        go->GetTransform()->SetPosition(at);
        return go->AddComponent<engine::Animator>();
    }
};

TEST_F(SoundHookTest, EnteringAStatePlaysItsSoundAtTheAnimatedObject) {
    AudioClip* landing = Clip("land_hard", 1);
    AudioClip* step = Clip("mech_step", 1);
    Manager(1, {Entry("HardLanding", landing, TypeOfSound::HardLanding)});
    engine::Animator* a = Animated(Vector3(4, 0, 2));
    // The hooks are plain stack objects called directly. No controller runs, so an empty state
    // info and layer 0 will do.
    PlaySoundTypeOnAnimation byKind;
    byKind.soundType = TypeOfSound::HardLanding;
    byKind.OnStateEnter(a, engine::AnimatorStateInfo{}, 0);
    PlaySoundOnAnimation byClip;
    byClip.sound = step;
    byClip.OnStateEnter(a, engine::AnimatorStateInfo{}, 0);
    // No tick has passed since the two requests, so both one-second clips are still playing.
    std::vector<AudioSource*> now = Playing();
    ASSERT_EQ(now.size(), 2u);
    for (AudioSource* s : now) {
        EXPECT_EQ(s->GetTransform()->Position(), Vector3(4, 0, 2));
        EXPECT_EQ(pool->PrefabOf(s->GetGameObject()), defaultSound);
    }
    EXPECT_TRUE((now[0]->Clip() == landing && now[1]->Clip() == step) ||
                (now[0]->Clip() == step && now[1]->Clip() == landing));
}

TEST_F(SoundHookTest, WithoutAManagerTheHooksOnlyLog) {
    engine::Animator* a = Animated(Vector3::Zero());
    LogCapture log;
    PlaySoundTypeOnAnimation byKind;
    byKind.OnStateEnter(a, engine::AnimatorStateInfo{}, 0);
    PlaySoundOnAnimation byClip;
    // The hook gets a real clip, so the silence comes from the missing manager and not from an
    // empty sound field.
    byClip.sound = Clip("x", 1);
    byClip.OnStateEnter(a, engine::AnimatorStateInfo{}, 0);
    // One error per hook, because both look the manager up for themselves and stop at null.
    EXPECT_EQ(log.Count("PointSoundManager is no initialized"), 2);
    EXPECT_TRUE(Playing().empty());
}

}  // namespace
}  // namespace sound_test
