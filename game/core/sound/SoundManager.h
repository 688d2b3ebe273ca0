#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace engine {
class AudioClip;
class Object;
class TypeRegistry;
struct Vector3;
}  // namespace engine

// The game's two volumes (sound and music) and three mute switches (sound, in-game sound, music),
// shared by every scene. Plain class in the global namespace: the character sound component of the
// same name lives in its own namespace.
//
// The volumes live in the profile ("SoundVolume" as a double, "MusicVolume" as a float); the mutes
// only in memory, for the pauses. Listeners are never removed: one added with an owner is skipped
// once that object is gone, and each listener checks its own component before acting.
class SoundManager {
  public:
    enum class SoundType { Sound = 0, Music = 1, GameSound = 2 };
    // A list of callbacks taking the volume their listeners should now use (0 while muted).
    using ValueChanged = engine::Event<float>;
    using Listener = std::function<void(float)>;

    // Created on first use, reading the stored volumes.
    static SoundManager& instance();
    // Forgets the instance, as a restart does (tests).
    static void ResetInstance();

    ValueChanged SoundChanged;
    // Shares the sound volume, with its own mute: the game pause silences only these.
    ValueChanged GameSoundChanged;
    ValueChanged MusicChanged;

    // The stored volumes; mutes are not applied.
    float GetSoundValue() const;
    float GetMusicValue() const;
    // Tells the channel's listeners first (0 while muted), then stores the volume.
    void SetSoundValue(float value);
    void SetMusicValue(float value);

    // The music volume for Music, the sound volume for any other value.
    float GetValueByType(SoundType type) const;
    void SetValueByType(float value, SoundType type);
    // Adds the listener to the type's list; a value outside the enum adds nothing. Returns the sound
    // list whatever the type.
    ValueChanged& AddValueChangeByType(SoundType type, Listener listener,
                                       const engine::Object* owner = nullptr);

    // Writing a mute stores the flag and re-applies the channel's current volume.
    bool SoundMuted() const { return soundMuted_; }
    void SetSoundMuted(bool muted);
    bool GameSoundMuted() const { return gameSoundMuted_; }
    void SetGameSoundMuted(bool muted);
    bool MusicMuted() const { return musicMuted_; }
    void SetMusicMuted(bool muted);

    // Plays the clip once at the position at the type's stored volume.
    static void PlaySoundAtPosition(engine::AudioClip* clip, const engine::Vector3& position, SoundType type);

    static void Register(engine::TypeRegistry& registry);

  private:
    SoundManager();

    bool soundMuted_ = false;
    bool gameSoundMuted_ = false;
    bool musicMuted_ = false;
    float soundValue_ = 1.0f;
    float musicValue_ = 1.0f;
};
