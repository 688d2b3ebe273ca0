#include "game/npc/controllers/PedestrianHumanoidController.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/npc/base/BaseNPC.h"
#include "game/traffic/lanes/TrafficManager.h"

namespace DunorGame::Enemy {

using Traffic::RoadPoint;
using Traffic::TrafficManager;

void PedestrianHumanoidController::Awake() {
    slowUpdateProc.emplace([this] { SlowUpdate(); }, 0.5f);
}

void PedestrianHumanoidController::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::Init(BaseNPC* controlledNPC) {
    SimpleHumanoidController::Init(controlledNPC);
    // Without a traffic manager there are no sidewalks to walk: it stands, like one far from any.
    if (currentFromPoint || !TrafficManager::HasInstance()) return;
    TrafficManager& traffic = TrafficManager::Instance();
    RoadPoint* from = traffic.FindClosestPedestrianPoint(controlledNPC->GetTransform()->Position());
    if (!from) return;  // no sidewalk here: it stands
    RoadPoint* to = traffic.BestDestinationPoint(from);
    // A point that leads nowhere gives no lane either.
    if (!to) return;
    currentFromPoint = from;
    currentToPoint = to;
    currentLine = engine::Random::Range(0, from->LineCount) + 1;
    RecalcMovePoint();
    // The first half-second update may come before the first frame's: it must not take the NPC just
    // set on its way for one that has reached its lane's end.
    isMoving =
        engine::Vector3::Distance(controlledNPC->GetTransform()->Position(), MovePoint) > StoppingDistance;
}

void PedestrianHumanoidController::InitPedestrianPath(RoadPoint* fromPoint, RoadPoint* toPoint, int line) {
    currentFromPoint = fromPoint;
    currentToPoint = toPoint;
    currentLine = line;
    if (!currentFromPoint || !currentToPoint) {
        currentFromPoint = currentToPoint = nullptr;
        return;
    }
    RecalcMovePoint();
}

void PedestrianHumanoidController::DeInit() {
    currentFromPoint = nullptr;
    currentToPoint = nullptr;
    SimpleHumanoidController::DeInit();
}

void PedestrianHumanoidController::RecalcMovePoint() {
    engine::Vector3 start, end;
    TrafficManager::Instance().CalcTargetSidewalkPoint(currentFromPoint, currentToPoint, currentLine, start,
                                                       end);
    MovePoint = end;
    stayingTime = 0;
}

void PedestrianHumanoidController::SlowUpdate() {
    if (!currentFromPoint || !IsInited) return;
    if (!isMoving && SensorCanMove()) {
        RoadPoint* from = currentFromPoint;
        RoadPoint* to = currentToPoint;
        int line = currentLine;
        TrafficManager::Instance().GetNextRoute(from, to, line);
        // A dead link keeps the pedestrian on its last segment.
        if (from && to) {
            currentFromPoint = from;
            currentToPoint = to;
            currentLine = line;
            RecalcMovePoint();
        }
    }
    if (stayingTime > StayTimeout) {
        std::swap(currentFromPoint, currentToPoint);
        RecalcMovePoint();
    }
    stayingTime = isMoving ? 0 : stayingTime + slowUpdateProc->DeltaTime();
}

void PedestrianHumanoidController::Register(engine::TypeRegistry& r) {
    r.Type<PedestrianHumanoidController>("DunorGame.Enemy.PedestrianHumanoidController")
        .Base<SimpleHumanoidController>();
}

}  // namespace DunorGame::Enemy
