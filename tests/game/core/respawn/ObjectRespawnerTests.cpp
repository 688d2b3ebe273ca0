// Respawn points: the first activation spawns at once under the point's parent; a loss waits the
// respawn time, a plain return to the pool does not; a point whose object is out only brings it back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/respawn/ObjectRespawner.h"
#include "game/core/respawn/RespawnSeams.h"
#include "tests/support/RuntimeFixture.h"

namespace respawn_test {
namespace {

using DunorGame::GlobalComponent::ObjectRespawner;
using DunorGame::GlobalComponent::PoolManager;
using DunorGame::GlobalComponent::RespawnedObjectType;
using DunorGame::GlobalComponent::RespawnSeams;
using engine::GameObject;
using engine::Vector3;

// Stands for a damageable entity or a pick-up: the seams read its flag as "killed" or "taken".
class LossMark : public engine::Behaviour {
  public:
    bool lost = false;
};

class RespawnTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        // The type is registered with its base before the prefab below gets the component.
        engine::TypeRegistry::Instance().Type<LossMark>("Tests.RespawnLossMark").Base<engine::Behaviour>();
        pool = GameObject::Create("Pool")->AddComponent<PoolManager>();
        // The prefab lives in the asset scene, apart from the objects in play, and the pool makes
        // its copies from it.
        prefab = GameObject::Create("Guard", Rt().AssetScene());
        prefab->AddComponent<LossMark>();
        // The component returned here is what the point later hands to EntityWasKilled. The hook
        // also counts its calls, which lets tests tell a new spawn from an old object brought
        // back.
        RespawnSeams::SetUpEntity = [this](GameObject* go, bool guard) -> engine::Component* {
            ++setUps;
            lastGuard = guard;
            return go->GetComponent<LossMark>();
        };
        RespawnSeams::FindPickUp = [](GameObject* go) -> engine::Component* {
            return go->GetComponent<LossMark>();
        };
        // One check serves both kinds. The cast is valid because both hooks above return a
        // LossMark or null.
        auto lost = [](engine::Component* c) { return static_cast<LossMark*>(c)->lost; };
        RespawnSeams::EntityWasKilled = lost;
        RespawnSeams::PickupWasTaked = lost;
        street = GameObject::Create("Street");
    }
    void TearDown() override {
        // The hooks are static and one of them captures this fixture, so they must go before the
        // fixture does.
        RespawnSeams::Reset();
        RuntimeTest::TearDown();
    }
    // A point under the street with its preview child, set up inactive so that scene data comes first.
    ObjectRespawner* Point(RespawnedObjectType type = RespawnedObjectType::Entity, float respawnTime = 60) {
        // The point is returned still inactive. The caller switches it on, and can first change
        // fields such as SpawnGuardNpc.
        GameObject* go = GameObject::Create("Point");
        go->SetActive(false);
        go->GetTransform()->SetParent(street->GetTransform(), false);
        go->GetTransform()->SetPosition({5, 0, 7});
        GameObject* preview = GameObject::Create("Preview");
        preview->GetTransform()->SetParent(go->GetTransform(), false);
        auto* p = go->AddComponent<ObjectRespawner>();
        p->ObjectPrefab = prefab;
        p->ObjectType = type;
        p->RespawnTime = respawnTime;
        return p;
    }
    // A point tries to spawn when it is activated, so switching it off and on is how a test asks
    // it to try again.
    static void Reactivate(ObjectRespawner* p) {
        p->GetGameObject()->SetActive(false);
        p->GetGameObject()->SetActive(true);
    }
    // Game time runs to `t` seconds.
    void RunTo(double t) {
        while (engine::Time::GameTime() < t) Tick(std::min(0.5, t - engine::Time::GameTime() + 1e-4));
    }
    PoolManager* pool = nullptr;
    GameObject* prefab = nullptr;
    GameObject* street = nullptr;
    int setUps = 0;
    bool lastGuard = false;
};

