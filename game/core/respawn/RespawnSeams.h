#pragma once

#include <functional>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// How the respawn points reach the characters, NPC and pick-up subsystems, which are built on top of
// the core. Each fills its hooks when it registers its types. An empty hook means the service is
// absent: nothing is remembered and a loss is never reported.
struct RespawnSeams {
    // Sets up a character just taken from the pool (its NPC controller, aggressive as a guard) and
    // gives back its damageable entity, the first on it or below it.
    static inline std::function<engine::Component*(engine::GameObject*, bool spawnGuardNpc)> SetUpEntity;
    // The entity registry: was the entity killed (rather than cleared away)?
    static inline std::function<bool(engine::Component*)> EntityWasKilled;
    // The pick-up component of an object just taken from the pool.
    static inline std::function<engine::Component*(engine::GameObject*)> FindPickUp;
    // The pick-up manager: was the pick-up taken?
    static inline std::function<bool(engine::Component*)> PickupWasTaked;

    static void Reset() {
        SetUpEntity = nullptr;
        EntityWasKilled = nullptr;
        FindPickUp = nullptr;
        PickupWasTaked = nullptr;
    }
};

}  // namespace DunorGame::GlobalComponent
