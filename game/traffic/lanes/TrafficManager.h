#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/traffic/lanes/RoadPoint.h"

namespace DunorGame::Traffic {

// The traffic singleton; here its limits and the lane queries that walking pedestrians use.
class TrafficManager : public engine::Behaviour {
  public:
    int MaxCountVehicles = 5;
    int MaxCountPedestrians = 5;
    // Width of a walkway lane, metres.
    float SideWalkLineSize = 0.3f;

    // Throws "TrafficManager is not initialized" when none is registered.
    static TrafficManager& Instance();
    static bool HasInstance();

    // Indexes the walkway points by world sector; the points stay owned by the caller's graph.
    void AddPoints(const std::vector<RoadPoint*>& sidewalkPoints);
    // The nearest walkway point of the position's sector; null when that sector has none.
    RoadPoint* FindClosestPedestrianPoint(const engine::Vector3& pos) const;
    // The only link's point below two links, else a random link's point.
    RoadPoint* BestDestinationPoint(RoadPoint* point) const;
    // The walkway lane `line` (from 1) along the segment from `from` to `to`.
    void CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line,
                                 engine::Vector3& startLine, engine::Vector3& endLine) const;
    // One segment on: a random link of `to` that does not lead back, and the lane kept or drawn anew.
    void GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line) const;
    void ResetVexlonsSpawnTime();
    float LastVexlonsSpawnTime() const { return lastVexlonsSpawnTime_; }

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    std::map<int, std::vector<RoadPoint*>> pedestrianPointsBySector_;
    float lastVexlonsSpawnTime_ = 0;
};

}  // namespace DunorGame::Traffic
