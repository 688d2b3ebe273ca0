/*
 * Static front to the current PhysicsWorld: it keeps the global settings in file-level variables
 * and turns query arguments into a filter and, for sweeps and overlaps, a Bullet shape with its
 * pose. Queries fetch the world through QueryWorld, which prepares it first, and report no hit or
 * an empty list when there is none. Settings are stored before a live world is told, so they hold
 * without one too. The NonAlloc and Check forms are built on the functions that return lists.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

// Kept outside the world so that the app can set it before the module exists.
Vector3 g_gravity{0.0f, -9.81f, 0.0f};
// The setters below keep these in range: at least 1 iteration, at least 0.0001 for the contact
// offset, and no negative sleep or bounce threshold.
int g_solverIterations = 6;
float g_sleepThreshold = 0.005f;
float g_contactOffset = 0.01f;
float g_bounceThreshold = 2.0f;

QueryFilter Filter(LayerMask mask, QueryTriggerInteraction q, const Transform* ignore = nullptr) {
    QueryFilter f;
    f.mask = mask.value;
    // An explicit Collide wins over the global switch; UseGlobal follows queriesHitTriggers at the
    // time of the call, and any other value leaves triggers out.
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    f.ignore = ignore;
    return f;
}

PhysicsWorld* QueryWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Every query has to pass through here, as the world must be prepared before it is asked
    // anything. Callers still check the result for null.
    if (w) w->PrepareQuery();
    return w;
}

template <class T>
int CopyOut(const std::vector<T>& found, std::span<T> results) {
    // Hits beyond the span are dropped and the return value counts what was written, not what was
    // found: 5 hits into a span of 3 give 3. An empty span gives 0.
    const size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

// A capsule between two sphere centres, as a shape along y and the pose that lays it on the segment.
btCapsuleShape CapsuleBetween(const Vector3& p0, const Vector3& p1, float radius, btTransform& pose) {
    // Points (0,0,0) and (0,2,0) with radius 0.5 give a pose centred on (0,1,0) and a height of 2;
    // with the two round ends the capsule is 3 long.
    const Vector3 d = p1 - p0;
    // Coinciding points give no direction to turn towards, so Up stands in. The height is then 0
    // and the capsule is just a sphere, for which the rotation does not matter.
    pose = MakePose((p0 + p1) * 0.5f,
                    Quaternion::FromToRotation(Vector3::Up(), d.SqrMagnitude() > 0 ? d : Vector3::Up()));
    // Bullet's capsule height is the distance between the sphere centres and leaves out the caps,
    // so the radius must not be added.
    return btCapsuleShape(radius, d.Magnitude());
}

std::vector<Collider*> OverlapWith(btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                                   QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // The shape is only borrowed for the call, which lets the callers keep it on their stack.
    if (PhysicsWorld* w = QueryWorld()) w->Overlap(shape, pose, Filter(mask, q), out);
    return out;
}

}  // namespace

Vector3 Physics::Gravity() {
    return g_gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    g_gravity = gravity;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

int Physics::SolverIterations() {
    return g_solverIterations;
}

void Physics::SetSolverIterations(int iterations) {
    // Zero or negative counts become 1, since with no iterations the solver would not resolve
    // contacts or joints.
    g_solverIterations = std::max(1, iterations);
    // ApplySolverSettings is given no value, so the variable has to be written before this call.
    // The sleep and bounce setters follow the same order.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ApplySolverSettings();
}

float Physics::SleepThreshold() {
    return g_sleepThreshold;
}

void Physics::SetSleepThreshold(float threshold) {
    g_sleepThreshold = std::max(0.0f, threshold);
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ApplySolverSettings();
}

float Physics::DefaultContactOffset() {
    return g_contactOffset;
}

void Physics::SetDefaultContactOffset(float offset) {
    // Bullet needs some distance to keep resting contacts from one step to the next.
    g_contactOffset = std::max(0.0001f, offset);
    // This static call is made even without a world; the next one brings an existing world in line
    // with the new offset.
    PhysicsWorld::ApplyContactOffset();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ApplyContactOffsetToWorld();
}

float Physics::BounceThreshold() {
    return g_bounceThreshold;
}

void Physics::SetBounceThreshold(float speed) {
    g_bounceThreshold = std::max(0.0f, speed);
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ApplySolverSettings();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    // The caller wants only a yes or no, so the hit details are filled in here and dropped.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction q, const Transform* ignore) {
    PhysicsWorld* w = QueryWorld();
    // Of the public queries here, only this overload passes a transform to ignore; the others
    // leave it null in the filter. Without a world the result is false and hit keeps its old
    // contents.
    return w && w->Raycast(origin, direction, maxDistance, Filter(mask, q, ignore), &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = QueryWorld()) w->RaycastAll(origin, direction, maxDistance, Filter(mask, q), hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, mask, q);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    // The full list is gathered first, so the span limits what is handed back and not the work of
    // the query.
    return CopyOut(RaycastAll(origin, direction, maxDistance, mask, q), results);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, LayerMask mask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, mask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction q) {
    // The direction is passed at its full length, not as a unit vector, and that length is also
    // the reach: (0,0,0) to (3,0,4) gives direction (3,0,4) and distance 5.
    const Vector3 d = end - start;
    return Raycast(start, d, hit, d.Magnitude(), mask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsWorld* w = QueryWorld();
    btSphereShape shape(radius);
    // Sweep takes two outputs, a single hit and a list. The plain casts pass the hit and a null
    // list, the All casts the reverse. A sphere looks the same however it is turned, so the
    // identity rotation will do.
    return w && w->Sweep(shape, MakePose(origin, Quaternion::Identity()), direction, maxDistance,
                         Filter(mask, q), &hit, nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    btSphereShape shape(radius);
    if (PhysicsWorld* w = QueryWorld())
        w->Sweep(shape, MakePose(origin, Quaternion::Identity()), direction, maxDistance, Filter(mask, q),
                 nullptr, &hits);
    return hits;
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                          QueryTriggerInteraction q) {
    PhysicsWorld* w = QueryWorld();
    btTransform pose;
    // CapsuleBetween also writes pose, so it must run before the sweep reads it.
    btCapsuleShape shape = CapsuleBetween(point1, point2, radius, pose);
    return w && w->Sweep(shape, pose, direction, maxDistance, Filter(mask, q), &hit, nullptr);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    btTransform pose;
    btCapsuleShape shape = CapsuleBetween(point1, point2, radius, pose);
    // The sweep starts from the pose computed above, and the capsule keeps that orientation while
    // it moves along direction.
    if (PhysicsWorld* w = QueryWorld())
        w->Sweep(shape, pose, direction, maxDistance, Filter(mask, q), nullptr, &hits);
    return hits;
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* w = QueryWorld();
    // Bullet's box also takes half extents, so nothing is halved: (1,1,1) is a cube with sides of
    // 2.
    btBoxShape shape(ToBt(halfExtents));
    return w && w->Sweep(shape, MakePose(center, orientation), direction, maxDistance, Filter(mask, q), &hit,
                         nullptr);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    btBoxShape shape(ToBt(halfExtents));
    if (PhysicsWorld* w = QueryWorld())
        w->Sweep(shape, MakePose(center, orientation), direction, maxDistance, Filter(mask, q), nullptr,
                 &hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
    btSphereShape shape(radius);
    // OverlapWith fetches and prepares the world itself, so the overlap functions only supply a
    // shape and its pose.
    return OverlapWith(shape, MakePose(position, Quaternion::Identity()), mask, q);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   LayerMask mask, QueryTriggerInteraction q) {
    return CopyOut(OverlapSphere(position, radius, mask, q), results);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask mask,
                                           QueryTriggerInteraction q) {
    btBoxShape shape(ToBt(halfExtents));
    return OverlapWith(shape, MakePose(center, orientation), mask, q);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation, LayerMask mask,
                                QueryTriggerInteraction q) {
    // The arguments change places here: orientation follows results in this signature but comes
    // straight after halfExtents in OverlapBox.
    return CopyOut(OverlapBox(center, halfExtents, orientation, mask, q), results);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               LayerMask mask, QueryTriggerInteraction q) {
    btTransform pose;
    btCapsuleShape shape = CapsuleBetween(point0, point1, radius, pose);
    return OverlapWith(shape, pose, mask, q);
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, LayerMask mask, QueryTriggerInteraction q) {
    return CopyOut(OverlapCapsule(point0, point1, radius, mask, q), results);
}

bool Physics::CheckSphere(const Vector3& position, float radius, LayerMask mask, QueryTriggerInteraction q) {
    // Runs the whole overlap query and only then tests for an empty list, so a check costs as much
    // as the overlap itself.
    return !OverlapSphere(position, radius, mask, q).empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, LayerMask mask,
                           QueryTriggerInteraction q) {
    return !OverlapCapsule(start, end, radius, mask, q).empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       LayerMask mask, QueryTriggerInteraction q) {
    return !OverlapBox(center, halfExtents, orientation, mask, q).empty();
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // A pair needs two different colliders; null or a collider paired with itself is silently
    // passed over.
    if (!a || !b || a == b) return;
    // The pair is handed to the world alone, with no copy here, so the call has no effect without
    // a world. GetIgnoreCollision then answers false.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetIgnored(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && a && b && w->IsIgnored(*a, *b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Layers stores whether two layers collide, the opposite of ignore, hence the negation here
    // and in GetIgnoreLayerCollision. This setting is kept even without a world.
    Layers::SetCollide(layer1, layer2, !ignore);
    // Filtering was decided under the old layer table, so a live world has to go over it again
    // once the table has changed.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !Layers::Collide(layer1, layer2);
}

void Physics::SyncTransforms() {
    // Lets callers bring the world up to date at a moment of their choosing; without a world it
    // does nothing.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncAll();
}

}  // namespace engine
