// The camera core in the city: one frame of the Game scene while the camera manager drives a mode that
// asks for view collision every frame (as the on-foot camera does, orbiting a target that walks along a
// street between the buildings), as a ratio to the same frame with the camera root switched off. Also
// the camera's own cost per frame in microseconds and the worst camera frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/Boot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/manager/CameraManager.h"

using namespace engine;
using namespace DunorGame::CameraSystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSidewalkX = -11.5f;

// Orbits the target at 4 m, turning slowly, and keeps the view clear of walls each frame.
class CollisionProbeMode : public CameraMode {
  public:
    DunorGame::CameraSystem::Type Type() const override { return DunorGame::CameraSystem::Type::ThirdPerson; }
    void Init() override {
        CameraMode::Init();
        config = GetComponent<Config>();
    }
    void PostUpdate() override {
        Camera* cam = KandroCamera.Get();
        CameraCollision* coll = collision.Get();
        if (!cam || !coll) return;
        yaw_ += 0.02f;
        const Vector3 dir = Vector3{std::sin(yaw_), -0.3f, std::cos(yaw_)}.Normalized();
        const Vector3 head = GetTargetHeadPos();
        float fraction = 1, distance = 4;
        coll->ProcessCollision(head, head, dir, 4, fraction, distance);
        ++probes;
        if (distance < 4) ++clipped;
        cam->GetTransform()->SetPosition(head - dir * distance);
        cam->GetTransform()->LookAt(head);
    }

    long probes = 0;
    long clipped = 0;

  private:
    float yaw_ = 0;
};

double Ns(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

void BM_CameraFrameInTheCity(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("dunor-camera-bench-" + std::to_string(::getpid()));
    app::UseDataFolder(dir.string());
    Log::SetStderrEnabled(false);
    app::RegisterAllTypes();
    app::ApplyProjectSettings();
    Runtime runtime;
    app::BootOptions boot;
    boot.headless = true;
    app::InstallModules(runtime, boot);
    SceneManager::LoadImmediately("Start");
    if (!SceneManager::LoadImmediately("Game")) {
        state.SkipWithError("the Game scene did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) runtime.Tick(kFrame);

    GameObject* root = GameObject::Find("GameCamera");
    CameraManager* manager = CameraManager::Instance();
    GameObject* probe = GameObject::Create("CollisionProbe");
    probe->GetTransform()->SetParent(root->GetTransform(), false);
    probe->AddComponent<EmptyConfig>();
    auto* mode = probe->AddComponent<CollisionProbeMode>();
    // A walker along the west sidewalk of the avenue north of the start, 2 to 3 m from the house fronts.
    GameObject* walker = GameObject::Create("Walker");
    walker->GetTransform()->SetPosition({kSidewalkX, 0.15f, -440});
    manager->SetCameraTarget(walker->GetTransform());
    manager->SetMode(mode, true);
    for (int i = 0; i < 60; ++i) runtime.Tick(kFrame);

    double onNs = 0, offNs = 0, worstNs = 0;
    long frames = 0;
    float z = -440;
    mode->probes = mode->clipped = 0;
    for (auto _ : state) {
        z = z > 150 ? -440 : z + 0.1f;
        walker->GetTransform()->SetPosition({kSidewalkX, 0.15f, z});
        // Alternate which frame goes first, so that neither side always follows a switch.
        const bool onFirst = (frames % 2) == 0;
        double on = 0, off = 0;
        for (int k = 0; k < 2; ++k) {
            const bool cameraOn = (k == 0) == onFirst;
            root->SetActive(cameraOn);
            auto a = SteadyClock::now();
            runtime.Tick(kFrame);
            (cameraOn ? on : off) = Ns(a, SteadyClock::now());
        }
        onNs += on;
        offNs += off;
        worstNs = std::max(worstNs, on);
        ++frames;
        state.SetIterationTime(on / 1e9);
    }
    root->SetActive(true);
    const double on = frames ? onNs / static_cast<double>(frames) : 0;
    const double off = frames ? offNs / static_cast<double>(frames) : 0;
    state.counters["ratio"] = off > 0 ? on / off : 0;
    state.counters["camera_us"] = (on - off) / 1000.0;
    state.counters["frame_us"] = off / 1000.0;
    state.counters["worst_us"] = worstNs / 1000.0;
    // How often the view was pulled in by a wall: the probe does meet the city.
    state.counters["clipped_share"] =
        mode->probes ? static_cast<double>(mode->clipped) / static_cast<double>(mode->probes) : 0;
    runtime.Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CameraFrameInTheCity)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
