#pragma once

#include <memory>
#include <vector>

#include "game/traffic/lanes/RoadPoint.h"

namespace fakes {

// A few road points: a straight street A-B-C that ends in a junction at C with branches to D and E.
//
//   A(0,0,0) - B(0,0,50) - C(0,0,100) - D(50,0,100)
//                                    \- E(0,0,150)
struct LaneGraph {
    std::vector<std::unique_ptr<DunorGame::Traffic::RoadPoint>> points;
    DunorGame::Traffic::RoadPoint *a, *b, *c, *d, *e;

    LaneGraph() {
        a = Add({0, 0, 0}, 2);
        b = Add({0, 0, 50}, 2);
        c = Add({0, 0, 100}, 2);
        d = Add({50, 0, 100}, 1);
        e = Add({0, 0, 150}, 2);
        Link(a, b, 1);
        Link(b, c, 1);
        Link(c, d, 0.5f);
        Link(c, e, 0.5f);
    }
    DunorGame::Traffic::RoadPoint* Add(engine::Vector3 at, int lanes) {
        points.push_back(std::make_unique<DunorGame::Traffic::RoadPoint>());
        points.back()->Point = at;
        points.back()->LineCount = lanes;
        return points.back().get();
    }
    static void Link(DunorGame::Traffic::RoadPoint* p, DunorGame::Traffic::RoadPoint* q, float spacer) {
        p->RoadLinks.push_back({q, spacer});
        q->RoadLinks.push_back({p, spacer});
    }
    std::vector<DunorGame::Traffic::RoadPoint*> All() const {
        std::vector<DunorGame::Traffic::RoadPoint*> out;
        for (const auto& p : points) out.push_back(p.get());
        return out;
    }
};

}  // namespace fakes
