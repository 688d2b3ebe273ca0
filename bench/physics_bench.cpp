// 500, 1,000 and 2,000 mixed bodies falling onto a static city of boxes for 300 steps, through our
// components (with a contact listener on every body, so that every contact is dispatched) and
// through a bare Bullet world built from the same shapes, poses and settings (the project's solver
// iterations, sleep threshold, contact offset and bounce threshold on both sides). After each step the bare
// side does the least a game on bare Bullet does for the same listeners: it reads the touching pairs from the
// manifolds, tells each body's listener of its contacts (enter, stay, exit against the last step's pairs) and
// copies the moved bodies' poses out.
//
// Before timing, both worlds are built once, described (world and solver settings, and every
// object's shape, flags, friction, damping, mass, sleeping and activation after the first step) and
// compared; the run stops with the differences if they do not match. That run also counts the work
// Bullet did on each side (touching manifolds, contact points, awake bodies over the 300 steps).
//
// Then seven rounds each build the three sides afresh (ours, bare with the game work, bare stepping
// alone) and step them in turn, one step each, the first of each turn rotating, so that whatever else
// the machine runs meanwhile falls on all three alike. Each step is timed in the thread's CPU time
// (which a busy machine does not stretch with waits for a core) and in wall time. Counters, each the
// median over the rounds of that round's ours-over-bare:
// - ratio: the whole step in CPU time, over bare Bullet with that game work; ratio_min, ratio_max;
// - wall_ratio: the same in wall time;
// - bullet_ratio: CPU time inside Bullet's own step only (both worlds timed by its tick callbacks);
// - step_only_ratio: the whole step, over bare Bullet stepping alone;
// - contacts_ratio, awake_ratio: the work counted in the first run, ours over bare.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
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
#include "engine/physics/internal/PhysicsWorld.h"  // its Bullet world, to time and describe it

using namespace engine;

namespace {

constexpr int kSteps = 300;
constexpr int kRounds = 7;
constexpr int kBlocks = 10;  // the city is kBlocks x kBlocks buildings on a ground slab
constexpr float kDt = 0.02f;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
    float sleepSpeed = 0;       // m/s and rad/s
    float contactDistance = 0;  // both sides' contact offsets, m
    float bounceThreshold = 0;  // m/s
};

Settings ProjectPhysics() {
    RegisterProjectTypes();
    if (!ProjectSettings::IsLoaded()) ProjectSettings::Load();
    const PhysicsSettings& p = ProjectSettings::Data().physics;
    Physics::SetSolverIterations(p.solverIterations);
    Physics::SetSleepThreshold(p.sleepThreshold);
    Physics::SetDefaultContactOffset(p.defaultContactOffset);
    Physics::SetBounceThreshold(p.bounceThreshold);
    return {Physics::SolverIterations(), std::sqrt(2.0f * Physics::SleepThreshold()),
            2.0f * Physics::DefaultContactOffset(), Physics::BounceThreshold()};
}

// Thread CPU time spent inside a world's own steps, from its tick callbacks.
struct InStep {
    double start = 0;
    double seconds = 0;
    static void Pre(btDynamicsWorld* w, btScalar) {
        static_cast<InStep*>(w->getWorldUserInfo())->start = ThreadSeconds();
    }
    static void Post(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<InStep*>(w->getWorldUserInfo());
        self->seconds += ThreadSeconds() - self->start;
    }
    void Hook(btDynamicsWorld& w) {
        w.setInternalTickCallback(&InStep::Pre, this, true);
        w.setInternalTickCallback(&InStep::Post, this, false);
    }
};

// What Bullet did over a run.
struct Work {
    long manifolds = 0;  // touching, summed over the steps
    long points = 0;
    long awake = 0;  // awake bodies, summed over the steps
    void Count(btDiscreteDynamicsWorld& w) {
        btDispatcher& d = *w.getDispatcher();
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const int n = d.getManifoldByIndexInternal(i)->getNumContacts();
            manifolds += n > 0;
            points += n;
        }
        for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = w.getCollisionObjectArray()[i];
            awake += btRigidBody::upcast(o) && o->isActive();
        }
    }
};

