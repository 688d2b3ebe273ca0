#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/weapons/combos/BoostedValue.h"
#include "game/weapons/combos/ComboManager.h"

namespace engine {
class Light;
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace DunorGame::Character {
class Player;
namespace CharacterController {
class AnimationController;
}
}  // namespace DunorGame::Character

namespace DunorGame::Weapon {

class Weapon;

// The enraged state: more damage and speed, a huge health maximum and regeneration, no knock-downs,
// and the player's body, a light and the sky recoloured. Each trigger restarts its duration.
class EnrageCombo : public ComboManager::BaseComboEffect {
  public:
    float AddDamageMult = 2;
    float AddSpeedMult = 0.3f;
    float NewMaxHealth = 2000;
    float NewHealthRegen = 2000;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> CharacterRenderers;
    engine::Ref<engine::Material> EnragedMaterial;
    engine::Ref<engine::GameObject> EnrageParticalEffects;
    engine::Ref<engine::Light> AffectedLight;
    engine::Color EnragedLightCollor = engine::Color::Red();
    engine::Ref<engine::Material> EnragedSkybox;

    void Start() override;
    void Update() override;
    // Put away with its weapon, the rage would run no frames and never end: it ends there and then.
    void OnDisable() override;
    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    void StopEffect() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Activate();

    engine::Ref<Character::Player> player_;
    engine::Ref<Character::CharacterController::AnimationController> controller_;
    engine::Ref<Weapon> weapon_;
    // The unboosted health values, taken when a rage begins rather than once per scene, so that
    // upgrades between rages are kept; damage and speed are scaled values shared with other boosts.
    Combos::BoostedValue<float> maxHealth_;
    Combos::BoostedValue<float> regen_;
    engine::Color lightColor_;
    engine::Ref<engine::Material> sky_;
    engine::Ref<engine::Material> bodyMaterial_;
};

}  // namespace DunorGame::Weapon
