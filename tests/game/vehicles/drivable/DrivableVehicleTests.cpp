// What the characters read of a vehicle and the take-over by a driver, on the test vehicle.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Transform.h"
#include "game/characters/CharactersTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "game/missions/MissionsTypes.h"
#include "game/missions/quests/QwestManager.h"
#include "game/vehicles/VehiclesTypes.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "tests/game/fakes/QuestSinkFake.h"
#include "tests/game/fakes/TestVehicle.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using DunorGame::Vehicle::DrivableVehicle;
using DunorGame::Vehicle::VehicleController;
using engine::Vector3;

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
    car->speed = -80;
    EXPECT_FALSE(v->IsAbleToEnter());
    car->doorBlocked = true;
    car->doorOffset = Vector3(0, 3, 0);
    Vector3 offset;
    EXPECT_TRUE(v->IsDoorBlockedOffset(engine::LayerMask::All(), nullptr, offset));
    EXPECT_EQ(offset, Vector3(0, 3, 0));
    EXPECT_EQ(car->doorQueries, 1);
    car->SetDoors({Vector3(-1.2f, 0, 0), Vector3(1.2f, 0, 0)});
    ASSERT_EQ(v->VehiclePoints.EnterFromPositions.size(), 2u);
    EXPECT_TRUE(v->PointOnTheLeft(v->VehiclePoints.EnterFromPositions[0]->Position()) == false);
    EXPECT_TRUE(v->PointOnTheLeft(v->VehiclePoints.EnterFromPositions[1]->Position()));
    EXPECT_EQ(v->GetVehicleType(), DunorGame::Vehicle::VehicleType::Car);
    EXPECT_TRUE(v->IsDriverVulnerable());
}

TEST_F(VehicleTest, ADriverTakesAPooledControllerAndTellsTheQuests) {
    engine::GameObject* tpl = engine::GameObject::Create("CarController", Rt().AssetScene());
    car->ControllerPrefab = tpl->AddComponent<VehicleController>();
    engine::GameObject* model = engine::GameObject::Create("Simple");
    car->SimpleModel = model;
    car->Drive(nullptr);
    VehicleController* c = car->controller.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsInitialized);
    EXPECT_EQ(c->DrivableVehicle.Get(), car);
    EXPECT_EQ(c->GetTransform()->Parent(), car->GetTransform());
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_EQ(sink->events, std::vector<std::string>{"GetIntoVehicle"});
    car->Drive(nullptr);
    EXPECT_EQ(car->controller.Get(), c) << "a driven vehicle keeps its controller";
    car->GetOut();
    EXPECT_EQ(car->controller.Get(), nullptr);
    EXPECT_FALSE(c->IsInitialized);
    EXPECT_FALSE(pool->IsInUse(c->GetGameObject()));
}

}  // namespace
