#include "game/characters/sensing/PlayerSurfaceSensor.h"

#include "engine/core/Reflect.h"
#include "game/camera/effects/UnderwaterEffect.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"

namespace DunorGame::Character {

CameraSystem::UnderwaterEffect* PlayerSurfaceSensor::UnderwaterEffect() const {
    return underwaterEffect.Get();
}

void PlayerSurfaceSensor::Awake() {
    SurfaceSensor::Awake();
    underwaterEffect = CameraSystem::UnderwaterEffect::Instance();
    if (!player) player = GetComponentInParent<Player>();
}

void PlayerSurfaceSensor::Init() {
    SurfaceSensor::Init();
    // Assigned, not added: the sensor's is the only resurrection handler the death manager keeps.
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerResurrectEvent.Set([this](float time) { OnResurrect(time); }, this);
}

void PlayerSurfaceSensor::FixedUpdate() {
    CheckSurface();
    // In a vehicle the player's own step does not run the drowning check.
    if (Player* p = player.Get();
        p && PlayerInteractionsManager::HasInstance() && PlayerInteractionsManager::Instance().sitInVehicle)
        p->CheckDrowning();
    // The camera rig may come after the player in the scene.
    if (!underwaterEffect) underwaterEffect = CameraSystem::UnderwaterEffect::Instance();
    if (CameraSystem::UnderwaterEffect* effect = underwaterEffect.Get())
        if (AboveWater() || InWater()) effect->SetDepth(waterHeight);
}

void PlayerSurfaceSensor::Register(engine::TypeRegistry& r) {
    r.Type<PlayerSurfaceSensor>("DunorGame.Character.PlayerSurfaceSensor")
        .Base<SurfaceSensor>()
        .Field("player", &PlayerSurfaceSensor::player);
}

}  // namespace DunorGame::Character
