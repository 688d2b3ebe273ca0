/*
 * Turns the player's speed into the local depth of this object and jitters its lines. Start finds
 * the player's body unless one was assigned; Update reads its velocity each frame and either parks
 * the effect at minZPos or places it by speed through SetDepth, which leaves x and y alone.
 */
#include "game/characters/helpers/SpeedEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"

namespace DunorGame::Character::CharacterController {

using engine::Vector3;

void SpeedEffect::Start() {
    // The player is looked for only here; if there is none yet, the body stays empty and Update
    // keeps the lines at rest.
    if (playerRbody || !PlayerInteractionsManager::HasInstance()) return;
    if (Player* player = PlayerInteractionsManager::Instance().Player())
        playerRbody = player->GetComponent<engine::Rigidbody>();
}

void SpeedEffect::SetDepth(float z) {
    engine::Transform* t = GetTransform();
    const Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x, p.y, z});
}

void SpeedEffect::Update() {
    engine::Rigidbody* body = playerRbody.Get();
    const float speed = body ? body->Velocity().Magnitude() : 0;
    // An inactive player, as when a ragdoll has taken the player's place, counts as standing
    // still.
    if (!body || !body->GetGameObject()->ActiveInHierarchy() || speed <= velocityForEnableEffect) {
        SetDepth(minZPos);
        return;
    }
    const float span = velocityForMaxEffect - velocityForEnableEffect;
    const float clamped = std::clamp(speed, velocityForEnableEffect, velocityForMaxEffect);
    // With limits of 5 and 20 m/s, a speed of 12.5 gives 7.5 / 15 = 0.5 and, between -8 and -4, a
    // depth of -6. Equal limits would divide by zero, so they give the full effect.
    const float f = span > 0 ? (clamped - velocityForEnableEffect) / span : 1.0f;
    SetDepth(minZPos + engine::Mathf::Clamp01(f) * (maxZPos - minZPos));
    // A roll in the camera's frame: a roll in the world's would turn the lines away from the view
    // whenever the camera does not face the world's forward.
    GetTransform()->SetLocalRotation(
        engine::Quaternion::Euler(0, 0, engine::Random::Range(-deltaRot, deltaRot)));
    for (const engine::Ref<engine::Transform>& line : lines) {
        if (!line) continue;
        const Vector3 p = line->LocalPosition();
        // The jitter starts from lineLocalZPos and not from p.z, or the random steps would add up
        // and the lines would drift away.
        line->SetLocalPosition({p.x, p.y, lineLocalZPos + engine::Random::Range(-deltaZ, deltaZ)});
    }
}

void SpeedEffect::Register(engine::TypeRegistry& r) {
    using S = SpeedEffect;
    r.Type<S>("DunorGame.Character.CharacterController.SpeedEffect")
        .Base<engine::Behaviour>()
        .Field("lines", &S::lines)
        .Field("minZPos", &S::minZPos)
        .Field("maxZPos", &S::maxZPos)
        .Field("lineLocalZPos", &S::lineLocalZPos)
        .Field("deltaZ", &S::deltaZ)
        .Field("deltaRot", &S::deltaRot)
        .Field("velocityForEnableEffect", &S::velocityForEnableEffect)
        .Field("velocityForMaxEffect", &S::velocityForMaxEffect)
        .Field("playerRbody", &S::playerRbody);
}

}  // namespace DunorGame::Character::CharacterController
