/*
 * Waits for the world's sector streaming to reach an expected state. SectorStep requires both the
 * sector manager and the stash manager, then runs frames until the viewer is in the named sector,
 * or until the objects filed in the stash match the active sectors and no switching is under way.
 * Misplaced does the comparison for the second case and is repeated before every frame.
 */
#include "app/SmokeSectors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"

namespace app {

namespace {

// Upper limit on the frames either step waits.
constexpr int kWaitFrames = 1200;

using DunorGame::GlobalComponent::SectorManager;
using DunorGame::GlobalComponent::StashManager;

// Managed objects not in their sector's state, with the number filed and the number on.
int Misplaced(int& filed, int& on) {
    // Both managers must exist here; SectorStep checks that before the first call.
    const SectorManager* sectors = SectorManager::Instance();
    const StashManager* stash = StashManager::Instance();
    const std::vector<int> active = sectors->GetAllActiveSectors();
    int wrong = 0;
    filed = on = 0;
    for (int s = 0; s < static_cast<int>(sectors->SectorCount()); ++s) {
        const bool wanted = std::find(active.begin(), active.end(), s) != active.end();
        for (const engine::GameObject* go : stash->ObjectsOf(s)) {
            ++filed;
            // Counts errors both ways: an object on in an inactive sector and one off in an active
            // sector. ActiveSelf reads the object's own switch, so an inactive parent does not
            // matter.
            wrong += go->ActiveSelf() != wanted ? 1 : 0;
            on += go->ActiveSelf() ? 1 : 0;
        }
    }
    return wrong;
}

}  // namespace

std::optional<bool> SectorStep(const std::vector<std::string>& w, SmokeResolve,
                               const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    if (cmd != "expect-sector" && cmd != "expect-stash-settled") return std::nullopt;
    if (!SectorManager::HasInstance() || !StashManager::HasInstance()) {
        problem = "the scene has no sector manager or no stash manager";
        return false;
    }
    if (cmd == "expect-sector") {
        if (w.size() < 2) {
            problem = "the step needs a sector";
            return false;
        }
        const int want = std::atoi(w[1].c_str());
        // Tested before the tick, so a viewer already in the sector passes at once.
        for (int i = 0; i < kWaitFrames; ++i) {
            if (SectorManager::Instance()->ViewerSector() == want) return true;
            tick();
        }
        problem = "the viewer is in sector " + std::to_string(SectorManager::Instance()->ViewerSector());
        return false;
    }
    int filed = 0, on = 0, wrong = 0;
    for (int i = 0; i < kWaitFrames; ++i) {
        wrong = Misplaced(filed, on);
        // Before its first frame the stash has filed nothing yet.
        if (filed > 0 && wrong == 0 && !StashManager::Instance()->IsSwitching()) {
            std::printf("smoke:   %d of %d managed objects on around sector %d\n", on, filed,
                        SectorManager::Instance()->ViewerSector());
            return true;
        }
        tick();
    }
    // The counts come from the last comparison, made before the final tick, while the queue length
    // is read now.
    problem = std::to_string(wrong) + " of " + std::to_string(filed) +
              " managed objects not in their sector's state, " +
              std::to_string(StashManager::Instance()->PendingSwitchCount()) + " switches queued";
    return false;
}

}  // namespace app
