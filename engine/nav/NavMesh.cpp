/*
 * Answers point, ray, path and edge queries on the navigation mesh and passes area, build and
 * storage calls on to the NavModule. Each spatial query clears its result, opens a Context holding
 * module, world and filter, and, except for path planning, snaps the source to a polygon before
 * asking further. The forwarding calls fetch the module anew each time and fall back to a neutral
 * result when there is none.
 */
#include "engine/nav/NavMesh.h"

#include <cfloat>
#include <vector>

#include "engine/nav/NavModule.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {

struct Context {
    NavModule* module = nullptr;
    NavMeshWorld* world = nullptr;
    dtQueryFilter filter;
};

// The filter is filled only once a world exists, so c.filter and c.world may be used only after
// this returns true.
bool Open(int areaMask, Context& c) {
    c.module = NavModule::Require();
    c.world = c.module ? c.module->World() : nullptr;
    if (!c.world) return false;
    c.module->FillFilter(c.filter, areaMask);
    return true;
}

}  // namespace

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    Context c;
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // distances.
    if (!(maxDistance > 0) || !Open(areaMask, c)) return false;
    Vector3 nearest;
    const dtPolyRef ref = c.world->FindNearest(source, {maxDistance, maxDistance, maxDistance}, c.filter, nearest);
    if (!ref) return false;
    const float distance = Vector3::Distance(source, nearest);
    // The search extents form a box whose corners lie farther away than maxDistance. With a limit
    // of 2, a point offset by (1.5, 1, 1.5) is inside the box but about 2.35 away, so it is
    // refused.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.normal = c.world->PolygonNormal(ref);
    hit.distance = distance;
    hit.mask = c.world->AreaMaskOf(ref);
    hit.hit = true;
    return true;
}

// The result means blocked, not success. False comes back for a clear run and also when no mesh
// could be opened, in which case hit keeps its reset values.
bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    Context c;
    if (!Open(areaMask, c)) return false;
    Vector3 start;
    const dtPolyRef startRef = c.world->FindNearest(source, NavMeshWorld::kQueryExtents, c.filter, start);
    std::vector<dtPolyRef> visited(NavMeshWorld::kMaxPathPolys);
    int count = 0;
    float t = 0;
    float normal[3] = {0, 0, 0};
    // The order of the tests matters: raycast needs a valid start polygon, and count must be above
    // zero before visited[count - 1] is read below. A failure of any of them counts as blocked at
    // the source.
    if (!startRef || dtStatusFailed(c.world->Query()->raycast(startRef, Raw(start), Raw(target), &c.filter, &t, normal,
                                                                visited.data(), &count,
                                                                NavMeshWorld::kMaxPathPolys)) ||
        count == 0) {
        hit.position = source;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    const dtPolyRef last = visited[static_cast<size_t>(count - 1)];
    // Detour reports t as the fraction of the way to the target at which a wall was met, and a
    // value past 1 when there was none. With t = 0.25, a run from x = 0 to x = 8 ends at x = 2.
    const bool blocked = t < 1.0f;
    Vector3 end = blocked ? Vector3::LerpUnclamped(start, target, t) : target;
    float h = 0;
    // The interpolated point lies on the straight line, not on the ground, so its height is taken
    // from the last polygon reached. If that lookup fails, the line's height stays.
    if (dtStatusSucceed(c.world->Query()->getPolyHeight(last, Raw(end), &h))) end.y = h;
    hit.position = end;
    hit.normal = blocked ? FromRaw(normal) : Vector3::Zero();
    // Measured from the snapped start, not from source, and in a straight line rather than along
    // the surface.
    hit.distance = Vector3::Distance(start, end);
    hit.mask = c.world->AreaMaskOf(last);
    hit.hit = blocked;
    return blocked;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    // Cleared before anything can fail, so corners from an earlier call do not survive a failed
    // one.
    path.ClearCorners();
    Context c;
    if (!Open(areaMask, c)) return false;
    return c.world->PlanPath(source, target, c.filter, c.module->Generation(), path);
}

bool NavMesh::FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask) {
    constexpr float kSearchRadius = 100.0f;
    hit = NavMeshHit{};
    Context c;
    if (!Open(areaMask, c)) return false;
    Vector3 start;
    const dtPolyRef startRef = c.world->FindNearest(source, NavMeshWorld::kQueryExtents, c.filter, start);
    if (!startRef) return false;
    float distance = FLT_MAX;
    // FLT_MAX marks a position the query never wrote; the check after the call relies on it.
    float pos[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float normal[3] = {0, 0, 0};
    if (dtStatusFailed(c.world->Query()->findDistanceToWall(startRef, Raw(start), kSearchRadius, &c.filter, &distance,
                                                            pos, normal)) ||
        distance >= kSearchRadius || pos[0] == FLT_MAX)
        return false;
    hit.position = FromRaw(pos);
    hit.normal = FromRaw(normal);
    hit.distance = distance;
    // This is the area of the polygon under the snapped start, while position and normal describe
    // the edge.
    hit.mask = c.world->AreaMaskOf(startRef);
    hit.hit = true;
    return true;
}

int NavMesh::GetAreaFromName(std::string_view name) {
    NavModule* m = NavModule::Require();
    return m ? m->AreaFromName(name) : -1;
}

void NavMesh::SetAreaName(int area, std::string name) {
    if (NavModule* m = NavModule::Require()) m->SetAreaName(area, std::move(name));
}

float NavMesh::GetAreaCost(int area) {
    NavModule* m = NavModule::Require();
    return m ? m->AreaCost(area) : 0.0f;
}

void NavMesh::SetAreaCost(int area, float cost) {
    if (NavModule* m = NavModule::Require()) m->SetAreaCost(area, cost);
}

bool NavMesh::Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings) {
    NavModule* m = NavModule::Require();
    return m && m->Build(geometry, settings);
}

bool NavMesh::BuildForScene(Scene* scene) {
    NavModule* m = NavModule::Require();
    return m && m->BuildForScene(scene);
}

bool NavMesh::SaveBaked(const std::string& file) {
    NavModule* m = NavModule::Require();
    return m && m->SaveBaked(file);
}

bool NavMesh::LoadBaked(const std::string& file) {
    NavModule* m = NavModule::Require();
    return m && m->LoadBaked(file);
}

void NavMesh::Clear() {
    if (NavModule* m = NavModule::Require()) m->Clear();
}

bool NavMesh::HasMesh() {
    NavModule* m = NavModule::Require();
    return m && m->World();
}

// A reference has to refer to something, so without a module callers share one static object.
// Changes made to it persist between calls but are not copied into a module's settings here.
NavMeshBuildSettings& NavMesh::SceneBuildSettings() {
    static NavMeshBuildSettings detached;
    NavModule* m = NavModule::Require();
    return m ? m->settings : detached;
}

void NavMesh::UpdateCarving() {
    if (NavModule* m = NavModule::Require()) m->ApplyCarving();
}

}  // namespace engine
