#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/core/threads/SlowUpdateProc.h"

namespace engine {
class Transform;
}

namespace DunorGame::GlobalComponent {

// The city's ground plane as a square grid of sectors centred on the manager (10 x 10 of 100 m by
// default, numbered column + row x SectorLineCount, -1 for none). The active set is the 3 x 3 block
// around the viewer's (the main camera's) sector, plus a block one sector ahead above 15 m/s; it changes
// only when the viewer crosses into another sector.
class SectorManager : public engine::Behaviour {
  public:
    using SectorStatusChange = std::function<void(const std::vector<int>& sectors)>;

    static constexpr float VelocityEpsilon = 0.1f;
    static constexpr float ExtraSectorsAtVelocity = 15.0f;

    float SectorUpdateTime = 2.0f;
    float SectorUpdateTimeSpeedFactor = 0.2f;
    float SectorSize = 100.0f;
    int SectorLineCount = 10;
    bool IsDebug = false;

    // Throws "SectorManager is not initialized" when none is registered.
    static SectorManager* Instance();
    static bool HasInstance();

    // -1 outside the grid ("Out of sector net" logged beyond its edges).
    int GetSector(const engine::Vector3& pos) const;
    bool IsInActiveSector(const engine::Vector3& pos) const;
    // The active set followed by the viewer's sector.
    std::vector<int> GetAllActiveSectors() const;
    // Listeners are called newly active first, then newly inactive; an owner's listener ends with it.
    void AddOnActivateListener(SectorStatusChange onChange, const engine::Object* owner = nullptr);
    void AddOnDeactivateListener(SectorStatusChange onChange, const engine::Object* owner = nullptr);
    // The sector's neighbours inside the grid, then the sector itself; empty outside the grid.
    std::vector<int> GetAroundSectors(int centerSector) const;
    int SectorByCoords(int x, int z) const;
    void GetSectorCoords(int sector, int& x, int& z) const;
    engine::Vector3 GetSectorCenter(int sector) const;
    float DistanceInSectors(int sector1, int sector2) const;
    float SectorCount() const { return static_cast<float>(SectorLineCount * SectorLineCount); }
    // Binds the main camera when no live viewer is bound.
    engine::Vector3 DynamicWorldCenter();
    bool IsExtraSectors() const { return dynamicCenterVelocity_.Magnitude() > ExtraSectorsAtVelocity; }
    float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2 : SectorSize; }
    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPoint() const;

    int ViewerSector() const { return viewerSector_; }
    const std::vector<int>& ActiveSectors() const { return activeSectors_; }
    float UpdatePeriod() const { return sectorUpdateProc_ ? sectorUpdateProc_->UpdateTime() : 0.0f; }
    const engine::Vector3& DynamicCenterVelocity() const { return dynamicCenterVelocity_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDrawGizmos() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void SectorStatusUpdate();
    bool BindViewer();

    engine::Event<const std::vector<int>&> activateSectors_;
    engine::Event<const std::vector<int>&> deactivateSectors_;
    std::optional<SlowUpdateProc> sectorUpdateProc_;
    engine::Ref<engine::Transform> dynamicWorldCenter_;
    int viewerSector_ = -1;
    std::vector<int> activeSectors_;
    std::vector<int> debugActiveSectors_;
    std::vector<int> debugDeactiveSectors_;
    engine::Vector3 dynamicCenterVelocity_;
    engine::Vector3 dynamicWorldCenterOld_;
    bool registered_ = false;
    bool noViewerLogged_ = false;
};

}  // namespace DunorGame::GlobalComponent
