#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace DunorGame::Character::Extras {

// The scene's look and sound of blasts: a pooled copy of the blast's visual for a few seconds, or,
// for a blast without one, its own particle systems fired once at the spot.
class ExplosionSFX : public engine::Behaviour {
  public:
    float PrefabDestructTime = 3;
    std::vector<engine::Ref<engine::ParticleSystem>> emmiters;
    engine::Ref<engine::GameObject> ExplosionPrefab;

    // The last one created; null when the scene has none.
    static ExplosionSFX* Instance();

    void Emit(const engine::Vector3& pos, engine::GameObject* prefub);
    // `customSound` may be null: the blast sound of the point-sound service plays then.
    void Emit(const engine::Vector3& pos, engine::GameObject* prefub, engine::AudioClip* customSound,
              float customVolume);

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Routine EmitExplosionPrefab(engine::Vector3 pos);
};

}  // namespace DunorGame::Character::Extras
