/*
 * Holds two independent development aids: one passes a key press to a camera switch installed from
 * elsewhere, the other carries its object along a list of points. The follower is armed once in
 * Start; each Update then spends that frame's distance along the path, places the object and logs
 * a change of sector.
 */
#include "game/core/devcamera/DebugFlyCamera.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/camera/manager/CameraManager.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"

namespace DunorGame::GlobalComponent {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

void DebugFlyCamera::Update() {
    if (!Input::GetKeyDown(ToggleKey)) return;
    // Calling an empty std::function throws, so it is tested first. A missing switch and one that
    // returns false give the same warning.
    if (!ToggleDebugCamera || !ToggleDebugCamera())
        engine::Log::Warning("DebugFlyCamera: no debug camera to switch to", this);
}

void CameraPathFollower::Start() {
    playing_ = Requested && !Waypoints.empty();
    if (!playing_) return;
    GetTransform()->SetPosition(Waypoints[0]);
    // A lone waypoint is its own target, since index 1 would lie outside the list.
    next_ = Waypoints.size() > 1 ? 1 : 0;
    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        cm->SetCameraTarget(GetTransform());
    engine::Log::Info(
        engine::Format("CameraPath: following {0} waypoints at {1} m/s", Waypoints.size(), Speed), this);
}

void CameraPathFollower::Update() {
    if (!playing_) return;
    float travel = Speed * engine::Time::DeltaTime();
    Vector3 position = GetTransform()->Position();
    // Several waypoints may be passed within one long frame.
    for (int guard = 0; travel > 0 && guard < 16; ++guard) {
        // At 20 m/s a frame of 0.1 s has 2 m to spend: a waypoint 0.5 m ahead is reached and 1.5 m
        // goes towards the next. Looping waypoints at the same spot use up no distance, so the
        // limit of 16 is what ends the loop then.
        const Vector3 target = Waypoints[static_cast<size_t>(next_)];
        const Vector3 toTarget = target - position;
        const float distance = toTarget.Magnitude();
        // Here distance is above a positive travel, so the division is sound and the look
        // direction is not zero.
        if (distance > travel) {
            position += toTarget * (travel / distance);
            GetTransform()->SetRotation(engine::Quaternion::LookRotation(toTarget));
            break;
        }
        position = target;
        travel -= distance;
        const int last = static_cast<int>(Waypoints.size()) - 1;
        if (next_ == last && !Loop) {
            // Later updates do nothing, but this frame still places the object on the last
            // waypoint and reports the sector.
            playing_ = false;
            break;
        }
        next_ = next_ == last ? 0 : next_ + 1;
    }
    GetTransform()->SetPosition(position);
    ReportSector();
}

void CameraPathFollower::ReportSector() {
    if (!SectorManager::HasInstance()) return;
    const int sector = SectorManager::Instance()->ViewerSector();
    // Called on every frame of the ride, so an unchanged sector is dropped; coming back to an
    // earlier one logs again.
    if (sector == lastSector_) return;
    lastSector_ = sector;
    const int on = StashManager::HasInstance() ? StashManager::Instance()->ActiveObjectCount() : 0;
    engine::Log::Info(engine::Format("CameraPath: in sector {0}; {1} sectors active, {2} managed objects on",
                                     sector, SectorManager::Instance()->ActiveSectors().size(), on),
                      this);
}

void DebugFlyCamera::Register(engine::TypeRegistry& r) {
    r.Type<DebugFlyCamera>("DunorGame.GlobalComponent.DebugFlyCamera")
        .Base<engine::Behaviour>()
        .Field("ToggleKey", &DebugFlyCamera::ToggleKey);
}

void CameraPathFollower::Register(engine::TypeRegistry& r) {
    // Requested is left out, so a path described in scene data does not start by itself.
    r.Type<CameraPathFollower>("DunorGame.GlobalComponent.CameraPathFollower")
        .Base<engine::Behaviour>()
        .Field("Waypoints", &CameraPathFollower::Waypoints)
        .Field("Speed", &CameraPathFollower::Speed)
        .Field("Loop", &CameraPathFollower::Loop);
}

}  // namespace DunorGame::GlobalComponent
