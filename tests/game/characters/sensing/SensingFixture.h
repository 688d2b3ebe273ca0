/*
 * Builds the physical world the sensor tests run in: water boxes as triggers, solid slabs as
 * ground, and a kinematic body that carries the sensor under test. SetUp registers the types,
 * installs physics and names the layers before a test adds its first object. A test then places
 * volumes, gets its sensor from Carried, moves it with MoveTo and ticks, so that enters and exits
 * come from real overlaps. The layer numbers are shared by the volumes and the ray masks.
 */
#pragma once

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderTypes.h"
#include "game/characters/sensing/SensingTypes.h"
#include "game/characters/sensing/WaterSensor.h"
#include "tests/game/characters/CharacterFixture.h"

namespace sensing_test {

constexpr int kWater = 4;
constexpr int kTerrain = 9;

// Physics with the layers the sensors read, and helpers for water volumes and ground.
class SensingTest : public characters_test::CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::PhysicsModule::Install(Rt());
        engine::Layers::ResetCollisions();
        engine::Layers::SetName(kWater, "Water");
        engine::Layers::SetName(kTerrain, "Terrain");
        engine::Physics::queriesHitTriggers = true;
        DunorGame::RegisterCharactersSensingTypes();
        // A static outlives the test that changed it, so it goes back to -1 before each one.
        DunorGame::Character::WaterSensor::WaterLayerNumber = -1;
    }

    // A water volume whose object stands at the surface; the box reaches `depth` below it.
    engine::GameObject* Water(const char* name, float surface, float depth = 10, float half = 20,
                              engine::Vector3 centre = {}) {
        engine::GameObject* go = GameObject(name);
        go->SetLayer(kWater);
        go->GetTransform()->SetPosition({centre.x, surface, centre.z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2 * half, depth, 2 * half});
        // Half the depth down puts the top face at the object's own height: surface 1 and depth 5
        // span -4 to 1.
        box->SetCenter({0, -depth / 2, 0});
        return go;
    }
    // A solid slab whose top is at `top`.
    engine::GameObject* Ground(const char* name, float top, float half = 5, engine::Vector3 centre = {}) {
        engine::GameObject* go = GameObject(name);
        go->SetLayer(kTerrain);
        // The slab is 0.5 thick, so its centre lies 0.25 under `top`.
        go->GetTransform()->SetPosition({centre.x, top - 0.25f, centre.z});
        go->AddComponent<engine::BoxCollider>()->SetSize({2 * half, 0.5f, 2 * half});
        return go;
    }
    // A body carrying a small trigger, moved by writing its transform.
    template <class Sensor>
    Sensor* Carried(const char* name, engine::Vector3 at) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.2f);
        // Added last, so the sensor finds the body and the trigger already on its object.
        return go->AddComponent<Sensor>();
    }
    // Contacts change in a later physics step, so tick before checking the sensor.
    static void MoveTo(engine::Component* c, engine::Vector3 at) { c->GetTransform()->SetPosition(at); }
};

}  // namespace sensing_test
