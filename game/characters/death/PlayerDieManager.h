#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/DamageType.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace DunorGame::GlobalComponent {
class MenuPanelManager;
}

namespace DunorGame::Character {

class Player;

// Turns the player's death into a short sequence: the death panel, a fade to black, the enemies near
// the player cleared away, the player back on its feet at a hospital, a police station or the nearest
// port (paying for it), a typed message, the fade back, and last the quest engine's death event. It
// also picks special ragdolls by the damage that killed.
class PlayerDieManager : public engine::Behaviour {
  public:
    struct UILinks {
        engine::Ref<GlobalComponent::MenuPanelManager> MenuManager;
        engine::Ref<engine::Animator> DeadPanel;
        engine::Ref<engine::Image> BlackScreen;
        engine::Ref<engine::Text> DeadMessageText;
    };
    struct RagdolChanger {
        DamageType LastHitDamageType = DamageType::Instant;
        engine::Ref<engine::GameObject> ChangedRagdoll;
    };
    // Game time of the death, and of the resurrection.
    using PlayerDied = engine::Event<float>;
    using PlayerResurrect = engine::Event<float>;

    static constexpr float DeadEventDelay = 2;
    static constexpr float ClearAroundRadius = 160;

    UILinks Links;
    // Alpha at which the fade to black stops.
    float BlackScreenLevel = 1;
    // Alpha added per frame fading in; twice that comes off per frame fading out.
    float FadeSpeed = 0.1f;
    std::string DeadMessage;
    // Seconds per typed character; half of it per erased one.
    float TextTypingDelay = 0.2f;
    float WaitingTime = 1;
    bool LostWeaponAfterDead = true;
    int HospitalRessurectCost = 500;
    engine::Ref<engine::GameObject> HospitalRessurectPoint;
    int PoliceRessurectCost = 1000;
    engine::Ref<engine::GameObject> PoliceRessurectPoint;
    // Where a drowned player comes back: the nearest of them.
    std::vector<engine::Ref<engine::GameObject>> Ports;
    std::vector<RagdolChanger> RagdolChangers;
    PlayerDied PlayerDiedEvent;
    PlayerResurrect PlayerResurrectEvent;

    // The recorded manager, else the scene's, else null.
    static PlayerDieManager* Instance();

    // Starts the death sequence; a death while one runs is ignored.
    void OnPlayerDie();
    // Null when no special ragdoll is given for that damage.
    engine::GameObject* GetSpecificRagdoll(DamageType lastDamageType) const;
    void RessurectPlayer();
    void ResetPanel();
    bool IsSequenceRunning() const { return deadEventTriggered; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Routine DeathSequence();
    Character::Player* ThePlayer();
    engine::GameObject* NearestPort(const engine::Vector3& from) const;
    float BlackAlpha() const;
    void SetBlackAlpha(float alpha);

    engine::Ref<Character::Player> player;
    bool deadEventTriggered = false;
};

}  // namespace DunorGame::Character
