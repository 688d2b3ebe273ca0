// The world across the life of objects, scenes and the runtime itself.
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

// Bodies resting on each other, a hinge and a trigger, all touching: the worst case for teardown.
void BuildBusyScene(Scene* scene) {
    // Order matters for the caller: the size is set after make returns, so each box starts at its
    // default unit size, and only Ground and Zone are resized. The Recorder goes on last, once the
    // body and collider exist.
    auto make = [&](const char* name, const Vector3& at, float mass, bool trigger) {
        GameObject* go = GameObject::Create(name, scene);
        go->GetTransform()->SetPosition(at);
        // Ground and Zone pass mass 0 and so stay colliders without a body, while A and B become
        // bodies of mass 1.
        if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(trigger);
        go->AddComponent<Recorder>();
        return go;
    };
    make("Ground", {0, -0.5f, 0}, 0, false)->GetComponent<BoxCollider>()->SetSize({10, 1, 10});
    make("Zone", {0, 1, 0}, 0, true)->GetComponent<BoxCollider>()->SetSize({4, 4, 4});
    // With unit boxes A fills y 0 to 1 and B y 1 to 2, on ground whose top is -0.5 + 0.5 = 0. The
    // stack therefore touches from the first step, inside the Zone trigger that reaches from y -1
    // to 3.
    GameObject* a = make("A", {0, 0.5f, 0}, 1, false);
    GameObject* b = make("B", {0, 1.5f, 0}, 1, false);
    auto* hinge = b->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(a->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, UnloadingASceneWithContactsAndJointsLeavesAnEmptyWorld) {
    Scene* level = Rt().CreateScene("Level", 1);
    BuildBusyScene(level);
    Steps(20);
    // Proves that something is there to remove, otherwise the check after the unload would pass in
    // a world that was empty all along.
    ASSERT_TRUE(Physics::CheckSphere({0, 1, 0}, 0.1f));
    Rt().UnloadScene(level);
    // The wide radius of 3 reaches the places of the ground, the zone and both boxes, so a single
    // leftover collider fails the test.
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 3.0f));
    // Stepping on after the unload gives a pair or joint that still pointed into the old scene a
    // chance to be used.
    Steps(5);
}

TEST_F(PhysicsTest, DestroyingTheRuntimeMidContactIsClean) {
    BuildBusyScene(nullptr);
    Steps(20);
    // The capture starts after the simulation, so the count covers what teardown logs and nothing
    // from the steps before it.
    LogCapture logs;
    // Ends the runtime while the stack still touches. The fixture's own TearDown runs afterwards
    // and finds the runtime already gone.
    runtime_.reset();
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 0);
}

TEST_F(PhysicsTest, ClonesKeepTheirSettingsAndSimulateOnTheirOwn) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, 0);
    GameObject* original = Box("Crate", {0, 3, 0}, {1, 2, 1}, 7);
    Body(original)->SetDrag(0.5f);
    // The box is 2 high and raised by 0.5, so its bottom is 0.5 below the transform and it rests
    // at y 0.5. A clone that lost this centre would rest at y 1 and fail below.
    original->GetComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
    GameObject* copy = Instantiate(original, Vector3{5, 3, 0}, Quaternion::Identity());
    ASSERT_NE(Body(copy), nullptr);
    EXPECT_EQ(Body(copy)->Mass(), 7.0f);
    EXPECT_EQ(Body(copy)->Drag(), 0.5f);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->Size(), Vector3(1, 2, 1));
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->Center(), Vector3(0, 0.5f, 0));
    // Two seconds of simulation; falling 2.5 m takes about 0.7 s, which leaves time to settle even
    // with the drag.
    Steps(100);
    // Both rest with the bottom of their raised box on the ground.
    EXPECT_NEAR(original->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(copy->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(copy->GetTransform()->Position().x, 5.0f, 0.05f);
}

// A plain TEST without the fixture, because the fixture installs the module before any object
// exists. Types are registered by hand for the same reason.
TEST(PhysicsInstallTest, ModuleTakesInWhatWasEnabledBeforeIt) {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    Runtime runtime;
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* box = GameObject::Create("Box");
    box->GetTransform()->SetPosition({0, 2, 0});
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    // The objects live through a tick with no physics module, so Install has to pick up a body and
    // colliders that are already there.
    runtime.Tick(0.02);
    PhysicsModule* m = PhysicsModule::Install(runtime);
    // A second Install on the same runtime must return the existing module and not build another.
    EXPECT_EQ(PhysicsModule::Install(runtime), m);
    for (int i = 0; i < 100; ++i) runtime.Tick(0.02);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ReparentingUnderABodyMakesAColliderPartOfIt) {
    Physics::SetGravity(Vector3::Zero());
    GameObject* body = Box("Body", {0, 0, 0}, {1, 1, 1}, 1);
    GameObject* loose = Box("Loose", {3, 0, 0}, {1, 1, 1}, 0);
    Tick();
    EXPECT_EQ(Col(loose)->AttachedRigidbody(), nullptr);
    // The true argument keeps the world position, so Loose stays at x 3 while it becomes a child
    // of Body.
    loose->GetTransform()->SetParent(body->GetTransform(), true);
    EXPECT_EQ(Col(loose)->AttachedRigidbody(), Body(body));
    // Ten steps of 0.02 s at 1 m/s move the compound 0.2 along z, with gravity off so that nothing
    // else moves it.
    Body(body)->SetVelocity({0, 0, 1});
    Steps(10);
    EXPECT_NEAR(loose->GetTransform()->Position().z, 0.2f, 1e-3f);
    EXPECT_TRUE(Physics::CheckSphere({3, 0, 0.2f}, 0.1f));
    // The box first covered z -0.5 to 0.5 and now covers -0.3 to 0.7. This sphere reaches z -0.35
    // at most, so a hit would mean the collider was left behind.
    EXPECT_FALSE(Physics::CheckSphere({3, 0, -0.45f}, 0.1f));
    // The compound's centre of mass sits between the two boxes.
    EXPECT_NEAR(Body(body)->WorldCenterOfMass().x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
