#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::GlobalComponent {

// Switches the city's managed objects (pseudo-dynamic props, respawn points, traffic lights) on and off
// with the sectors of the sector grid. The list is gathered ahead of time by UpdateObjects (the
// stash-update tool writes it into the scene) and sorted by sector before the first frame.
//
// A sector change is applied over the next frames rather than all in the frame of the crossing, which
// would pay for three to six sectors' objects at once: each frame switches at most SwitchesPerFrame
// objects (half as many in the frame that orders a new change), those to switch on before those to
// switch off, nearest to the viewer first, and every object of the viewer's own sector in the frame the
// viewer stands in it. The queue is ordered by the places the objects were filed at, so that ordering
// it reads none of them.
class StashManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RootCity;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToManage;
    // Objects switched per frame after a sector change; 0 or less switches them all at once.
    int SwitchesPerFrame = 4;

    // Throws "StashManager is not initialized" when none is registered.
    static StashManager* Instance();
    static bool HasInstance();

    // Regathers ObjectsToManage, keeping what it holds and adding what is new.
    void UpdateObjects();
    // At once, and cancels what is still queued for those sectors.
    void ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle);
    void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
    void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }

    // The managed objects filed under a sector (-1: outside the grid).
    std::vector<engine::GameObject*> ObjectsOf(int sector) const;
    // Managed objects switched on now.
    int ActiveObjectCount() const;
    // Objects whose sector changed and that are not yet switched (some may already be in the state
    // asked for, and are passed over without a switch).
    int PendingSwitchCount() const { return static_cast<int>(pending_.size()); }
    bool IsSwitching() const { return !pending_.empty(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    // A managed object with the place it was filed by, so that ordering a sector change's switches
    // touches none of the objects.
    struct Filed {
        engine::Ref<engine::GameObject> object;
        engine::Vector3 position;
    };
    struct PendingSwitch {
        engine::Ref<engine::GameObject> object;
        engine::Vector3 position;
        int sector = -1;
        bool on = false;     // the state its sector is to reach
        float distance = 0;  // squared, to the viewer when the queue was last sorted
    };
    // The sector grid's listeners: queue the sectors' objects for the coming frames.
    void QueueSectors(const std::vector<int>& sectors, bool toggle);
    // Sector -1 (outside the grid) at slot 0; nothing for a sector no object was filed in.
    const std::vector<Filed>* FiledIn(int sector) const;
    bool Wanted(int sector) const;
    void SortPending();
    void DropPending(int sector);

    std::vector<std::vector<Filed>> bySector_;
    // The state each sector's objects are to reach, by the same slots; a queued object is switched to
    // its sector's state when its turn comes, so that a sector that changes back before then costs
    // nothing.
    std::vector<char> wanted_;
    std::vector<PendingSwitch> pending_;
    std::vector<PendingSwitch> batch_;
    // Scratch of the sort, kept between crossings.
    std::vector<std::pair<uint64_t, uint32_t>> order_;
    std::vector<PendingSwitch> sorted_;
    bool pendingSorted_ = true;
    int scannedViewer_ = -1;  // the viewer's sector when the queue was last gone through whole
};

// Editor hook beside the stash manager: runs its UpdateObjects.
class StashHelper : public engine::Behaviour {
  public:
    void UpdateObjects();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
