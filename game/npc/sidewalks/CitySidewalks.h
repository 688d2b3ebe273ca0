#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/traffic/lanes/RoadPoint.h"

namespace DunorGame::Enemy {

// The walkway graph that pedestrians follow, laid over the centre lines of the city's sidewalks: a
// point where two sidewalk lines cross (a block corner) or where one meets the city's edge, a link
// between neighbours along a line (crossing the road at the corners). Handed to the traffic manager
// on creation; the graph lives as long as this component.
class CitySidewalks : public engine::Behaviour {
  public:
    // Below the asset root: the street centre lines the city generator writes.
    std::string StreetsFile = "city/streets.json";
    // Walkway lanes each way on every sidewalk.
    int LineCount = 3;

    void Awake() override;

    // Builds the graph from the streets' text; false (and an empty graph) when it cannot be read.
    bool Build(const std::string& streetsJson);
    const std::vector<std::unique_ptr<Traffic::RoadPoint>>& Points() const { return points_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    std::vector<std::unique_ptr<Traffic::RoadPoint>> points_;
};

}  // namespace DunorGame::Enemy
