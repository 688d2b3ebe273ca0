// An explosion damages and pushes what is in range on behalf of its initiator, sparing what it is told.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/explosions/Explosion.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

class ExplosionTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::PhysicsModule::Install(Rt());
        engine::Layers::ResetCollisions();
    }
    HitEntity* Target(const char* name, Vector3 at) {
        HitEntity* e = Entity(name, Faction::Gang, at);
        e->GetGameObject()->AddComponent<engine::BoxCollider>();
        return e;
    }
};

TEST_F(ExplosionTest, ItHitsEachEntityInRangeOnceAndPushesBodies) {
    HitEntity* initiator = Entity("Bomber", Faction::Player);
    HitEntity* near = Target("Near", Vector3(2, 0, 0));
    near->GetGameObject()->AddComponent<engine::BoxCollider>()->SetCenter(Vector3(0, 1, 0));
    HitEntity* spared = Target("Spared", Vector3(-2, 0, 0));
    HitEntity* far = Target("Far", Vector3(20, 0, 0));
    engine::GameObject* crate = GameObject("Crate");
    crate->GetTransform()->SetPosition(Vector3(0, 0, 3));
    crate->AddComponent<engine::Rigidbody>()->SetMass(1);
    crate->AddComponent<engine::BoxCollider>();
    Tick();

    near->Health.Max = near->Health.Current = 300;
    auto* boom = GameObject("Explosion")->AddComponent<DunorGame::Effects::Explosion>();
    boom->MaxDamage = 120;
    boom->ExplosionRange = 5;
    boom->Init(initiator, {spared->GetGameObject()});
    EXPECT_FLOAT_EQ(near->Health.Current, 180) << "two colliders, one hit";
    EXPECT_EQ(near->LastHitOwner.Get(), initiator);
    EXPECT_EQ(near->LastDamageType, DamageType::Explosion);
    EXPECT_FLOAT_EQ(spared->Health.Current, 100);
    EXPECT_FLOAT_EQ(far->Health.Current, 100);
    EXPECT_FALSE(boom->GetGameObject()->ActiveSelf());
    Tick();
    EXPECT_GT(crate->GetComponent<engine::Rigidbody>()->Velocity().z, 0) << "pushed away from the centre";
}

}  // namespace
}  // namespace characters_test
