// What the characters read of a vehicle and the take-over by a driver, on the test vehicle.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "game/characters/CharactersTypes.h"
#include "game/characters/player/Player.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "game/missions/MissionsTypes.h"
#include "game/missions/quests/QwestManager.h"
#include "game/vehicles/VehiclesTypes.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "game/vehicles/status/DriverVehicleStatus.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/vehicles/variant/Transformer.h"
#include "tests/game/fakes/QuestSinkFake.h"
#include "tests/game/fakes/TestVehicle.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using DunorGame::Vehicle::DrivableVehicle;
using DunorGame::Vehicle::VehicleController;
using engine::Vector3;

// Tests a vehicle from the side of its users: reading it through the base class, handing it to a
// driver and back, finding who drives it, and setting up a seat substitute and a transformer. The
// fixture supplies a pool for controllers and seats, a quest manager whose events go to a
// recording sink, and a test vehicle whose speed and doors can be set directly. Pooled objects
// stay readable after their return, and the tests rely on that to check the state they were left
// in.
class VehicleTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        DunorGame::RegisterCharactersTypes();
        DunorGame::RegisterMissionsTypes();
        DunorGame::RegisterVehiclesTypes();
        pool = engine::GameObject::Create("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
        auto* quests = engine::GameObject::Create("Quests")
                           ->AddComponent<DunorGame::GlobalComponent::Qwest::QwestManager>();
        // Shared with the quest manager, so the fixture can read the events after the vehicle has
        // raised them.
        sink = std::make_shared<fakes::RecordingQwestSink>();
        quests->Event = sink;
        car = engine::GameObject::Create("Car")->AddComponent<fakes::TestVehicle>();
    }
    DunorGame::GlobalComponent::PoolManager* pool = nullptr;
    std::shared_ptr<fakes::RecordingQwestSink> sink;
    fakes::TestVehicle* car = nullptr;
};

TEST_F(VehicleTest, CallersReadTheTestVehicleThroughTheBase) {
    DrivableVehicle* v = car;
    car->speed = 71;
    EXPECT_FLOAT_EQ(v->Speed(), 71);
    EXPECT_TRUE(v->IsAbleToEnter());
    // Reversing fast also bars entry: 71 still allows it, while -80 does not, although it is the
    // smaller number.
    car->speed = -80;
    EXPECT_FALSE(v->IsAbleToEnter());
    car->doorBlocked = true;
    car->doorOffset = Vector3(0, 3, 0);
    Vector3 offset;
    // The offset comes back through the last argument, and the vehicle counts the query.
    EXPECT_TRUE(v->IsDoorBlockedOffset(engine::LayerMask::All(), nullptr, offset));
    EXPECT_EQ(offset, Vector3(0, 3, 0));
    EXPECT_EQ(car->doorQueries, 1);
    car->SetDoors({Vector3(-1.2f, 0, 0), Vector3(1.2f, 0, 0)});
    // Both entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(v->VehiclePoints.EnterFromPositions.size(), 2u);
    // Pins the side convention: the door at x = -1.2 gives false and the one at x = 1.2 gives
    // true.
    EXPECT_TRUE(v->PointOnTheLeft(v->VehiclePoints.EnterFromPositions[0]->Position()) == false);
    EXPECT_TRUE(v->PointOnTheLeft(v->VehiclePoints.EnterFromPositions[1]->Position()));
    EXPECT_EQ(v->GetVehicleType(), DunorGame::Vehicle::VehicleType::Car);
    EXPECT_TRUE(v->IsDriverVulnerable());
}

TEST_F(VehicleTest, ADriverTakesAPooledControllerAndTellsTheQuests) {
    engine::GameObject* tpl = engine::GameObject::Create("CarController", Rt().AssetScene());
    // The prefab lives in the asset scene and serves as a template; Drive takes a copy from the
    // pool.
    car->ControllerPrefab = tpl->AddComponent<VehicleController>();
    engine::GameObject* model = engine::GameObject::Create("Simple");
    car->SimpleModel = model;
    // Taking over initialises the controller, links it to the car, parents it there and hides the
    // simple model. A null driver is enough for all of this.
    car->Drive(nullptr);
    VehicleController* c = car->controller.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsInitialized);
    EXPECT_EQ(c->DrivableVehicle.Get(), car);
    EXPECT_EQ(c->GetTransform()->Parent(), car->GetTransform());
    EXPECT_FALSE(model->ActiveSelf());
    // Compares the whole list, so a second or different event would fail too.
    EXPECT_EQ(sink->events, std::vector<std::string>{"GetIntoVehicle"});
    car->Drive(nullptr);
    EXPECT_EQ(car->controller.Get(), c) << "a driven vehicle keeps its controller";
    car->GetOut();
    // Getting out clears the car's reference, de-initialises the controller and sends it back to
    // the pool. The local pointer still works because the object is pooled, not destroyed.
    EXPECT_EQ(car->controller.Get(), nullptr);
    EXPECT_FALSE(c->IsInitialized);
    EXPECT_FALSE(pool->IsInUse(c->GetGameObject()));
}