// Everything about a world and its objects that decides how much work its step does, one line per
// setting and one per kind of object, with how many objects share that line.
std::map<std::string, int> Describe(btDiscreteDynamicsWorld& w) {
    std::map<std::string, int> out;
    char line[640];
    const btContactSolverInfo& s = w.getSolverInfo();
    std::snprintf(line, sizeof line,
                  "solver iterations %d mode %d splitImpulse %d threshold %.4g erp %.4g erp2 %.4g "
                  "sor %.4g cfm %.4g tau %.4g damping %.4g friction %.4g restitution %.4g warmstart %.4g "
                  "linearSlop %.4g restitutionThreshold %d batch %d residual %.4g restitutionVelocity %.4g",
                  s.m_numIterations, s.m_solverMode, s.m_splitImpulse, s.m_splitImpulsePenetrationThreshold,
                  s.m_erp, s.m_erp2, s.m_sor, s.m_globalCfm, s.m_tau, s.m_damping, s.m_friction,
                  s.m_restitution, s.m_warmstartingFactor, s.m_linearSlop,
                  s.m_restingContactRestitutionThreshold, s.m_minimumSolverBatchSize,
                  s.m_leastSquaresResidualThreshold, s.m_restitutionVelocityThreshold);
    ++out[line];
    const auto* dispatcher = static_cast<btCollisionDispatcher*>(w.getDispatcher());
    const btVector3 g = w.getGravity();
    std::snprintf(
        line, sizeof line,
        "world broadphase %s pairCache %s dispatcherFlags %d forceAllAabbs %d syncAllMotionStates %d "
        "speculativeRestitution %d gravity %.4g %.4g %.4g deactivationTime %.4g contactBreaking %.4g",
        typeid(*w.getBroadphase()).name(), typeid(*w.getPairCache()).name(), dispatcher->getDispatcherFlags(),
        w.getForceUpdateAllAabbs(), w.getSynchronizeAllMotionStates(),
        w.getApplySpeculativeContactRestitution(), g.x(), g.y(), g.z(), gDeactivationTime,
        gContactBreakingThreshold);
    ++out[line];
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        const btCollisionShape* shape = o->getCollisionShape();
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        int n = std::snprintf(
            line, sizeof line,
            "object shape %s aabb %.4g %.4g %.4g margin %.4g flags %d state %d friction %.4g rolling %.4g "
            "spinning %.4g restitution %.4g processing %.4g breaking %.4g ccd %.4g %.4g anisotropic %d",
            shape->getName(), e.x(), e.y(), e.z(), shape->getMargin(), o->getCollisionFlags(),
            o->getActivationState(), o->getFriction(), o->getRollingFriction(), o->getSpinningFriction(),
            o->getRestitution(), o->getContactProcessingThreshold(),
            shape->getContactBreakingThreshold(gContactBreakingThreshold), o->getCcdMotionThreshold(),
            o->getCcdSweptSphereRadius(), o->hasAnisotropicFriction());
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            const btVector3 inertia = b->getInvInertiaDiagLocal(), gravity = b->getGravity();
            const btVector3 lf = b->getLinearFactor(), af = b->getAngularFactor();
            std::snprintf(
                line + n, sizeof line - static_cast<size_t>(n),
                " body invMass %.4g invInertia %.4g %.4g %.4g damping %.4g %.4g sleeping %.4g %.4g "
                "gravity %.4g %.4g %.4g flags %d factors %.4g %.4g %.4g %.4g %.4g %.4g motionState %d "
                "constraints %d",
                b->getInvMass(), inertia.x(), inertia.y(), inertia.z(), b->getLinearDamping(),
                b->getAngularDamping(), b->getLinearSleepingThreshold(), b->getAngularSleepingThreshold(),
                gravity.x(), gravity.y(), gravity.z(), b->getFlags(), lf.x(), lf.y(), lf.z(), af.x(), af.y(),
                af.z(), b->getMotionState() != nullptr, b->getNumConstraintRefs());
        }
        ++out[line];
    }
    return out;
}

