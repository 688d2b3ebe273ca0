/*
 * Simulates particles on the CPU. Step ages and moves the living ones, then spends the elapsed
 * time on the start delay and the emission cycle; RunEmission turns each stretch of the cycle into
 * Emit calls, and EmitOne places a single particle. Play, Stop and Pause steer this through state_
 * and the cycle counters, while Simulate calls Step itself. Positions are stored in the simulation
 * space, and world position, size and colour are derived when asked for.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/Registry.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kFixedStep = 0.02f;
}  // namespace

// Equal ends draw no random number, so constants leave the random sequence alone.
float MinMaxFloat::Pick() const { return min == max ? min : Random::Range(min, max); }

// A single draw blends all channels together, so the result lies on the line between the two
// colours.
Color MinMaxColor::Pick() const { return min == max ? min : Color::Lerp(min, max, Random::Value()); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> out{this};
    if (!withChildren || !GetGameObject()) return out;
    for (ParticleSystem* p : GetGameObject()->GetComponentsInChildren<ParticleSystem>(false))
        if (p != this) out.push_back(p);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        // Resuming in mid-cycle keeps the time, the remaining delay and the burst counts.
        if (p->state_ == State::Paused && !p->cycleEnded_) {
            p->state_ = State::Playing;
            continue;
        }
        if (p->state_ == State::Playing && !p->cycleEnded_) continue;
        // Reached when stopped, or when a cycle has ended, even if its last particles are still
        // alive; those stay and a new cycle starts beside them.
        p->state_ = State::Playing;
        p->time_ = 0;
        p->delayLeft_ = p->main.startDelay.Pick();
        p->emitAccumulator_ = 0;
        p->cycleEnded_ = false;
        p->burstCyclesDone_.assign(p->emission.bursts.size(), 0);
        // Forgets the old position, so that distance covered before this start emits nothing.
        p->hasLastPosition_ = false;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        // Particles that are not cleared live on: Step skips a stopped system only when it has no
        // particles, so the rest keep moving until they expire.
        p->state_ = State::Stopped;
        p->time_ = 0;
        p->cycleEnded_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->particles_.clear();
            p->state_ = State::Stopped;
        }
        // The loop already visits the children, so Play must not do so again.
        if (p->state_ == State::Stopped) p->Play(false);
        // Step returns at once for a paused system, and the previous Simulate call left it paused.
        p->state_ = State::Playing;
        if (fixedTimeStep) {
            float left = t;
            // Splits t into fixed steps: 0.05 becomes 0.02, 0.02 and 0.01. The small threshold
            // stops rounding leftovers from causing an extra step.
            while (left > 1e-6f) {
                const float dt = std::min(kFixedStep, left);
                p->Step(dt);
                left -= dt;
            }
        } else {
            p->Step(t);
        }
        // A simulated system holds still until played.
        p->state_ = State::Paused;
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem* p) { return p->IsEmitting() || !p->particles_.empty(); };
    if (alive(this)) return true;
    if (!withChildren || !GetGameObject()) return false;
    for (const ParticleSystem* p : GetGameObject()->GetComponentsInChildren<ParticleSystem>(false))
        if (alive(p)) return true;
    return false;
}

bool ParticleSystem::IsEmitting() const { return state_ == State::Playing && !cycleEnded_; }

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    particles_ = std::move(particles);
    // The limit is clamped at 0, since a negative one would turn into a huge size when cast.
    if (static_cast<int>(particles_.size()) > main.maxParticles)
        particles_.resize(static_cast<size_t>(std::max(0, main.maxParticles)));
}

float ParticleSystem::ScaleFactor() const {
    const Transform* t = GetTransform();
    if (!t) return 1.0f;
    const Vector3 s = t->LossyScale();
    // Particles have one size, so the three axes are averaged: a scale of (2, 1, 3) gives 2.
    // Absolute values keep mirrored axes from cancelling out.
    return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3.0f;
}

void ParticleSystem::EmitOne() {
    // A full system drops new particles silently; older ones are not replaced.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 pos = Vector3::Zero();
    Vector3 dir = Vector3::Forward();
    if (shape.enabled) {
        // The inner edge as a fraction of the radius. A thickness of 0.25 gives 0.75, so a sphere
        // of radius 2 emits between 1.5 and 2 from its centre.
        const float inner = Mathf::Clamp01(1.0f - shape.radiusThickness);
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                dir = Random::OnUnitSphere();
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                pos = dir * (shape.radius * Random::Range(inner, 1.0f));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                const Vector2 q = Random::InsideUnitCircle();
                // The clamp keeps the tangent finite and positive for wide angles.
                const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                const float len = std::sqrt(q.x * q.x + q.y * q.y);
                // Stretches the random point so that its distance runs from `inner` to 1. With
                // inner 0.5 and len 0.5 the target is 0.75, so ring is 1.5. A point exactly at the
                // centre stays there, which avoids dividing by zero.
                const float ring = len > 0 ? Mathf::Lerp(inner, 1.0f, len) / len : 0.0f;
                pos = Vector3{q.x * ring, q.y * ring, 0} * shape.radius;
                // Directions fan out with the distance from the axis.
                dir = Vector3{q.x * ring * spread, q.y * ring * spread, 1.0f}.Normalized();
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = Vector3{Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)};
                dir = Vector3::Forward();
                break;
            case ParticleSystemShapeType::Circle: {
                const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
                dir = Vector3{std::cos(a), std::sin(a), 0};
                pos = dir * (shape.radius * Random::Range(inner, 1.0f));
                break;
            }
        }
        // The offset is added after scaling, so shape.scale does not affect it. The direction is
        // left unscaled.
        pos = Vector3::Scale(pos, shape.scale) + shape.position;
        if (shape.randomDirectionAmount > 0)
            dir = Vector3::Lerp(dir, Random::OnUnitSphere(), Mathf::Clamp01(shape.randomDirectionAmount)).Normalized();
    }
    Particle p;
    const float speed = main.startSpeed.Pick();
    // The lifetime must stay above zero because WorldSize and CurrentColor divide by it.
    p.startLifetime = std::max(1e-4f, main.startLifetime.Pick());
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Pick();
    p.startColor = main.startColor.Pick();
    p.rotation = main.startRotation.Pick();
    p.position = pos;
    p.velocity = dir * speed;
    // World particles are converted once, at birth, so later movement of the system does not drag
    // them along. Their size takes the scale here, which is why WorldSize applies it to local
    // particles only.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        if (const Transform* t = GetTransform()) {
            const Matrix4x4& m = t->LocalToWorldMatrix();
            p.position = m.MultiplyPoint3x4(pos);
            p.velocity = m.MultiplyVector(p.velocity);
            p.startSize *= ScaleFactor();
        }
    }
    particles_.push_back(p);
}

void ParticleSystem::RunEmission(float previousTime, float dt) {
    const float now = previousTime + dt;
    if (emission.enabled) {
        // Uses the middle of the rate range and carries the fraction over to later steps. A rate
        // of 5 to 15 with dt = 0.02 adds 0.2 each time, or about one particle every five steps.
        emitAccumulator_ += std::max(0.0f, (emission.rateOverTime.min + emission.rateOverTime.max) * 0.5f) * dt;
        const int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        // The burst list can change while playing; the counters follow its size so that the index
        // below stays valid.
        if (burstCyclesDone_.size() != emission.bursts.size()) burstCyclesDone_.resize(emission.bursts.size(), 0);
        for (size_t i = 0; i < emission.bursts.size(); ++i) {
            const ParticleBurst& b = emission.bursts[i];
            int& done = burstCyclesDone_[i];
            // With endless cycles an interval of 0 would keep the loop below from ending.
            const float interval = std::max(b.repeatInterval, 1e-3f);
            // Catches up on everything due by now. With time 0, interval 0.01 and 3 cycles, a step
            // reaching 0.025 fires all three, at 0, 0.01 and 0.02.
            while ((b.cycleCount <= 0 || done < b.cycleCount) && b.time + done * interval <= now) {
                if (b.probability >= 1.0f || Random::Value() <= b.probability) Emit(b.count);
                // A repeat that loses the probability draw still counts, so it is not tried again.
                ++done;
            }
        }
    }
}

void ParticleSystem::Step(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    if (state_ == State::Stopped && particles_.empty()) return;
    dt *= main.simulationSpeed;

    Vector3 gravity{0, -kGravity * main.gravityModifier, 0};
    // Local particles move along the system's axes, so world down is turned into them; otherwise
    // gravity would tilt with the object.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && GetTransform())
        gravity = GetTransform()->InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under maxParticles are free for this
    // step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (state_ != State::Playing) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay is passed on to emission: with 0.01 left and dt = 0.03, the cycle
        // starts with 0.02.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!cycleEnded_) {
        // The minimum length keeps a zero duration from stalling the loop below.
        const float duration = std::max(main.duration, 0.05f);
        float left = dt;
        while (left > 0 && !cycleEnded_) {
            // Emission is cut at the end of the cycle, so a long step still fires the bursts of
            // the next one. With duration 1, time 0.9 and dt 0.3, the pieces are 0.1 and 0.2.
            const float chunk = std::min(left, duration - time_);
            RunEmission(time_, chunk);
            time_ += chunk;
            left -= chunk;
            if (time_ >= duration - 1e-6f) {
                if (main.loop) {
                    time_ = 0;
                    burstCyclesDone_.assign(emission.bursts.size(), 0);
                } else {
                    time_ = duration;
                    cycleEnded_ = true;
                }
            }
        }
        if (emission.enabled && emission.rateOverDistance > 0 &&
            main.simulationSpace == ParticleSystemSimulationSpace::World && GetTransform()) {
            const Vector3 here = GetTransform()->Position();
            // The first step after Play only records the position, as there is nothing yet to
            // measure from.
            if (hasLastPosition_) {
                emitAccumulator_ += Vector3::Distance(here, lastPosition_) * emission.rateOverDistance;
                const int n = static_cast<int>(emitAccumulator_);
                emitAccumulator_ -= static_cast<float>(n);
                Emit(n);
            }
            lastPosition_ = here;
            hasLastPosition_ = true;
        }
    }
    // A finished system keeps playing until its last particle dies, so that Step goes on ageing
    // them.
    if (cycleEnded_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World || !GetTransform()) return p.position;
    return GetTransform()->LocalToWorldMatrix().MultiplyPoint3x4(p.position);
}

float ParticleSystem::WorldSize(const Particle& p) const {
    float size = main.simulationSpace == ParticleSystemSimulationSpace::World ? p.startSize : p.startSize * ScaleFactor();
    if (sizeOverLifetime.enabled) {
        // Age runs from 0 at birth to 1 at death: 2 seconds left of 5 gives 0.6, and a size going
        // from 1 to 0 is then at 0.4.
        const float age = 1.0f - p.remainingLifetime / p.startLifetime;
        size *= Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, age);
    }
    return size;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    const float age = 1.0f - p.remainingLifetime / p.startLifetime;
    // The gradient multiplies the start colour, so each particle keeps its own picked tint while
    // fading.
    return p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, age);
}

Bounds ParticleSystem::GetBounds() const {
    const Vector3 here = GetTransform() ? GetTransform()->Position() : Vector3::Zero();
    // Starts at the system's position, so without particles the box is that single point.
    Bounds b(here, Vector3::Zero());
    float biggest = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(WorldPosition(p));
        biggest = std::max(biggest, WorldSize(p));
    }
    // The loop gathers centres only, so the box is widened by the largest size found.
    b.Expand(biggest);
    return b;
}

void ParticleSystem::Awake() {}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    render_detail::GetRegistry().particles.Add(this);
    // Runs on each enable, not just the first. OnDisable stops and clears the system, so this
    // starts a fresh cycle.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    render_detail::GetRegistry().particles.Remove(this);
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