TEST_F(RespawnTest, TheFirstActivationSpawnsAtOnceAtThePointUnderItsParentAndDropsThePreview) {
    ObjectRespawner* p = Point();
    p->SpawnGuardNpc = true;
    p->GetGameObject()->SetActive(true);
    // No Tick has run yet, so the spawn must have happened inside SetActive itself.
    GameObject* spawned = p->ControlledObject();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(pool->PrefabOf(spawned), prefab);
    EXPECT_EQ(spawned->GetTransform()->Parent(), street->GetTransform());
    EXPECT_TRUE(spawned->ActiveInHierarchy());
    EXPECT_LT(Vector3::Distance(spawned->GetTransform()->Position(), {5, 0, 7}), 1e-4f);
    EXPECT_EQ(setUps, 1);
    EXPECT_TRUE(lastGuard);
    // The preview is checked after a frame has passed, so it does not have to vanish within the
    // activation.
    Tick();
    EXPECT_EQ(p->GetTransform()->ChildCount(), 0);
    // The preview goes once: a later activation with a new child keeps it.
    GameObject::Create("Marker")->GetTransform()->SetParent(p->GetTransform(), false);
    Reactivate(p);
    Tick();
    EXPECT_EQ(p->GetTransform()->ChildCount(), 1);
}

TEST_F(RespawnTest, APointSwitchedOnLateStillSpawnsAtItsFirstActivation) {
    // Game times whose "now - 60 + 60" in floats lands past now.
    for (double at : {0.22, 3.7, 17.34, 101.1}) {
        RunTo(at);
        // Each pass needs a new point, because it is the very first activation that must not wait.
        ObjectRespawner* p = Point();
        p->GetGameObject()->SetActive(true);
        EXPECT_NE(p->ControlledObject(), nullptr) << "at " << engine::Time::GameTime();
    }
}

TEST_F(RespawnTest, AKilledObjectComesBackAtTheFirstActivationOnceTheRespawnTimeHasPassed) {
    RunTo(40);
    ObjectRespawner* p = Point();
    p->GetGameObject()->SetActive(true);
    // The object is out for 60 seconds before it is lost. A wait counted from the spawn at 40
    // would be over by the check at about 159; counted from the loss at about 100, it ends at
    // about 160.
    RunTo(100);
    GameObject* first = p->ControlledObject();
    ASSERT_NE(first, nullptr);
    // The mark has to be set before the return, since that is when the point decides whether this
    // was a loss.
    first->GetComponent<LossMark>()->lost = true;
    ASSERT_TRUE(pool->ReturnToPool(first));
    const float lostAt = engine::Time::GameTime();
    EXPECT_EQ(p->ControlledObject(), nullptr);
    EXPECT_FLOAT_EQ(p->LostControllTime(), lostAt);
    // Staying active spawns nothing; activations before the time has passed neither.
    RunTo(lostAt + 59);
    Reactivate(p);
    EXPECT_EQ(p->ControlledObject(), nullptr);
    RunTo(lostAt + 60);
    // The time is up but the point has merely stayed active, so nothing appears until the
    // Reactivate below.
    EXPECT_EQ(p->ControlledObject(), nullptr);
    Reactivate(p);
    ASSERT_NE(p->ControlledObject(), nullptr);
    // One set-up for the first spawn and one for the second, so the refused activation in between
    // set up nothing.
    EXPECT_EQ(setUps, 2);
}

TEST_F(RespawnTest, AReturnWithoutALossComesBackAtTheNextActivation) {
    for (RespawnedObjectType type : {RespawnedObjectType::Entity, RespawnedObjectType::Pickup}) {
        // RespawnTime is 60 here and no game time passes between the return and the next
        // activation, so a wait started by mistake would leave the point empty.
        ObjectRespawner* p = Point(type);
        p->GetGameObject()->SetActive(true);
        GameObject* first = p->ControlledObject();
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(pool->ReturnToPool(first));  // cleared away, say outside the active sectors
        EXPECT_EQ(p->ControlledObject(), nullptr);
        Reactivate(p);
        EXPECT_NE(p->ControlledObject(), nullptr) << int(type);
    }
}