class ContactCounter : public Behaviour {
  public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& c) override { contacts += c.ContactCount(); }
    void OnCollisionStay(const Collision& c) override { contacts += c.ContactCount(); }
};

class OursWorld {
  public:
    explicit OursWorld(int count) {
        PhysicsModule::Install(runtime_);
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
        runtime_.Tick(0);  // creation callbacks, no step
    }
    void Step() { runtime_.Tick(kDt); }
    btDiscreteDynamicsWorld& Bullet() { return PhysicsModule::Instance()->World().Bullet(); }

  private:
    Runtime runtime_;
};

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

class BareWorld {
  public:
    BareWorld(int count, const Settings& settings, bool gameWork)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_), gameWork_(gameWork) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo().m_numIterations = settings.solverIterations;
        world_.getSolverInfo().m_restitutionVelocityThreshold = settings.bounceThreshold;
        // Contact points kept within both sides' offsets, as a distance (Bullet reads the global when it
        // makes a manifold and grows a box for the broadphase).
        dispatcher_.setDispatcherFlags(dispatcher_.getDispatcherFlags() &
                                       ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
        gContactBreakingThreshold = settings.contactDistance;
        // The same friction (0.6 after Bullet multiplies the pair) and sleeping as our bodies use.
        const float friction = std::sqrt(0.6f);
        for (const Building& b : City()) {
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes_.back().get());
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            o->setFriction(friction);
            o->forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(o.get());
            objects_.push_back(std::move(o));
        }
        for (const Falling& f : Bodies(count)) {
            if (f.kind == 0) shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            if (f.kind == 1) shapes_.push_back(std::make_unique<btSphereShape>(0.5f));
            if (f.kind == 2) shapes_.push_back(std::make_unique<btCapsuleShape>(0.5f, 0.5f));
            btVector3 inertia;
            shapes_.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes_.back().get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(f.position.x, f.position.y, f.position.z));
            info.m_friction = friction;
            info.m_linearSleepingThreshold = settings.sleepSpeed;
            info.m_angularSleepingThreshold = settings.sleepSpeed;
            auto body = std::make_unique<btRigidBody>(info);
            // Gravity per body, as ours applies it.
            body->setFlags(BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, -9.81f, 0));
            listeners_.push_back(std::make_unique<BareListener>());
            body->setUserPointer(listeners_.back().get());
            world_.addRigidBody(body.get());
            bodies_.push_back(body.get());
            objects_.push_back(std::move(body));
        }
    }
    ~BareWorld() {
        for (btRigidBody* b : bodies_) world_.removeRigidBody(b);
        for (auto& o : objects_)
            if (!btRigidBody::upcast(o.get())) world_.removeCollisionObject(o.get());
    }
    void Step() {
        world_.stepSimulation(kDt, 0, kDt);
        if (!gameWork_) return;
        contacts_.AfterStep(dispatcher_);
        for (btRigidBody* b : bodies_) {
            if (!b->isActive()) continue;
            auto* l = static_cast<BareListener*>(b->getUserPointer());
            l->position = b->getWorldTransform().getOrigin();
            l->rotation = b->getWorldTransform().getRotation();
        }
    }
    btDiscreteDynamicsWorld& Bullet() { return world_; }

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    bool gameWork_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btRigidBody*> bodies_;
    std::vector<std::unique_ptr<BareListener>> listeners_;
    BareContacts contacts_;
};

struct Timing {
    double cpu = 0, wall = 0;  // the whole of the 300 steps
    double inBullet = 0;       // CPU time
};

// One step of a world, timed into its side's total.
template <class World>
void TimedStep(World& world, Timing& t) {
    const double cpu0 = ThreadSeconds(), wall0 = WallSeconds();
    world.Step();
    t.cpu += ThreadSeconds() - cpu0;
    t.wall += WallSeconds() - wall0;
}