TEST_F(VehicleTest, TheDriverIsTheSeatSubstituteOrAHumanAndIsRememberedUntilItsReturn) {
    engine::GameObject* status = engine::GameObject::Create("Status");
    status->GetTransform()->SetParent(car->GetTransform());
    auto* health = status->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    // With neither a substitute nor a human under the car there is no driver, and this empty
    // answer must not stick once one appears.
    EXPECT_EQ(health->GetVehicleDriver(), nullptr);

    engine::GameObject* tpl = engine::GameObject::Create("Seat", Rt().AssetScene());
    tpl->AddComponent<DunorGame::Enemy::DriverVehicleStatus>();
    // Taken from the pool rather than created directly, because its later return to the pool is
    // what ends the remembered driver.
    engine::GameObject* seat = pool->GetFromPool(tpl);
    seat->GetTransform()->SetParent(car->GetTransform());
    auto* human = engine::GameObject::Create("Passenger")->AddComponent<DunorGame::Character::Human>();
    human->GetTransform()->SetParent(car->GetTransform());
    auto* substitute = seat->GetComponent<DunorGame::Enemy::DriverVehicleStatus>();
    // Both candidates are now under the car, and the substitute wins over the human.
    EXPECT_EQ(health->GetVehicleDriver(), substitute);
    // Detaching the seat does not trigger a new search: the remembered driver stays valid while
    // the seat is in use.
    seat->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(health->GetVehicleDriver(), substitute) << "remembered";
    pool->ReturnToPool(seat);
    // Once the seat is back in the pool, the next query searches again and finds the human still
    // parented to the car.
    EXPECT_EQ(health->GetVehicleDriver(), human) << "forgotten once back in the pool";
}

TEST_F(VehicleTest, ASeatSubstituteTakesThePlayersHealthOrAFiguresDefaults) {
    auto* player = engine::GameObject::Create("Player")->AddComponent<DunorGame::Character::Player>();
    player->Faction = DunorGame::Character::Faction::Player;
    player->Health.Max = 150;
    player->Health.Current = 60;
    auto* seat = engine::GameObject::Create("Seat")->AddComponent<DunorGame::Enemy::DriverVehicleStatus>();
    // Maximum and current health are taken separately: 150 and 60, so a wounded player does not
    // get a full bar by sitting down.
    seat->Init(player->GetGameObject());
    EXPECT_TRUE(seat->IsPlayerDriver);
    EXPECT_FLOAT_EQ(seat->Health.Max, 150);
    EXPECT_FLOAT_EQ(seat->Health.Current, 60);
    EXPECT_EQ(seat->Faction, DunorGame::Character::Faction::Player);
    // The same seat is initialised again with a plain object, so the player flag, the 60 health
    // and the faction must all be replaced by the defaults.
    seat->Init(engine::GameObject::Create("Figure"));
    EXPECT_FALSE(seat->IsPlayerDriver);
    EXPECT_FLOAT_EQ(seat->Health.Current, 100);
    EXPECT_EQ(seat->Faction, DunorGame::Character::Faction::Civilian);
}

TEST_F(VehicleTest, ATransformerInitialisesOnceUntilDeinitialised) {
    using DunorGame::Mech::TransformerForm;
    auto* t = engine::GameObject::Create("Robot")->AddComponent<DunorGame::Mech::Transformer>();
    engine::GameObject* robot = engine::GameObject::Create("Model");
    robot->SetActive(false);
    engine::GameObject* morph = engine::GameObject::Create("Morph");
    t->RobotModel = robot;
    t->TransformationModel = morph;
    t->Init(TransformerForm::Car);
    EXPECT_TRUE(robot->ActiveSelf());
    // A second Init without a DeInit in between is ignored, so the form stays Car.
    t->Init(TransformerForm::Robot);
    EXPECT_EQ(t->Form(), TransformerForm::Car) << "once until de-initialised";
    // Hides the transformation model and unlocks Init, which is why the next call can change the
    // form to Robot.
    t->DeInit();
    EXPECT_FALSE(morph->ActiveSelf());
    t->Init(TransformerForm::Robot);
    EXPECT_EQ(t->Form(), TransformerForm::Robot);
}

}  // namespace
