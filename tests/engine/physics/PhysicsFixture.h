/*
 * Builds the common ground for the 3D physics tests: each test gets its own runtime with the
 * physics module, and the settings that are global to the process are put back to known values.
 * Tests place boxes and balls through the static helpers, advance the world in fixed steps and
 * then inspect the objects. A Recorder added to an object gathers the messages the world sends it
 * during those steps, so order and count can be checked afterwards. Objects must be created after
 * SetUp, since they live in the runtime it makes.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

namespace physics_test {

// A fresh runtime with the physics module, default gravity and an all-colliding layer matrix.
class PhysicsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        // Runs before the rest because Install takes the runtime from Rt().
        RuntimeTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::PhysicsModule::Install(Rt());
        // The layer matrix, gravity and trigger flag are static and outlive any runtime, so a
        // value left by an earlier test would otherwise leak into this one.
        engine::Layers::ResetCollisions();
        engine::Physics::SetGravity({0, -9.81f, 0});
        engine::Physics::queriesHitTriggers = true;
    }
    void TearDown() override {
        // The runtime ends first, and the global settings are reset once no world is left to use
        // them.
        RuntimeTest::TearDown();
        engine::Layers::ResetCollisions();
        engine::Physics::queriesHitTriggers = true;
    }

    // mass 0 makes a collider without a body; kinematic bodies need a mass too.
    static engine::GameObject* Box(const std::string& name, const engine::Vector3& pos,
                                   const engine::Vector3& size, float mass, bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        // The size given below is the full edge length, and the collider joins the body added
        // here. A box with mass 0 has no Rigidbody, so Body() must not be used on it.
        if (mass > 0) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }
    static engine::GameObject* Ball(const std::string& name, const engine::Vector3& pos, float radius,
                                    float mass, bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        if (mass > 0) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }
    static engine::Rigidbody* Body(engine::GameObject* go) { return go->GetComponent<engine::Rigidbody>(); }
    // Looks up by the base class, so it works for a box and a ball alike.
    static engine::Collider* Col(engine::GameObject* go) { return go->GetComponent<engine::Collider>(); }
    // Steps of 0.02 s: 50 make one simulated second.
    void Steps(int n) { Ticks(n, 0.02); }
};

// Records every physics message with a copy of what the tests look at.
class Recorder : public engine::Behaviour {
  public:
    // Fields that a message does not carry keep their initial values, so a trigger entry has null
    // bodies and objects and 0 contacts.
    struct Entry {
        std::string kind;
        engine::Collider* other = nullptr;
        // The receiver's own collider, taken from the first contact; null if the message had no
        // contacts.
        engine::Collider* self = nullptr;
        engine::Rigidbody* otherBody = nullptr;
        engine::GameObject* otherObject = nullptr;
        engine::Vector3 relativeVelocity, normal, impulse;
        int contacts = 0;
    };
    // In order of arrival. Tests may clear or read it between steps.
    std::vector<Entry> log;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : log) n += e.kind == kind;
        return n;
    }
    // Null if no entry matches. The pointer leads into log and is lost when a later message makes
    // the vector grow.
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : log)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(engine::Collider* other) override { AddTrigger("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider* other) override { AddTrigger("TriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { AddTrigger("TriggerExit", other); }
    void OnJointBreak(float force) override {
        Entry e;
        e.kind = "JointBreak";
        // An entry has no field for a single force, so the break force is kept in impulse.x.
        e.impulse = {force, 0, 0};
        log.push_back(e);
    }

  private:
    void AddTrigger(const char* kind, engine::Collider* other) {
        Entry e;
        e.kind = kind;
        e.other = other;
        log.push_back(e);
    }
    void Add(const char* kind, const engine::Collision& c) {
        Entry e;
        e.kind = kind;
        e.other = c.collider;
        e.otherBody = c.rigidbody;
        e.otherObject = c.gameObject;
        e.relativeVelocity = c.relativeVelocity;
        e.impulse = c.impulse;
        e.contacts = c.ContactCount();
        // The normal and self come from the first contact alone. Without this check an empty list
        // would be read out of range.
        if (!c.contacts.empty()) {
            e.normal = c.contacts[0].normal;
            e.self = c.contacts[0].thisCollider;
        }
        log.push_back(e);
    }
};

}  // namespace physics_test
