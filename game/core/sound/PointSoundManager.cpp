/*
 * Starts one-shot sounds on objects borrowed from the pool. The public play methods differ only in
 * how they choose the clip, volume and template; they all end in PlayClip, which takes the object,
 * sets it up, plays it and schedules its return. They share currentVolume, which Awake sets and
 * the in-game channel listener updates. A sound gets its volume when it starts, so a later change
 * affects only sounds started after it.
 */
#include "game/core/sound/PointSoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/singleton/Singleton.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

namespace {

using TheInstance = Singleton<PointSoundManager, SingletonRule::FirstWins>;

}  // namespace

PointSoundManager* PointSoundManager::Instance() {
    PointSoundManager* m = TheInstance::Get();
    if (!m) engine::Log::Error("PointSoundManager is no initialized");
    return m;
}

// Lets a caller test for the manager without the error that Instance logs.
bool PointSoundManager::HasInstance() {
    return TheInstance::Has();
}

void PointSoundManager::Awake() {
    TheInstance::Record(this);
    SoundManager& sounds = SoundManager::instance();
    // A stored volume of 0.8 and a Volume of 0.5 give 0.4.
    currentVolume = sounds.GetSoundValue() * Volume;
    // The channel already carries the volume (or 0 while muted): multiplying by the stored volume
    // again would square it, and, read before the new value is stored, make it depend on history.
    engine::Ref<PointSoundManager> self(this);
    // currentVolume is recomputed only when the channel reports a change, so a new Volume set at
    // run time has no effect until then.
    sounds.GameSoundChanged.Add(
        [self](float v) {
            if (PointSoundManager* m = self.Get()) m->currentVolume = m->Volume * v;
        },
        this);
}

// A missing clip, or no template after the fallback to pointSound, ends the call without a log
// entry.
void PointSoundManager::PlayClip(engine::AudioClip* clip, const engine::Vector3& position, float volume,
                                 engine::GameObject* prefab) {
    if (!clip) return;
    if (!prefab) prefab = pointSound.Get();
    if (!prefab) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* o = pool->GetFromPool(prefab, position, engine::Quaternion::Identity());
    if (!o) return;  // the pool is at its limit: this sound is skipped
    engine::AudioSource* source = o->GetComponent<engine::AudioSource>();
    if (!source) {
        // Returned at once, since the delayed return below is not reached and the object would
        // otherwise stay out of the pool.
        pool->ReturnToPool(o);
        return;
    }
    // A pooled object may still carry the clip and volume of its previous use, so both are set
    // before it plays.
    source->SetClip(clip);
    source->volume = volume;
    source->Play();
    pool->ReturnToPoolWithDelay(o, clip->Length());
}

// An entry of the right kind but without a clip is still a candidate; when it is drawn, PlayClip
// plays nothing.
void PointSoundManager::PlaySoundAtPoint(const engine::Vector3& position, TypeOfSound type) {
    std::vector<const AudioClipConfig*> candidates;
    for (const AudioClipConfig& c : AudioClips)
        if (c.type == type) candidates.push_back(&c);
    if (candidates.empty()) {
        engine::Log::Error("Wrong type");
        return;
    }
    // The upper bound has to be exclusive: 3 candidates need an index from 0 to 2.
    const AudioClipConfig* c = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    // The factors multiply: 0.4 in force and 0.5 on the entry play at 0.2.
    PlayClip(c->clip.Get(), position, currentVolume * c->volume, c->specificPointSound.Get());
}

void PointSoundManager::PlaySoundAtPoint(const engine::Vector3& position, engine::AudioClip* clip,
                                         float soundVolume) {
    PlayClip(clip, position, currentVolume * soundVolume, nullptr);
}

void PointSoundManager::PlaySoundAtPoint(const engine::Vector3& position, const std::string& soundName) {
    const AudioClipConfig* chosen = nullptr;
    // The loop does not stop at a match, so a later entry replaces an earlier one. If entries 1
    // and 4 share a name, 4 is used, and when 4 has no clip the error is logged even if 1 has one.
    for (const AudioClipConfig& c : AudioClips)
        if (c.name == soundName) chosen = &c;
    if (!chosen || !chosen->clip) {
        engine::Log::Error("Wrong sound name");
        return;
    }
    PlayClip(chosen->clip.Get(), position, currentVolume * chosen->volume, chosen->specificPointSound.Get());
}

// The clip comes from the caller, so no AudioClipConfig volume is applied even if the same clip is
// configured in AudioClips.
void PointSoundManager::PlayCustomClipAtPoint(const engine::Vector3& position, engine::AudioClip* clip,
                                              engine::GameObject* specificPointSound) {
    PlayClip(clip, position, currentVolume, specificPointSound);
}

// With SamplePointSound3D empty, PlayClip falls back to pointSound.
void PointSoundManager::Play3DSoundOnPoint(const engine::Vector3& position, engine::AudioClip* clip) {
    PlayClip(clip, position, currentVolume, SamplePointSound3D.Get());
}

void PointSoundManager::Register(engine::TypeRegistry& r) {
    r.Enum<TypeOfSound>("DunorGame.GlobalComponent.TypeOfSound",
                        {{"None", TypeOfSound::None},
                         {"Explosion", TypeOfSound::Explosion},
                         {"hit", TypeOfSound::hit},
                         {"CarHit", TypeOfSound::CarHit},
                         {"CarHitHuman", TypeOfSound::CarHitHuman},
                         {"CarHitCar", TypeOfSound::CarHitCar},
                         {"Klaxon", TypeOfSound::Klaxon},
                         {"StrongCarHit", TypeOfSound::StrongCarHit},
                         {"KickHumen", TypeOfSound::KickHumen},
                         {"KickCar", TypeOfSound::KickCar},
                         {"KickObj", TypeOfSound::KickObj},
                         {"NormalLanding", TypeOfSound::NormalLanding},
                         {"HardLanding", TypeOfSound::HardLanding},
                         {"RopeShoot", TypeOfSound::RopeShoot},
                         {"Mech", TypeOfSound::Mech},
                         {"TransformationMain", TypeOfSound::TransformationMain}});
    r.Type<AudioClipConfig>("DunorGame.GlobalComponent.PointSoundManager.AudioClipConfig")
        .Field("name", &AudioClipConfig::name)
        .Field("specificPointSound", &AudioClipConfig::specificPointSound)
        .Field("clip", &AudioClipConfig::clip)
        .Field("volume", &AudioClipConfig::volume)
        .Field("type", &AudioClipConfig::type);
    // currentVolume is left out because Awake derives it.
    r.Type<PointSoundManager>("DunorGame.GlobalComponent.PointSoundManager")
        .Base<engine::Behaviour>()
        .Field("pointSound", &PointSoundManager::pointSound)
        .Field("SamplePointSound3D", &PointSoundManager::SamplePointSound3D)
        .Field("Volume", &PointSoundManager::Volume)
        .Field("AudioClips", &PointSoundManager::AudioClips)
        .ExecutionOrder(-50);
}

}  // namespace DunorGame::GlobalComponent
