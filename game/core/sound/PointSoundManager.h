#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/core/sound/TypeOfSound.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// Plays one-shot sounds at world positions on pooled sound objects, which go back to the pool when
// the clip has run. Follows the in-game sound channel, so the game pause silences it.
class PointSoundManager : public engine::Behaviour {
  public:
    // One configured clip.
    struct AudioClipConfig {
        std::string name;
        // The sound object to play it on; the manager's default when empty.
        engine::Ref<engine::GameObject> specificPointSound;
        engine::Ref<engine::AudioClip> clip;
        float volume = 1.0f;
        TypeOfSound type = TypeOfSound::None;
    };

    // Templates carrying an audio source: the default sound object and the one for 3D hit sounds.
    engine::Ref<engine::GameObject> pointSound;
    engine::Ref<engine::GameObject> SamplePointSound3D;
    float Volume = 1.0f;
    std::vector<AudioClipConfig> AudioClips;
    // The factor in force: Volume × the in-game channel volume.
    float currentVolume = 1.0f;

    // The registered manager; logs "PointSoundManager is no initialized" and answers null when there
    // is none.
    static PointSoundManager* Instance();
    static bool HasInstance();

    // A random clip of the kind ("Wrong type" when none is configured).
    void PlaySoundAtPoint(const engine::Vector3& position, TypeOfSound type);
    // The clip at currentVolume × soundVolume on the default object.
    void PlaySoundAtPoint(const engine::Vector3& position, engine::AudioClip* clip, float soundVolume);
    // The last entry of that name ("Wrong sound name" when none, or when it has no clip).
    void PlaySoundAtPoint(const engine::Vector3& position, const std::string& soundName);
    // The clip at currentVolume on the given template, or on the default one.
    void PlayCustomClipAtPoint(const engine::Vector3& position, engine::AudioClip* clip,
                               engine::GameObject* specificPointSound = nullptr);
    // The clip at currentVolume on the 3D hit-sound object.
    void Play3DSoundOnPoint(const engine::Vector3& position, engine::AudioClip* clip);

    void Awake() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void PlayClip(engine::AudioClip* clip, const engine::Vector3& position, float volume,
                  engine::GameObject* prefab);
};

}  // namespace DunorGame::GlobalComponent
