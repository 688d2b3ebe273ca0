// Pedestrians on the walkway graph: the start on the nearest point's lane, following lanes from
// segment to segment, turning back when blocked, standing where there is no sidewalk; and the graph
// laid over the city's sidewalk centre lines.
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/npc/sidewalks/CitySidewalks.h"
#include "game/traffic/lanes/TrafficManager.h"
#include "tests/game/fakes/LaneGraph.h"
#include "tests/game/npc/controllers/NpcFixture.h"

namespace npc_controllers_test {
namespace {

using DunorGame::Traffic::TrafficManager;

// Carries the NPC forward at a walking pace while its controller walks, as the walk's root motion does.
class TestLegs : public engine::Behaviour {
  public:
    void Update() override {
        auto* npc = GetComponent<BaseNPC>();
        auto* c = npc ? dynamic_cast<SimpleHumanoidController*>(npc->CurrentController()) : nullptr;
        if (c && c->IsMoving())
            GetTransform()->SetPosition(GetTransform()->Position() + GetTransform()->Forward() * 0.03f);
    }
};

class PedestrianTest : public NpcTest {
  protected:
    void SetUp() override {
        NpcTest::SetUp();
        engine::TypeRegistry::Instance().Type<TestLegs>("Tests.PedestrianLegs").Base<engine::Behaviour>();
        traffic = GameObject("Traffic")->AddComponent<TrafficManager>();
        traffic->AddPoints(graph.All());
        walker = ControllerTemplate<PedestrianHumanoidController>("Walker");
        walker->RotateSpeed = 20;
        prefab = NpcTemplate({{Type::Pedestrian, walker}}, Type::Pedestrian);
        prefab->AddComponent<TestLegs>();
    }
    PedestrianHumanoidController* Walk(Vector3 at) {
        return static_cast<PedestrianHumanoidController*>(Take(prefab, at)->CurrentController());
    }
    fakes::LaneGraph graph;
    TrafficManager* traffic = nullptr;
    PedestrianHumanoidController* walker = nullptr;
    engine::GameObject* prefab = nullptr;
};

TEST_F(PedestrianTest, APedestrianFollowsItsLanesFromSegmentToSegment) {
    PedestrianHumanoidController* c = Walk({0.5f, 0, 2});
    ASSERT_EQ(c->CurrentFromPoint(), graph.a);
    ASSERT_EQ(c->CurrentToPoint(), graph.b);
    Vector3 start, end;
    traffic->CalcTargetSidewalkPoint(graph.a, graph.b, c->CurrentLine(), start, end);
    EXPECT_LT(Vector3::Distance(c->MovePoint, end), 1e-4f);
    EXPECT_GT(end.x, 1.0f);  // the lane lies right of the link's centre line
    // Set at the start of its lane, it walks along it.
    engine::Transform* t = c->CurrentControlledNpc->GetTransform();
    t->SetPosition(start);
    float worst = 0;
    for (int i = 0; i < 3000 && c->CurrentFromPoint() != graph.b; ++i) {
        Tick();
        worst = std::max(worst, std::fabs(t->Position().x - end.x));
    }
    ASSERT_EQ(c->CurrentFromPoint(), graph.b);  // reached B and went on towards C
    EXPECT_EQ(c->CurrentToPoint(), graph.c);
    EXPECT_LT(worst, 0.1f);
    EXPECT_GT(t->Position().z, 48.0f);
    EXPECT_LT(t->Position().z, 51.0f);
}

TEST_F(PedestrianTest, ABlockedPedestrianTurnsBackAfterFourSeconds) {
    PedestrianHumanoidController* c = Walk({0.5f, 0, 2});
    engine::GameObject* sensorObject = GameObject("Sensor");
    auto* sensor = sensorObject->AddComponent<DunorGame::Enemy::DummyNPCSensor>();
    c->ObstacleSensor = sensor;
    for (int i = 0; i < 200; ++i) {  // 4 s blocked
        sensor->OnTriggerStay(nullptr);
        Tick();
    }
    EXPECT_EQ(c->CurrentFromPoint(), graph.a);
    for (int i = 0; i < 50 && c->CurrentFromPoint() == graph.a; ++i) {
        sensor->OnTriggerStay(nullptr);
        Tick();
    }
    EXPECT_EQ(c->CurrentFromPoint(), graph.b);
    EXPECT_EQ(c->CurrentToPoint(), graph.a);
}

TEST_F(PedestrianTest, WithoutASidewalkPointInItsSectorAPedestrianStands) {
    PedestrianHumanoidController* c = Walk({-50, 0, 50});  // active, but no point in that sector
    EXPECT_EQ(c->CurrentFromPoint(), nullptr);
    const Vector3 at = c->CurrentControlledNpc->GetTransform()->Position();
    Ticks(100);
    EXPECT_FALSE(c->IsMoving());
    EXPECT_EQ(c->CurrentFromPoint(), nullptr);
    EXPECT_LT(Vector3::Distance(c->CurrentControlledNpc->GetTransform()->Position(), at), 1e-4f);
    // Back in the pool the route is forgotten.
    PedestrianHumanoidController* walking = Walk({0.5f, 0, 2});
    ASSERT_NE(walking->CurrentFromPoint(), nullptr);
    pool->ReturnToPool(walking->CurrentControlledNpc->GetGameObject());
    EXPECT_EQ(walking->CurrentFromPoint(), nullptr);
}

TEST_F(PedestrianTest, TheSidewalkGraphMeetsAtTheCornersAndSkipsTheLake) {
    auto* sidewalks = GameObject("Sidewalks")->AddComponent<DunorGame::Enemy::CitySidewalks>();
    // One street each way through the origin; a lake over the north-east corner.
    const char* streets = R"({"gridHalfSize": 50, "gridCenter": [0, 0, 0], "curbHeight": 0.2,
        "lake": {"min": [2, 0, 30], "max": [50, 0, 50]},
        "streets": [{"axis": "z", "start": [0, 0, -50], "roadWidth": 6, "sidewalkWidth": 2},
                    {"axis": "x", "start": [-50, 0, 0], "roadWidth": 10, "sidewalkWidth": 4}]})";
    ASSERT_TRUE(sidewalks->Build(streets));
    // Lines at x = +-4 and z = +-7, each with stops at the crossing lines and the edges (+-49).
    const auto& points = sidewalks->Points();
    auto find = [&](float x, float z) -> DunorGame::Traffic::RoadPoint* {
        for (const auto& p : points)
            if (std::fabs(p->Point.x - x) < 1e-3f && std::fabs(p->Point.z - z) < 1e-3f) return p.get();
        return nullptr;
    };
    DunorGame::Traffic::RoadPoint* corner = find(4, -7);
    ASSERT_NE(corner, nullptr);
    EXPECT_FLOAT_EQ(corner->Point.y, 0.2f);
    EXPECT_EQ(corner->RoadLinks.size(), 4u);  // along both lines, across both roads
    EXPECT_EQ(find(4, 49), nullptr);          // in the lake
    ASSERT_NE(find(4, 7), nullptr);
    EXPECT_EQ(find(4, 7)->RoadLinks.size(), 3u);  // its line north ends at the lake
    ASSERT_NE(find(4, -49), nullptr);
    EXPECT_EQ(find(4, -49)->RoadLinks.size(), 1u);  // a dead end at the edge
    EXPECT_EQ(points.size(), 12u - 1u);
    EXPECT_FALSE(sidewalks->Build("{not json"));
    EXPECT_TRUE(sidewalks->Points().empty());
}

}  // namespace
}  // namespace npc_controllers_test
