#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

// Switches the city's managed objects (pseudo-dynamic props, respawn points, traffic lights) on and off
// with the sectors of the sector grid. The list is gathered ahead of time by UpdateObjects (the
// stash-update tool writes it into the scene) and sorted by sector before the first frame.
class StashManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RootCity;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToManage;

    // Throws "StashManager is not initialized" when none is registered.
    static StashManager* Instance();
    static bool HasInstance();

    // Regathers ObjectsToManage, keeping what it holds and adding what is new.
    void UpdateObjects();
    void ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle);
    void SectorsToUnstash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, true); }
    void SectorsToStash(const std::vector<int>& sectors) { ToggleSectorsObjects(sectors, false); }

    // The managed objects filed under a sector (-1: outside the grid).
    std::vector<engine::GameObject*> ObjectsOf(int sector) const;
    // Managed objects switched on now.
    int ActiveObjectCount() const;

    void Awake() override;
    void Start() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> objectsMap_;
};

// Editor hook beside the stash manager: runs its UpdateObjects.
class StashHelper : public engine::Behaviour {
  public:
    void UpdateObjects();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
