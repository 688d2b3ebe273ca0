// 500, 1,000 and 2,000 mixed bodies falling onto a static city of boxes for 300 steps, through our
// components (with a contact listener on every body, so that every contact is dispatched) and
// through a bare Bullet world built from the same shapes, poses and settings (the project's solver
// iterations and sleep threshold on both sides). After each step the bare side does the least a game
// on bare Bullet does for the same listeners: it reads the touching pairs from the manifolds, tells
// each body's listener of its contacts (enter, stay, exit against the last step's pairs) and copies
// the moved bodies' poses out. Counters, each ours over bare from the fastest run of each (the two
// alternate, so a busy machine slows both alike):
// - ratio: the whole step, over bare Bullet with that game work;
// - bullet_ratio: the time inside Bullet's own step only (both worlds timed by its tick callbacks),
//   which shows whether the two Bullet set-ups differ;
// - step_only_ratio: the whole step, over bare Bullet stepping alone.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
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
#include "engine/physics/internal/PhysicsWorld.h"  // its Bullet world, to time Bullet's own step

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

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

// Wall time spent inside a world's own steps, from its tick callbacks.
struct InStep {
    SteadyClock::time_point start;
    double seconds = 0;
    static void Pre(btDynamicsWorld* w, btScalar) {
        static_cast<InStep*>(w->getWorldUserInfo())->start = SteadyClock::now();
    }
    static void Post(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<InStep*>(w->getWorldUserInfo());
        self->seconds += std::chrono::duration<double>(SteadyClock::now() - self->start).count();
    }
    void Hook(btDynamicsWorld& w) {
        w.setInternalTickCallback(&InStep::Pre, this, true);
        w.setInternalTickCallback(&InStep::Post, this, false);
    }
};

struct Timing {
    double seconds = 0;  // the whole of the 300 steps
    double inBullet = 0;
};

class ContactCounter : public Behaviour {
  public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override { contacts += c.ContactCount(); }
    void OnCollisionStay(const Collision& c) override { contacts += c.ContactCount(); }
};

Timing OursSeconds(int count) {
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
    InStep inStep;
    inStep.Hook(PhysicsModule::Instance()->World().Bullet());
    const auto t0 = SteadyClock::now();
    for (int i = 0; i < kSteps; ++i) runtime.Tick(kDt);
    return {std::chrono::duration<double>(SteadyClock::now() - t0).count(), inStep.seconds};
}

// The bare side's listener and pose of a body: what our ContactCounter and Transform get.
class BareListener {
  public:
    virtual ~BareListener() = default;
    enum class Kind { Enter, Stay, Exit };
    struct Contact {
        btVector3 point, normal;
        float separation, impulse;
    };
    virtual void OnContact(Kind kind, const std::vector<Contact>& contacts) {
        if (kind != Kind::Exit) count += static_cast<int>(contacts.size());
    }
    int count = 0;
    btVector3 position;
    btQuaternion rotation;
};

// The touching pairs of a bare world, step by step.
class BareContacts {
  public:
    void AfterStep(btCollisionDispatcher& dispatcher) {
        ++step_;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            auto* l0 = static_cast<BareListener*>(m->getBody0()->getUserPointer());
            auto* l1 = static_cast<BareListener*>(m->getBody1()->getUserPointer());
            if (!l0 && !l1) continue;
            contacts_.clear();
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() >= 0.01f) continue;
                contacts_.push_back({(p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f,
                                     p.m_normalWorldOnB, p.getDistance(), p.getAppliedImpulse()});
            }
            if (contacts_.empty()) continue;
            Pair& pair = pairs_[Key(m->getBody0(), m->getBody1())];
            const auto kind = pair.stamp == step_ - 1 ? BareListener::Kind::Stay : BareListener::Kind::Enter;
            pair.stamp = step_;
            pair.a = l0;
            pair.b = l1;
            if (l0) l0->OnContact(kind, contacts_);
            for (auto& c : contacts_) c.normal = -c.normal;
            if (l1) l1->OnContact(kind, contacts_);
        }
        contacts_.clear();
        for (auto it = pairs_.begin(); it != pairs_.end();) {
            if (it->second.stamp == step_) {
                ++it;
                continue;
            }
            if (it->second.a) it->second.a->OnContact(BareListener::Kind::Exit, contacts_);
            if (it->second.b) it->second.b->OnContact(BareListener::Kind::Exit, contacts_);
            it = pairs_.erase(it);
        }
    }

  private:
    struct Pair {
        long stamp = -2;
        BareListener* a = nullptr;
        BareListener* b = nullptr;
    };
    static uint64_t Key(const void* a, const void* b) {
        const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
        return x < y ? (uint64_t(x) << 32) ^ y : (uint64_t(y) << 32) ^ x;
    }
    long step_ = 0;
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<BareListener::Contact> contacts_;
};

Timing BareSeconds(int count, const Settings& settings, bool gameWork) {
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
    std::vector<std::unique_ptr<BareListener>> listeners;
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
        listeners.push_back(std::make_unique<BareListener>());
        body->setUserPointer(listeners.back().get());
        world.addRigidBody(body.get());
        bodies.push_back(body.get());
        objects.push_back(std::move(body));
    }
    InStep inStep;
    inStep.Hook(world);
    BareContacts contacts;
    const auto t0 = SteadyClock::now();
    for (int i = 0; i < kSteps; ++i) {
        world.stepSimulation(kDt, 0, kDt);
        if (!gameWork) continue;
        contacts.AfterStep(dispatcher);
        for (btRigidBody* b : bodies) {
            if (!b->isActive()) continue;
            auto* l = static_cast<BareListener*>(b->getUserPointer());
            l->position = b->getWorldTransform().getOrigin();
            l->rotation = b->getWorldTransform().getRotation();
        }
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - t0).count();
    for (btRigidBody* b : bodies) world.removeRigidBody(b);
    for (auto& o : objects)
        if (!btRigidBody::upcast(o.get())) world.removeCollisionObject(o.get());
    return {seconds, inStep.seconds};
}

void BM_CityOfFallingBodies(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    const Settings settings = ProjectPhysics();
    const int count = static_cast<int>(state.range(0));
    double ours = 1e30, bare = 1e30, stepOnly = 1e30, oursBullet = 1e30, bareBullet = 1e30;
    for (auto _ : state) {
        const Timing o = OursSeconds(count);
        const Timing b = BareSeconds(count, settings, true);
        const Timing s = BareSeconds(count, settings, false);
        ours = std::min(ours, o.seconds);
        bare = std::min(bare, b.seconds);
        stepOnly = std::min(stepOnly, s.seconds);
        oursBullet = std::min(oursBullet, o.inBullet);
        bareBullet = std::min({bareBullet, b.inBullet, s.inBullet});
        state.SetIterationTime(o.seconds);
    }
    state.counters["ratio"] = ours / bare;
    state.counters["bullet_ratio"] = oursBullet / bareBullet;
    state.counters["step_only_ratio"] = ours / stepOnly;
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
