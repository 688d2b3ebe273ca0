/*
 * Keeps a rectangle's anchored layout and its Transform local position in agreement. Setters first
 * call Sync, which takes in moves made through the base API, then change one value and call Apply,
 * which writes the local position and syncs the children. The synced fields record the position,
 * parent and parent rect of the last agreement, and Sync compares against them to tell which side
 * has changed. Sizes are not stored but derived from the parent rect, the anchors and the size
 * delta, so size queries walk up the chain of parents.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/UiCast.h"

namespace engine {

namespace {
float& At(Vector2& v, RectTransform::Axis a) {
    return a == RectTransform::Axis::Horizontal ? v.x : v.y;
}
float At(const Vector2& v, RectTransform::Axis a) {
    return a == RectTransform::Axis::Horizontal ? v.x : v.y;
}
}  // namespace

RectTransform* RectTransform::ParentRectTransform() const {
    Transform* parent = Parent();
    if (!parent) return nullptr;
    // The dynamic type is part of the cache key because the same address can show another type,
    // for instance while an object is being built or destroyed, and the cast result would then
    // differ.
    const std::type_info* type = &typeid(*parent);
    if (parent != castParent_ || type != castParentType_) {
        parentRect_ = UiCast<RectTransform>(parent);
        castParent_ = parent;
        castParentType_ = type;
    }
    return parentRect_;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = ParentRectTransform();
    return p ? p->GetRect() : Rect{};
}

// Finds the point that anchoredPosition is measured from: the pivot fraction of the way between
// the two anchors. With a parent rect from -100 to 100, anchors 0 and 1 and pivot 0.25, it lies at
// -50.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    const Vector2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    const Vector2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

// Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give 180. When the anchors
// coincide, the size delta is the size itself.
Vector2 RectTransform::Size() const {
    const Rect pr = ParentRect();
    return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::GetRect() const {
    const Vector2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Sync() const {
    const Transform* parent = Parent();
    const Rect pr = ParentRect();
    Vector3 local = LocalPosition();
    bool rectMoved = false;
    // This test comes first, so a changed local position wins even when the parent has changed as
    // well: the anchored value follows the position instead of overwriting it.
    if (!(local == syncedLocal_)) {
        // Moved through the Transform API (or re-parented keeping its world place).
        const Vector2 ref = AnchorReference(pr);
        anchored_ = {local.x - ref.x, local.y - ref.y};
    } else if (parent != syncedParent_ || !(pr == syncedParentRect_)) {
        const Vector2 ref = AnchorReference(pr);
        local = {ref.x + anchored_.x, ref.y + anchored_.y, local.z};
        const_cast<RectTransform*>(this)->Transform::SetLocalPosition(local);
        rectMoved = true;
    }
    syncedLocal_ = local;
    syncedParent_ = parent;
    syncedParentRect_ = pr;
    // Only a new parent or parent rect can have altered this rectangle's size here, so only then
    // do the children need another look. A plain move leaves their parent rect as it was.
    if (rectMoved) ChildrenChanged();
}

// Treats the anchored values as the truth, so callers must run Sync beforehand; otherwise a move
// made through the Transform API would be overwritten by an old anchored position.
void RectTransform::Apply() {
    const Rect pr = ParentRect();
    const Vector2 ref = AnchorReference(pr);
    const Vector3 local{ref.x + anchored_.x, ref.y + anchored_.y, LocalPosition().z};
    if (!(local == LocalPosition())) Transform::SetLocalPosition(local);
    syncedLocal_ = LocalPosition();
    syncedParent_ = Parent();
    syncedParentRect_ = pr;
    ChildrenChanged();
}

void RectTransform::ChildrenChanged() const {
    for (Transform* c : Children())
        if (auto* r = UiCast<RectTransform>(c); r && r->IsAlive()) r->Sync();
}

void RectTransform::OnTransformParentChanged() {
    Sync();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Sync();
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    Sync();
    anchorMax_ = v;
    Apply();
}

// The anchored position is kept, so the rectangle itself shifts. With coinciding anchors and size
// 100, going from pivot 0.5 to 0 moves it by 50 towards the upper right.
void RectTransform::SetPivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    Apply();
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Sync();
    anchored_ = v;
    Apply();
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return {anchored_.x, anchored_.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    Sync();
    anchored_ = {v.x, v.y};
    const Vector3 lp = LocalPosition();
    Transform::SetLocalPosition({lp.x, lp.y, v.z});
    // Records the new depth as already synced, since a difference from this value reads as an
    // outside move.
    syncedLocal_ = LocalPosition();
    Apply();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}

Vector2 RectTransform::OffsetMin() const {
    const Vector2 a = AnchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
    const Vector2 a = AnchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner while the upper-right one stays. With anchored 10, size delta 100
// and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives size delta 80 and
// anchored 20, and the maximum is still 60. OffsetMin also performs the Sync that Apply needs.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchored_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    Apply();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchored_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    std::array<Vector3, 4> c = GetLocalCorners();
    for (Vector3& p : c) p = TransformPoint(p);
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const Rect pr = ParentRect();
    const Vector2 parentSize{pr.width, pr.height};
    // Takes off the part of the size that the anchors already supply: for size 120 in a parent of
    // 200 with an anchor span of 0.5, the size delta becomes 20.
    At(sizeDelta_, axis) = size - At(parentSize, axis) * (At(anchorMax_, axis) - At(anchorMin_, axis));
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const Axis axis = (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    At(anchorMin_, axis) = At(anchorMax_, axis) = end ? 1.0f : 0.0f;
    At(sizeDelta_, axis) = size;
    const float p = At(pivot_, axis);
    // Turns an inset from an edge into a pivot offset, with y pointing up. Size 40, inset 10 and
    // pivot 0.5 give 30 from the left edge and -30 from the top.
    At(anchored_, axis) = end ? -inset - size * (1 - p) : inset + size * p;
    Apply();
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    Sync();
    if (parent == Parent()) return;
    // Taken before the parent changes, because the size depends on the parent rect.
    const Vector2 size = Size();
    // The base re-parenting reports the change, and Sync keeps either the local layout (anchored
    // values) or the world place (the moved local position).
    Transform::SetParent(parent, worldPositionStays);
    if (worldPositionStays) {
        const Rect pr = ParentRect();
        sizeDelta_ = {size.x - pr.width * (anchorMax_.x - anchorMin_.x),
                      size.y - pr.height * (anchorMax_.y - anchorMin_.y)};
        Sync();
        Apply();
    }
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    if (!rect) return false;
    Vector3 origin{screenPoint.x, screenPoint.y, -1000.0f};
    Vector3 dir{0, 0, 1};
    if (camera) {
        const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
        origin = ray.origin;
        dir = ray.direction;
    }
    // Intersects the pointer ray with the plane of the rectangle. The point may lie outside the
    // rectangle itself, and it is relative to the pivot. A ray almost parallel to the plane
    // returns false and leaves localPoint unchanged.
    const Vector3 normal = rect->Rotation() * Vector3::Back();
    const float denom = Vector3::Dot(normal, dir);
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(normal, rect->Position() - origin) / denom;
    const Vector3 hit = origin + dir * t;
    const Vector3 local = rect->InverseTransformPoint(hit);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect->GetRect();
    // Points on the border count as inside: a width of 100 with pivot 0.5 accepts x from -50 to
    // 50.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace engine
