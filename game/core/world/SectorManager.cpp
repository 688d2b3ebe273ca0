/*
 * Follows the main camera over a square grid of sectors and tells listeners which ones become
 * active or inactive as it crosses from one into another. FixedUpdate drives a countdown that
 * calls SectorStatusUpdate, which measures the viewer's velocity, derives the next period from it
 * and compares the old and new sets only when the sector changed. Awake prepares the countdown and
 * the first active set without calling listeners, so a user reads that set with
 * GetAllActiveSectors and hears of later changes through its listeners.
 */
#include "game/core/world/SectorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace DunorGame::GlobalComponent {

using engine::Vector3;

namespace {

engine::Ref<SectorManager>& TheInstance() {
    static engine::Ref<SectorManager> instance;
    return instance;
}

bool Contains(const std::vector<int>& v, int s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

SectorManager* SectorManager::Instance() {
    SectorManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("SectorManager is not initialized");
    return m;
}

bool SectorManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void SectorManager::Awake() {
    if (TheInstance()) return;  // a later manager stays inert
    TheInstance() = this;
    registered_ = true;
    // The period of 1 holds until the first update that has a viewer replaces it.
    sectorUpdateProc_.emplace([this] { SectorStatusUpdate(); }, 1.0f);
    viewerSector_ = GetSector(DynamicWorldCenter());
    activeSectors_ = GetAroundSectors(viewerSector_);
    if (IsDebug) {
        // Added only when IsDebug is already set at Awake; they keep the latest change for
        // OnDrawGizmos.
        AddOnActivateListener([this](const std::vector<int>& s) { debugActiveSectors_ = s; }, this);
        AddOnDeactivateListener([this](const std::vector<int>& s) { debugDeactiveSectors_ = s; }, this);
    }
}

void SectorManager::FixedUpdate() {
    // The countdown exists only in the registered manager, so the flag also guards this access.
    if (registered_) sectorUpdateProc_->ProceedOnFixedUpdate();
}

// ---- geometry ----

Vector3 SectorManager::StartPoint() const {
    // With the default 10 sectors of 100 m, h is 500: the grid reaches 500 m from the manager each
    // way on x and z.
    const float h = SectorSize * SectorLineCount / 2;
    return GetTransform()->Position() + Vector3(-h, 0, -h);
}

Vector3 SectorManager::EndPoint() const {
    const float h = SectorSize * SectorLineCount / 2;
    return GetTransform()->Position() + Vector3(h, 0, h);
}

int SectorManager::GetSector(const Vector3& pos) const {
    const Vector3 start = StartPoint();
    const Vector3 end = EndPoint();
    // Written so that NaN falls outside.
    if (!(pos.x >= start.x && pos.x <= end.x && pos.z >= start.z && pos.z <= end.z)) {
        engine::Log::Error("Out of sector net", this);
        return -1;
    }
    // With the default grid around the origin, x 120 and z -250 give 6.2 and 2.5, so column 6, row
    // 2 and sector 26.
    const int column = static_cast<int>((pos.x - start.x) / SectorSize);
    const int row = static_cast<int>((pos.z - start.z) / SectorSize);
    // Only on the far edges, where a coordinate equals the end point's.
    if (column < 0 || column >= SectorLineCount || row < 0 || row >= SectorLineCount) return -1;
    return column + row * SectorLineCount;
}

std::vector<int> SectorManager::GetAroundSectors(int center) const {
    std::vector<int> out;
    if (center < 0 || center > SectorLineCount * SectorLineCount - 1) return out;
    int c = 0, r = 0;
    GetSectorCoords(center, c, r);
    for (int i = -1; i <= 1; ++i)
        for (int k = -1; k <= 1; ++k) {
            if (i == 0 && k == 0) continue;
            // Neighbours beyond an edge come back as -1 and are left out: sector 0 of the default
            // grid yields 10, 1, 11 and then 0 itself.
            int s = SectorByCoords(c + i, r + k);
            if (s >= 0) out.push_back(s);
        }
    out.push_back(center);
    return out;
}

int SectorManager::SectorByCoords(int x, int z) const {
    // Each coordinate is checked by itself, since column 10 of row 0 would otherwise pass for
    // sector 10, the first of row 1.
    if (x < 0 || x >= SectorLineCount || z < 0 || z >= SectorLineCount) return -1;
    return x + z * SectorLineCount;
}

// Undoes SectorByCoords for sectors on the grid. The range is not checked: -1 gives column -1 in
// row 0.
void SectorManager::GetSectorCoords(int sector, int& x, int& z) const {
    x = sector % SectorLineCount;
    z = sector / SectorLineCount;
}

Vector3 SectorManager::GetSectorCenter(int sector) const {
    int c = 0, r = 0;
    GetSectorCoords(sector, c, r);
    const Vector3 start = StartPoint();
    return Vector3(start.x + SectorSize * (c + 0.5f), GetTransform()->Position().y,
                   start.z + SectorSize * (r + 0.5f));
}

// Measured between grid positions in sector sides: direct neighbours are 1 apart, diagonal ones
// about 1.41.
float SectorManager::DistanceInSectors(int sector1, int sector2) const {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    GetSectorCoords(sector1, c1, r1);
    GetSectorCoords(sector2, c2, r2);
    return std::sqrt(static_cast<float>((r2 - r1) * (r2 - r1) + (c2 - c1) * (c2 - c1)));
}

// ---- active set ----

bool SectorManager::IsInActiveSector(const Vector3& pos) const {
    const int s = GetSector(pos);
    // Off the grid s is -1, which counts as active exactly while the viewer is off the grid too.
    return s == viewerSector_ || Contains(activeSectors_, s);
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
    std::vector<int> out = activeSectors_;
    // On the grid the viewer's sector is already in the set and so appears twice; off the grid -1
    // is the only entry.
    out.push_back(viewerSector_);
    return out;
}

void SectorManager::AddOnActivateListener(SectorStatusChange onChange, const engine::Object* owner) {
    activateSectors_.Add(std::move(onChange), owner);
}

void SectorManager::AddOnDeactivateListener(SectorStatusChange onChange, const engine::Object* owner) {
    deactivateSectors_.Add(std::move(onChange), owner);
}

bool SectorManager::BindViewer() {
    if (dynamicWorldCenter_) return true;
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    if (!camera) {
        if (!noViewerLogged_) engine::Log::Error("SectorManager: no main camera to follow", this);
        noViewerLogged_ = true;
        return false;
    }
    dynamicWorldCenter_ = camera->GetTransform();
    // Starting from the new camera's own position keeps the jump from the previous one out of the
    // velocity.
    dynamicWorldCenterOld_ = camera->GetTransform()->Position();
    noViewerLogged_ = false;
    return true;
}

Vector3 SectorManager::DynamicWorldCenter() {
    return BindViewer() ? dynamicWorldCenter_->Position() : dynamicWorldCenterOld_;
}

void SectorManager::SectorStatusUpdate() {
    // Without a viewer the active set, velocity and period stay as they are, and the next due call
    // tries again.
    if (!BindViewer()) return;
    const Vector3 position = dynamicWorldCenter_->Position();
    Vector3 v = (position - dynamicWorldCenterOld_) / sectorUpdateProc_->DeltaTime();
    v.y = 0;
    if (v.Magnitude() < VelocityEpsilon) v = Vector3::Zero();
    dynamicCenterVelocity_ = v;
    const float speed = v.Magnitude();
    // Faster movement is checked more often: every 2 s at rest, every 0.4 s at 20 m/s with the
    // defaults. This has to follow the DeltaTime() call above, which is worked out from the
    // period.
    sectorUpdateProc_->SetUpdateTime(SectorUpdateTime / (1 + speed * SectorUpdateTimeSpeedFactor));

    const int center = GetSector(position);
    if (center != viewerSector_) {
        // Off the grid this is empty, so every active sector is reported as deactivated.
        std::vector<int> next = GetAroundSectors(center);
        // No look-ahead off the grid: from sector -1 it would light up row 0 far from the viewer.
        if (speed > ExtraSectorsAtVelocity && center >= 0) {
            const Vector3 d = v / speed;
            int c = 0, r = 0;
            GetSectorCoords(center, c, r);
            // d has length 1, so a heading within about 17 degrees of an axis steps along that
            // axis alone and others step diagonally: (0.8, 0, 0.6) moves one column and one row.
            // The extra block then adds up to three sectors straight ahead or five on a diagonal.
            if (std::abs(d.x) > 0.3f) c += d.x > 0 ? 1 : -1;
            if (std::abs(d.z) > 0.3f) r += d.z > 0 ? 1 : -1;
            const int ahead = SectorByCoords(c, r);
            if (ahead >= 0)
                for (int s : GetAroundSectors(ahead))
                    if (!Contains(next, s)) next.push_back(s);
        }
        std::vector<int> activated, deactivated;
        for (int s : next)
            if (!Contains(activeSectors_, s) && !Contains(activated, s)) activated.push_back(s);
        for (int s : activeSectors_)
            if (!Contains(next, s) && !Contains(deactivated, s)) deactivated.push_back(s);
        // Listeners still see the previous set.
        activateSectors_.Invoke(activated);
        deactivateSectors_.Invoke(deactivated);
        activeSectors_ = std::move(next);
        viewerSector_ = center;
    }
    // Moved on without a crossing too, because velocity is measured from one update to the next.
    dynamicWorldCenterOld_ = position;
}

void SectorManager::OnDrawGizmos() {
    if (!IsDebug || !registered_) return;
    const Vector3 start = StartPoint();
    const float y = GetTransform()->Position().y;
    const float length = SectorSize * SectorLineCount;
    // One more line than sectors each way, to close the far edges.
    for (int i = 0; i <= SectorLineCount; ++i) {
        const float o = i * SectorSize;
        engine::DebugDraw::Line({start.x + o, y, start.z}, {start.x + o, y, start.z + length},
                                engine::Color::Green());
        engine::DebugDraw::Line({start.x, y, start.z + o}, {start.x + length, y, start.z + o},
                                engine::Color::Green());
    }
    // Slightly under a full sector, which leaves a gap between neighbouring boxes.
    const float w = SectorSize * 0.95f;
    for (int s : debugActiveSectors_)
        engine::DebugDraw::WireBox(GetSectorCenter(s), {w, w, w}, engine::Quaternion::Identity(),
                                   engine::Color::Green());
    for (int s : debugDeactiveSectors_)
        engine::DebugDraw::WireBox(GetSectorCenter(s), {w, w, w}, engine::Quaternion::Identity(),
                                   engine::Color::Red());
    // The current set is drawn as flat plates, to tell it from the tall boxes of the latest
    // change.
    for (int s : activeSectors_)
        engine::DebugDraw::WireBox(GetSectorCenter(s), {w, SectorSize * 0.0475f, w},
                                   engine::Quaternion::Identity(), engine::Color::Magenta());
}

void SectorManager::Register(engine::TypeRegistry& r) {
    r.Type<SectorManager>("DunorGame.GlobalComponent.SectorManager")
        .Base<engine::Behaviour>()
        .Field("SectorUpdateTime", &SectorManager::SectorUpdateTime)
        .Field("SectorUpdateTimeSpeedFactor", &SectorManager::SectorUpdateTimeSpeedFactor)
        .Field("SectorSize", &SectorManager::SectorSize)
        .Field("SectorLineCount", &SectorManager::SectorLineCount)
        .Field("IsDebug", &SectorManager::IsDebug)
        .ExecutionOrder(-100);
}

}  // namespace DunorGame::GlobalComponent
