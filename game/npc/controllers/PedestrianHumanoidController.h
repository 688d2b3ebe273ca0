#pragma once

#include <optional>

#include "game/core/threads/SlowUpdateProc.h"
#include "game/npc/controllers/SimpleHumanoidController.h"

namespace DunorGame::Traffic {
struct RoadPoint;
}

namespace DunorGame::Enemy {

// A quiet NPC that walks the sidewalk lanes of the road network from segment to segment, and turns
// back when something blocks its way for too long.
class PedestrianHumanoidController : public SimpleHumanoidController {
  public:
    // Seconds blocked before turning back.
    static constexpr float StayTimeout = 4;

    void Awake() override;
    void FixedUpdate() override;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    // `line` counts from 1.
    void InitPedestrianPath(Traffic::RoadPoint* fromPoint, Traffic::RoadPoint* toPoint, int line);

    Traffic::RoadPoint* CurrentFromPoint() const { return currentFromPoint; }
    Traffic::RoadPoint* CurrentToPoint() const { return currentToPoint; }
    int CurrentLine() const { return currentLine; }
    float StayingTime() const { return stayingTime; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void RecalcMovePoint();
    void SlowUpdate();

    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    // Owned by the lane graph.
    Traffic::RoadPoint* currentFromPoint = nullptr;
    Traffic::RoadPoint* currentToPoint = nullptr;
    int currentLine = 1;
    float stayingTime = 0;
};

}  // namespace DunorGame::Enemy
