/*
 * Drives a prop that stays a static collider until a strong enough hit turns it into a simulated
 * body, and that goes back to its starting pose when its object is switched off. The fixture
 * builds one lamp; the cases feed the prop a hand-made collision, let a real sphere fly into it,
 * or call ReplaceOnDynamic directly, then step frames and read the body back. The last two cases
 * leave the lamp's physics aside and check how a pool restores a body's inertia and how a stash
 * collects props below a root object.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/core/world/StashManager.h"
#include "tests/support/RuntimeFixture.h"

using DunorGame::GlobalComponent::PseudoDynamicObject;
using DunorGame::GlobalComponent::StashManager;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

namespace {

// A lamp post: a static box collider with the prop component, in the air so that nothing else touches it.
class PropTest : public testing_support::RuntimeTest {
  protected:
    // Types are registered and the physics module is installed before the lamp gets its
    // components. The lamp is turned 30 degrees about y so that a restored rotation can be told
    // from an identity one.
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterAnimTypes();
        DunorGame::RegisterGameCoreTypes();
        engine::PhysicsModule::Install(Rt());
        lamp = GameObject::Create("Lamp");
        lamp->GetTransform()->SetPositionAndRotation(Vector3(0, 10, 0), Quaternion::Euler(0, 30, 0));
        lamp->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.3f, 4, 0.3f));
        prop = lamp->AddComponent<PseudoDynamicObject>();
    }
    // Gravity is off, so the sphere keeps to a straight line and meets the lamp at the height it
    // was given.
    Rigidbody* Striker(const Vector3& at, const Vector3& velocity, float mass) {
        GameObject* go = GameObject::Create("Car");
        go->GetTransform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return body;
    }
    // Fills in only the fields these cases set, so the impulse can be placed exactly on either
    // side of the threshold without simulating a contact.
    engine::Collision Hit(Rigidbody* by, float impulse, const Vector3& relativeVelocity) {
        engine::Collision c;
        c.rigidbody = by;
        c.gameObject = by->GetGameObject();
        c.impulse = Vector3(0, 0, -impulse);
        c.relativeVelocity = relativeVelocity;
        return c;
    }
    GameObject* lamp = nullptr;
    PseudoDynamicObject* prop = nullptr;
};

TEST_F(PropTest, AnImpulseBelowTheThresholdLeavesThePropStatic) {
    Rigidbody* car = Striker(Vector3(0, 10, 5), Vector3::Zero(), 1000);
    // One unit short of the 1000 used in the next case; together the two pin the threshold as
    // inclusive.
    prop->OnCollisionEnter(Hit(car, 999, Vector3(0, 0, -12)));
    EXPECT_FALSE(prop->IsDynamic());
    EXPECT_EQ(lamp->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(PropTest, AtTheThresholdThePropBecomesABodyAndTheStrikerKeepsItsSpeed) {
    // The car moves at -3 while the collision reports -12, so the -12 expected below can only come
    // from the collision's relative velocity.
    Rigidbody* car = Striker(Vector3(0, 10, 5), Vector3(0, 0, -3), 1000);
    prop->OnCollisionEnter(Hit(car, 1000, Vector3(0, 0, -12)));
    EXPECT_TRUE(prop->IsDynamic());
    ASSERT_NE(prop->OwnRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(prop->OwnRigidbody()->Mass(), 100.0f);
    EXPECT_TRUE(car->Velocity() == Vector3(0, 0, -12));
}

TEST_F(PropTest, AHitByAColliderWithoutBodyChangesNothingAndDebugLogsTheImpulse) {
    prop->IsDebug = true;
    Rigidbody* car = Striker(Vector3(0, 10, 5), Vector3::Zero(), 1000);
    engine::Collision wall = Hit(car, 5000, Vector3::Zero());
    // The game object stays set and the impulse is five times the threshold, so the missing body
    // alone must stop the change.
    wall.rigidbody = nullptr;
    prop->OnCollisionEnter(wall);
    EXPECT_FALSE(prop->IsDynamic());
    // Capture starts after the wall hit, so the message has to come from the 500 impulse, which is
    // itself too weak to loosen the prop. The text is matched letter by letter, spelling included.
    LogCapture log;
    prop->OnCollisionEnter(Hit(car, 500, Vector3::Zero()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PDO collision impule = 500"));
}

TEST_F(PropTest, AHeavyCarStrikingThePropKnocksItLooseWithoutLosingSpeed) {
    Rigidbody* car = Striker(Vector3(0, 10, 3), Vector3(0, 0, -20), 2000);
    // The gap is about 2.3 units at 20 a second, so contact comes after roughly six steps of 0.02
    // s; 20 is a generous limit that keeps a miss from looping forever.
    for (int i = 0; i < 20 && !prop->IsDynamic(); ++i) Tick();
    ASSERT_TRUE(prop->IsDynamic());
    // If car and 100 kg prop simply moved on together, the car would drop to about 19.05 (2000 *
    // 20 / 2100), outside the 0.5 tolerance.
    EXPECT_NEAR(car->Velocity().z, -20.0f, 0.5f);
}

TEST_F(PropTest, SpeedIsCappedWhileDynamic) {
    // Zero vectors make the prop dynamic without pushing it, so the velocity set below is the only
    // motion.
    prop->ReplaceOnDynamic(Vector3::Zero(), Vector3::Zero());
    prop->OwnRigidbody()->SetUseGravity(false);
    prop->OwnRigidbody()->SetVelocity(Vector3(100, 0, 0));
    Tick();
    EXPECT_NEAR(prop->OwnRigidbody()->Velocity().Magnitude(), 75.0f, 0.01f);
}

TEST_F(PropTest, ReplaceOnDynamicPushesWithImpulsesOnTheNewBody) {
    prop->ReplaceOnDynamic(Vector3(500, 0, 0), Vector3(0, 10, 0));
    EXPECT_NEAR(prop->OwnRigidbody()->Velocity().x, 5.0f, 1e-4f);  // 500 N·s on 100 kg
    // A second call must reuse the body: the speed adds up from 5 to 10 and the lamp still has a
    // single Rigidbody.
    prop->ReplaceOnDynamic(Vector3(500, 0, 0), Vector3::Zero());
    EXPECT_EQ(lamp->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_NEAR(prop->OwnRigidbody()->Velocity().x, 10.0f, 1e-4f);
    prop->OwnRigidbody()->SetUseGravity(false);
    Ticks(3);
    // 10 N·m·s about y on a 0.3 x 0.3 box of 100 kg (I = 1.5 kg·m²).
    EXPECT_NEAR(prop->OwnRigidbody()->AngularVelocity().y, 10.0f / 1.5f, 0.05f);
}

TEST_F(PropTest, SwitchedOffItReturnsToItsPoseStaticAndCanBeKnockedLooseAgain) {
    prop->ReplaceOnDynamic(Vector3(300, 200, 0), Vector3(0, 0, 50));
    Ticks(30);
    // Without this movement the pose checks below would pass even if nothing were restored.
    ASSERT_FALSE(lamp->GetTransform()->Position() == Vector3(0, 10, 0));
    lamp->SetActive(false);
    EXPECT_FALSE(prop->IsDynamic());
    Tick();  // the body goes at the end of the frame
    EXPECT_EQ(lamp->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(lamp->GetTransform()->Position() == Vector3(0, 10, 0));
    EXPECT_TRUE(lamp->GetTransform()->Rotation() == Quaternion::Euler(0, 30, 0));
    lamp->SetActive(true);
    // Gravity would pull a leftover body down within these ten frames, so an unchanged position
    // shows that none is left.
    Ticks(10);
    EXPECT_TRUE(lamp->GetTransform()->Position() == Vector3(0, 10, 0));  // static again
    prop->ReplaceOnDynamic(Vector3(300, 0, 0), Vector3::Zero());
    EXPECT_TRUE(prop->IsDynamic());
    EXPECT_NE(prop->OwnRigidbody(), nullptr);
}

TEST_F(PropTest, DisablingOnlyTheComponentKeepsItDynamic) {
    prop->ReplaceOnDynamic(Vector3(300, 0, 0), Vector3::Zero());
    // Only the component is disabled here while the lamp stays active; the reset in the case above
    // follows from deactivating the whole object.
    prop->SetEnabled(false);
    EXPECT_TRUE(prop->IsDynamic());
    EXPECT_NE(prop->OwnRigidbody(), nullptr);
}

TEST_F(PropTest, AnAnimatedPropStopsItsAnimationWhileDynamic) {
    prop->isAnimated = true;
    auto* animation = lamp->AddComponent<engine::Animation>();
    prop->ReplaceOnDynamic(Vector3::Zero(), Vector3::Zero());
    EXPECT_FALSE(animation->Enabled());
    // The animation must be switched on again during this call, with no Tick in between. Enabled
    // reports the component's own flag, which can be true on an inactive object.
    lamp->SetActive(false);
    EXPECT_TRUE(animation->Enabled());
}

TEST_F(PropTest, APooledBodyGoesBackWithTheInertiaOfItsColliders) {
    GameObject* crate = GameObject::Create("Crate", Rt().AssetScene());
    crate->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 2, 3));
    crate->AddComponent<Rigidbody>()->SetMass(10);
    auto* pool = GameObject::Create("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
    GameObject* o = pool->GetFromPool(crate);
    Tick();
    auto* body = o->GetComponent<Rigidbody>();
    const Vector3 computed = body->InertiaTensor();
    // A solid 1 x 2 x 3 box of 10 kg has moments of about 10.8, 8.3 and 4.2, so 50 on each axis
    // cannot be mistaken for the computed tensor.
    body->SetInertiaTensor(Vector3(50, 50, 50));
    ASSERT_TRUE(pool->ReturnToPool(o));
    EXPECT_TRUE(body->InertiaTensor() == computed);
}

TEST_F(PropTest, StashUpdateGathersPropsBelowTheCityRootOnce) {
    GameObject* city = GameObject::Create("City");
    GameObject* block = GameObject::Create("Block");
    block->GetTransform()->SetParent(city->GetTransform());
    // The lamp sits two levels below the city and the bench one, so the search has to go deeper
    // than direct children. The third prop stays outside the city and must not be found.
    lamp->GetTransform()->SetParent(block->GetTransform());
    GameObject* bench = GameObject::Create("Bench");
    bench->AddComponent<engine::BoxCollider>();
    bench->AddComponent<PseudoDynamicObject>();
    bench->GetTransform()->SetParent(city->GetTransform());
    GameObject* outside = GameObject::Create("Elsewhere");
    outside->AddComponent<PseudoDynamicObject>();
    StashManager* stash = GameObject::Create("Stash")->AddComponent<StashManager>();
    stash->RootCity = city;
    GameObject* kept = GameObject::Create("Kept by hand");
    // This entry has no prop component and is not below the city, yet it must keep its place at
    // the front of the list.
    stash->ObjectsToManage.push_back(kept);

    LogCapture log;
    stash->UpdateObjects();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Added 2/2 Managing objects found. \nManaging objects: 3"));
    ASSERT_EQ(stash->ObjectsToManage.size(), 3u);
    EXPECT_EQ(stash->ObjectsToManage[0].Get(), kept);
    EXPECT_EQ(stash->ObjectsToManage[1].Get(), lamp);
    EXPECT_EQ(stash->ObjectsToManage[2].Get(), bench);
    // Both props are found again but are already listed, so none is added and the total stays at
    // 3.
    stash->UpdateObjects();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Added 0/2 Managing objects found. \nManaging objects: 3"));
}

}  // namespace
