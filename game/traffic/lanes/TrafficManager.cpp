/*
 * Answers where a walking pedestrian goes next on the graph of walkway points. AddPoints files the
 * points by world sector, and FindClosestPedestrianPoint finds an entry point there. GetNextRoute
 * then moves a from/to pair along the links, and CalcTargetSidewalkPoint turns that pair and a
 * lane number into the line to walk. The points are borrowed, so the graph must outlive their use
 * here.
 */
#include "game/traffic/lanes/TrafficManager.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/core/world/SectorManager.h"

namespace DunorGame::Traffic {

using engine::Vector3;
using GlobalComponent::SectorManager;

namespace {

engine::Ref<TrafficManager>& TheInstance() {
    static engine::Ref<TrafficManager> instance;
    return instance;
}

int SectorOf(const Vector3& pos) {
    // Without a sector manager all positions share the key -1, so points filed and looked up in
    // that state fall into a single group.
    return SectorManager::HasInstance() ? SectorManager::Instance()->GetSector(pos) : -1;
}

const RoadLink* LinkTo(const RoadPoint* from, const RoadPoint* to) {
    for (const RoadLink& l : from->RoadLinks)
        if (l.Link == to) return &l;
    return nullptr;
}

}  // namespace

TrafficManager& TrafficManager::Instance() {
    TrafficManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("TrafficManager is not initialized");
    return *m;
}

bool TrafficManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void TrafficManager::Awake() {
    TheInstance() = this;
}

void TrafficManager::OnDestroy() {
    if (TheInstance().Get() == this) TheInstance().Reset();
}

// Adds to what is already filed, so passing the same points again lists them twice. The sector is
// worked out once, here; a point moved later stays under its old one.
void TrafficManager::AddPoints(const std::vector<RoadPoint*>& sidewalkPoints) {
    for (RoadPoint* p : sidewalkPoints)
        if (p) pedestrianPointsBySector_[SectorOf(p->Point)].push_back(p);
}

// Looks in one sector only: a nearer point just across the border is not considered. Squared
// distances suffice for comparing, and on a tie the point filed first wins.
RoadPoint* TrafficManager::FindClosestPedestrianPoint(const Vector3& pos) const {
    auto it = pedestrianPointsBySector_.find(SectorOf(pos));
    if (it == pedestrianPointsBySector_.end()) return nullptr;
    RoadPoint* best = nullptr;
    float bestDistance = 0;
    for (RoadPoint* p : it->second) {
        const float d = (p->Point - pos).SqrMagnitude();
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

RoadPoint* TrafficManager::BestDestinationPoint(RoadPoint* point) const {
    if (!point || point->RoadLinks.empty()) return nullptr;
    if (point->RoadLinks.size() < 2) return point->RoadLinks[0].Link;
    return point->RoadLinks[engine::Random::Range(0, static_cast<int>(point->RoadLinks.size()))].Link;
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line,
                                             Vector3& startLine, Vector3& endLine) const {
    const Vector3 d = to->Point - from->Point;
    // Two points in the same place have no direction; a zero vector avoids normalising a zero
    // length and leaves both ends on the points themselves.
    const Vector3 u = d.Magnitude() <= 1e-5f ? Vector3::Zero() : d.Normalized();
    // Lanes lie to the right of the direction of travel (y up, x right of z).
    const Vector3 right = Vector3::Cross(Vector3::Up(), u);
    const RoadLink* link = LinkTo(from, to);
    // The half step puts the walker in the middle of a lane. With a width of 0.3 and no divider,
    // lane 1 lies 0.15 to the right and lane 2 lies 0.45; a divider pushes both further out.
    const float sideways =
        (static_cast<float>(line) - 0.5f) * SideWalkLineSize + (link ? link->SpacerLineWidth : 0);
    // At a junction the lanes stop short of the point, so that crossings do not overlap.
    const Vector3 shiftFrom = from->RoadLinks.size() > 2 ? u * SideWalkLineSize : Vector3::Zero();
    const Vector3 shiftTo = to->RoadLinks.size() > 2 ? u * SideWalkLineSize : Vector3::Zero();
    startLine = from->Point + shiftFrom + right * sideways;
    endLine = to->Point - shiftTo + right * sideways;
}

// Rewrites all three arguments in place for the next segment. When `to` is null or has no links
// they stay as they are, so the caller sees no progress.
void TrafficManager::GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line) const {
    if (!to || to->RoadLinks.empty()) return;
    const int count = static_cast<int>(to->RoadLinks.size());
    int pick = engine::Random::Range(0, count);
    // A pick that leads back moves on to the next link, wrapping round: with three links, 2
    // becomes 0. At a dead end (0 + 1) % 1 is 0 again, so the walker turns round.
    if (to->RoadLinks[static_cast<size_t>(pick)].Link == from) pick = (pick + 1) % count;
    RoadPoint* next = to->RoadLinks[static_cast<size_t>(pick)].Link;
    from = to;
    to = next;
    if (!to) return;
    // `from` is already the point just reached. Passing a plain two-link point onto no more lanes
    // keeps the lane, cut to what exists: lane 3 becomes 2 where two remain. At a junction, a dead
    // end or a widening it is drawn from 1 to LineCount, the upper bound being excluded.
    if (from->LineCount >= to->LineCount && from->RoadLinks.size() == 2)
        line = std::min(line, to->LineCount);
    else
        line = engine::Random::Range(1, to->LineCount + 1);
}

void TrafficManager::ResetVexlonsSpawnTime() {
    lastVexlonsSpawnTime_ = engine::Time::GameTime();
}

void TrafficManager::Register(engine::TypeRegistry& r) {
    r.Type<TrafficManager>("DunorGame.Traffic.TrafficManager")
        .Base<engine::Behaviour>()
        .Field("SideWalkLineSize", &TrafficManager::SideWalkLineSize)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::Traffic