// The three sides built afresh and stepped in turn, one step each, the first of each turn rotating:
// whatever the machine does meanwhile falls on all three alike.
void RunRound(int count, const Settings& settings, Timing (&t)[3]) {
    OursWorld ours(count);
    BareWorld bare(count, settings, true), stepOnly(count, settings, false);
    InStep in[3];
    in[0].Hook(ours.Bullet());
    in[1].Hook(bare.Bullet());
    in[2].Hook(stepOnly.Bullet());
    for (int i = 0; i < kSteps; ++i)
        for (int k = 0; k < 3; ++k) {
            const int side = (i + k) % 3;
            if (side == 0) TimedStep(ours, t[0]);
            if (side == 1) TimedStep(bare, t[1]);
            if (side == 2) TimedStep(stepOnly, t[2]);
        }
    for (int k = 0; k < 3; ++k) t[k].inBullet = in[k].seconds;
}

// Steps both worlds through the run untimed: their descriptions after the first step must match.
template <class World>
std::map<std::string, int> Check(World& world, Work& work) {
    world.Step();
    auto description = Describe(world.Bullet());
    work.Count(world.Bullet());
    for (int i = 1; i < kSteps; ++i) {
        world.Step();
        work.Count(world.Bullet());
    }
    return description;
}

std::string Differences(const std::map<std::string, int>& ours, const std::map<std::string, int>& bare) {
    std::string out;
    for (const auto& [line, n] : ours)
        if (auto it = bare.find(line); it == bare.end() || it->second != n)
            out += "ours " + std::to_string(n) + "x: " + line + "\n";
    for (const auto& [line, n] : bare)
        if (auto it = ours.find(line); it == ours.end() || it->second != n)
            out += "bare " + std::to_string(n) + "x: " + line + "\n";
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_CityOfFallingBodies(benchmark::State& state) {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    const Settings settings = ProjectPhysics();
    const int count = static_cast<int>(state.range(0));
    Work oursWork, bareWork;
    std::map<std::string, int> oursSetup, bareSetup;
    {
        OursWorld ours(count);
        oursSetup = Check(ours, oursWork);
    }
    {
        BareWorld bare(count, settings, true);
        bareSetup = Check(bare, bareWork);
    }
    const std::string diff = Differences(oursSetup, bareSetup);
    if (!diff.empty()) {
        std::fputs(diff.c_str(), stderr);
        state.SkipWithError("the two Bullet worlds are not set up alike");
        return;
    }
    std::vector<double> ratio, wallRatio, bulletRatio, stepOnlyRatio;
    double bareCpu = 1e30;
    for (auto _ : state) {
        Timing t[3];  // ours, bare with the game work, bare stepping alone
        RunRound(count, settings, t);
        ratio.push_back(t[0].cpu / t[1].cpu);
        wallRatio.push_back(t[0].wall / t[1].wall);
        bulletRatio.push_back(t[0].inBullet / t[1].inBullet);
        stepOnlyRatio.push_back(t[0].cpu / t[2].cpu);
        bareCpu = std::min(bareCpu, t[1].cpu);
        state.SetIterationTime(t[0].cpu);
    }
    state.counters["ratio"] = Median(ratio);
    state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
    state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
    state.counters["wall_ratio"] = Median(wallRatio);
    state.counters["bullet_ratio"] = Median(bulletRatio);
    state.counters["step_only_ratio"] = Median(stepOnlyRatio);
    state.counters["bare_ms"] = bareCpu * 1000.0;
    state.counters["contacts_ratio"] =
        static_cast<double>(oursWork.points) / static_cast<double>(bareWork.points);
    state.counters["awake_ratio"] = static_cast<double>(oursWork.awake) / static_cast<double>(bareWork.awake);
}
BENCHMARK(BM_CityOfFallingBodies)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds);

}  // namespace

BENCHMARK_MAIN();
