// 500, 1,000 and 2,000 mixed bodies falling onto a static city of boxes for 300 steps, through our
// components (with a contact listener on every body, so that every contact is dispatched) and
// through a bare Bullet world built from the same shapes, poses and settings (the project's solver
// iterations and sleep threshold on both sides). The "ratio" counter is ours over bare, from the
// fastest run of each (the two alternate, so a busy machine slows both alike).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataTypes.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr int kSteps = 300;
constexpr int kBlocks = 10;  // the city is kBlocks x kBlocks buildings on a ground slab
constexpr float kDt = 0.02f;

struct Building {
    Vector3 center, size;
};
struct Falling {
    int kind;  // 0 box, 1 sphere, 2 capsule
    Vector3 position;
};

std::vector<Building> City() {
    std::vector<Building> city{{{0, -0.5f, 0}, {200, 1, 200}}};
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            const float h = 2.0f + static_cast<float>((i * 7 + j * 3) % 5) * 2.0f;
            city.push_back({{(i - 4.5f) * 12.0f, h * 0.5f, (j - 4.5f) * 12.0f}, {8, h, 8}});
        }
    return city;
}

// On a 2 m lattice over the city, layered 1.5 m apart once it is full, so that none start touching.
std::vector<Falling> Bodies(int count) {
    std::vector<Falling> out;
    for (int n = 0; n < count; ++n) {
        const int cell = (n * 37) % 2500;
        const float x = static_cast<float>(cell % 50) * 2.0f - 50.0f;
        const float z = static_cast<float>(cell / 50) * 2.0f - 50.0f;
        const float y = 14.0f + static_cast<float>(n % 5) * 1.5f + static_cast<float>(n / 2500) * 8.0f;
        out.push_back({n % 3, {x, y, z}});
    }
    return out;
}

// What assets/project.json gives the game; both sides step with it.
struct Settings {
    int solverIterations = 0;
    float sleepSpeed = 0;  // m/s and rad/s
};

Settings ProjectPhysics() {
    RegisterProjectTypes();
    if (!ProjectSettings::IsLoaded()) ProjectSettings::Load();
    const PhysicsSettings& p = ProjectSettings::Data().physics;
    Physics::SetSolverIterations(p.solverIterations);
    Physics::SetSleepThreshold(p.sleepThreshold);
    return {Physics::SolverIterations(), std::sqrt(2.0f * Physics::SleepThreshold())};
}

class ContactCounter : public Behaviour {
  public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override { contacts += c.ContactCount(); }
    void OnCollisionStay(const Collision& c) override { contacts += c.ContactCount(); }
};

double OursSeconds(int count) {
    Runtime runtime;
    PhysicsModule::Install(runtime);
    Physics::SetGravity({0, -9.81f, 0});
    for (const Building& b : City()) {
        GameObject* go = GameObject::Create("Building");
        go->GetTransform()->SetPosition(b.center);
        go->AddComponent<BoxCollider>()->SetSize(b.size);
    }
    for (const Falling& f : Bodies(count)) {
        GameObject* go = GameObject::Create("Body");
        go->GetTransform()->SetPosition(f.position);
        go->AddComponent<Rigidbody>();
        if (f.kind == 0) go->AddComponent<BoxCollider>();
        if (f.kind == 1) go->AddComponent<SphereCollider>();
        if (f.kind == 2) go->AddComponent<CapsuleCollider>()->SetHeight(1.5f);
        go->AddComponent<ContactCounter>();
    }
    runtime.Tick(0);  // creation callbacks, no step
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) runtime.Tick(kDt);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double BareSeconds(int count, const Settings& settings) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // The same friction (0.6 after Bullet multiplies the pair) and sleeping as our bodies use.
    const float friction = std::sqrt(0.6f);
    for (const Building& b : City()) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
        o->setFriction(friction);
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    std::vector<btRigidBody*> bodies;
    for (const Falling& f : Bodies(count)) {
        if (f.kind == 0) shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        if (f.kind == 1) shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        if (f.kind == 2) shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 0.5f));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(f.position.x, f.position.y, f.position.z));
        info.m_friction = friction;
        info.m_linearSleepingThreshold = settings.sleepSpeed;
        info.m_angularSleepingThreshold = settings.sleepSpeed;
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(0);
        world.addRigidBody(body.get());
        bodies.push_back(body.get());
        objects.push_back(std::move(body));
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) world.stepSimulation(kDt, 0, kDt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (btRigidBody* b : bodies) world.removeRigidBody(b);
    for (auto& o : objects)
        if (!btRigidBody::upcast(o.get())) world.removeCollisionObject(o.get());
    return seconds;
}

void BM_CityOfFallingBodies(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    const Settings settings = ProjectPhysics();
    const int count = static_cast<int>(state.range(0));
    double ours = 1e30, bare = 1e30;
    for (auto _ : state) {
        const double o = OursSeconds(count);
        const double b = BareSeconds(count, settings);
        ours = std::min(ours, o);
        bare = std::min(bare, b);
        state.SetIterationTime(o);
    }
    state.counters["ratio"] = ours / bare;
    state.counters["bare_ms"] = bare * 1000.0;
}
BENCHMARK(BM_CityOfFallingBodies)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