TEST_F(RespawnTest, ATakenPickUpWaitsTheRespawnTime) {
    ObjectRespawner* p = Point(RespawnedObjectType::Pickup, 10);
    p->GetGameObject()->SetActive(true);
    GameObject* first = p->ControlledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(setUps, 0);  // pick-ups are not set up as characters
    first->GetComponent<LossMark>()->lost = true;
    pool->ReturnToPool(first);
    // Clearing the mark straight after the return shows that the loss was noted at that moment and
    // is not looked up again on activation.
    first->GetComponent<LossMark>()->lost = false;
    Reactivate(p);
    EXPECT_EQ(p->ControlledObject(), nullptr);
    // This point waits 10 seconds, not the helper's usual 60, and the extra half second keeps the
    // check clear of the exact limit.
    RunTo(engine::Time::GameTime() + 10.5);
    Reactivate(p);
    EXPECT_NE(p->ControlledObject(), nullptr);
}

TEST_F(RespawnTest, ActivatingWhileTheObjectIsOutBringsItBackAndSpawnsNothing) {
    ObjectRespawner* p = Point();
    p->GetGameObject()->SetActive(true);
    GameObject* out = p->ControlledObject();
    ASSERT_NE(out, nullptr);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // The object is moved to another parent and switched off, so the point has to undo both when
    // it is activated.
    out->GetTransform()->SetParent(elsewhere->GetTransform(), true);
    out->SetActive(false);
    const int inUse = pool->ItemInUseCount;
    Reactivate(p);
    EXPECT_EQ(p->ControlledObject(), out);
    EXPECT_EQ(out->GetTransform()->Parent(), street->GetTransform());
    EXPECT_TRUE(out->ActiveSelf());
    // An unchanged count means that no second object left the pool, and the single set-up below
    // means the old one was not set up again.
    EXPECT_EQ(pool->ItemInUseCount, inUse);
    EXPECT_EQ(setUps, 1);
}

TEST_F(RespawnTest, AFullPoolLeavesThePointWaitingUntilItsNextActivation) {
    ObjectRespawner* p = Point();
    pool->InitPoolingPrefab(prefab, 1);
    pool->GetConfig(prefab)->MaximumCount = 1;
    // The test takes the one object the pool may hand out, so the point's own request comes back
    // empty. That must leave it without an object and raise no error.
    GameObject* taken = pool->GetFromPool(prefab);
    ASSERT_NE(taken, nullptr);
    p->GetGameObject()->SetActive(true);
    EXPECT_EQ(p->ControlledObject(), nullptr);
    pool->ReturnToPool(taken);
    // No time has passed, so this also shows that a failed attempt does not start the respawn
    // wait.
    Reactivate(p);
    EXPECT_NE(p->ControlledObject(), nullptr);
}

TEST_F(RespawnTest, AFailingSetUpStillHearsOfTheReturn) {
    // This replaces the fixture's hook and throws after the object has left the pool. The point
    // must keep control of the object all the same, or its return would go unnoticed.
    RespawnSeams::SetUpEntity = [](GameObject*, bool) -> engine::Component* {
        throw std::runtime_error("Controller type 'Smart' for NPC 'Guard(Clone)' not assigned!");
    };
    ObjectRespawner* p = Point();
    p->GetGameObject()->SetActive(true);
    GameObject* out = p->ControlledObject();
    ASSERT_NE(out, nullptr);
    pool->ReturnToPool(out);
    EXPECT_EQ(p->ControlledObject(), nullptr);
    // The hook throws again on this spawn too. The object comes back without a wait, because a
    // return after a failed set-up does not count as a loss.
    Reactivate(p);
    EXPECT_NE(p->ControlledObject(), nullptr);
}

}  // namespace
}  // namespace respawn_test
