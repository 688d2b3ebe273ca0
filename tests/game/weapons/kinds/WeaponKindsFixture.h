#pragma once

#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/player/Player.h"
#include "game/weapons/kinds/Weapon.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {

constexpr int kCharacterLayer = 8;

// A scene with physics and the "Character" layer, where fighters carry weapons as children.
class WeaponKindsTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::PhysicsModule::Install(Rt());
        engine::Layers::ResetCollisions();
        engine::Layers::SetName(kCharacterLayer, "Character");
        // Looked up once per run by the first Init, as in the game.
        DunorGame::Weapon::RangedWeapon::charactetLayerNumber = -1;
    }

    // A kinematic body with a 1 x 2 x 1 box standing on `at`, on the "Character" layer.
    template <class T = HitEntity>
    T* Fighter(const char* name, Faction faction, Vector3 at) {
        T* e = Entity<T>(name, faction, at);
        Embody(e);
        return e;
    }
    void Embody(HitEntity* e) {
        engine::GameObject* go = e->GetGameObject();
        go->SetLayer(kCharacterLayer);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(1, 2, 1));
        box->SetCenter(Vector3(0, 1, 0));
        e->Health.Max = e->Health.Current = 1000;
    }
    // The player, embodied; its stat tables are the test's to fill.
    DunorGame::Character::Player* EmbodiedPlayer(Vector3 at = Vector3::Zero()) {
        DunorGame::Character::Player* p = AddPlayer();
        p->GetTransform()->SetPosition(at);
        Embody(p);
        return p;
    }
    void SetStat(DunorGame::Character::Player* p, DunorGame::Character::Stats::StatsList stat, float value) {
        p->stats.upgradeValues.push_back({"", stat, std::vector<float>(6, value)});
    }
    template <class T>
    T* Held(HitEntity* holder, const char* name) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetParent(holder->GetTransform(), false);
        return go->AddComponent<T>();
    }
    float Lost(const HitEntity* e) const { return e->Health.Max - e->Health.Current; }
};

}  // namespace characters_test
