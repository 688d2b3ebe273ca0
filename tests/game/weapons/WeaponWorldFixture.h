#pragma once

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderTypes.h"
#include "game/weapons/explosions/Explosion.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {

// Characters in a world with physics and particles, which blasts, shots and areas all need, with no
// layer collisions switched off.
class WeaponWorldTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::PhysicsModule::Install(Rt());
        engine::RegisterRenderTypes();
        engine::Layers::ResetCollisions();
    }
    // An explosion template reaching `range` metres, with `maxDamage` and `maxForce` at its centre.
    engine::GameObject* BlastTemplate(const char* name, float range, float maxDamage, float maxForce) {
        engine::GameObject* blast = Template(name);
        auto* e = blast->AddComponent<DunorGame::Effects::Explosion>();
        e->ExplosionRange = range;
        e->MaxDamage = maxDamage;
        e->MaxForce = maxForce;
        return blast;
    }
};

}  // namespace characters_test
