#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/demo/enemies/EnemyAI.h"

namespace engine {
class Animator;
}

namespace DunorGame::Demo {

// The demo zombie: its animator takes "Speed", "Injured" and "Die"; half of them limp.
class Zombie : public EnemyAI {
  public:
    engine::Ref<engine::Animator> animator;
    bool injured = false;

    void Start() override;
    // The agent's speed for a smoothed gait speed: walking up to 0.5, then a much faster run.
    static float AgentSpeedFor(float speed);

    static void Register(engine::TypeRegistry& r);

  protected:
    void UpdateAnimation() override;
    void OnKilled() override;
};

// The demo cave worm: a plain clip player with an idle, a crawl, a bite and a death clip.
class CaveWorm : public EnemyAI {
  public:
    std::string ClipIdle = "WormIdle";
    std::string ClipMove = "WormMove";
    std::string ClipAttack = "WormAttack";
    std::string ClipDead = "WormDead";

    void Start() override;

    static void Register(engine::TypeRegistry& r);

  protected:
    void UpdateAnimation() override;
    void OnKilled() override;

  private:
    std::string playing_;
};

}  // namespace DunorGame::Demo
