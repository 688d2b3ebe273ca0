/*
 * Keeps each object's local pose as the source of truth and derives the world pose from it on
 * demand. Setters write locals and mark the hierarchy below dirty; world getters call Recompute,
 * which brings the ancestors up to date first. World-space setters convert through the parent and
 * end in the same local writes. The hierarchy is held twice, as parent_ and as the parent's
 * children_ or the scene's roots, and SetParent changes both sides together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Children are each listed once; the one re-parented is most often the latest added (a pooled
// object going back and out), so the search starts at the end.
template <class T>
void EraseLatest(std::vector<T*>& list, T* item) {
    // Tests before decrementing, so the unsigned index cannot wrap below zero and an empty list is
    // left alone.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == item) {
            // Erasing shifts the later entries instead of swapping the last one in, because list
            // order is sibling order.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

}  // namespace

// The version and hasChanged are updated even when the transform is already dirty, so repeated
// writes between two reads still count as changes.
void Transform::MarkDirty() {
    ++version_;
    hasChanged = true;
    // A dirty transform's descendants are all dirty already (recomputing a child recomputes its
    // ancestors first), so the walk can stop there; versions still differ from any synced value.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Keeps the rule MarkDirty relies on: a clean transform has clean ancestors. The parent is
// therefore recomputed before its matrix and rotation are read.
void Transform::Recompute() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->Recompute();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    // The inverse is only flagged stale here and rebuilt when next asked for, so poses that nobody
    // inverts cost no inversion.
    inverseValid_ = false;
    dirty_ = false;
}

Vector3 Transform::Position() const {
    Recompute();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    if (parent_)
        SetLocalPosition(parent_->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

Quaternion Transform::Rotation() const {
    Recompute();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world; the order of
    // the factors matters.
    if (parent_)
        SetLocalRotation(Quaternion::Inverse(parent_->Rotation()) * q);
    else
        SetLocalRotation(q);
}

// Both locals first, then one dirty walk of the hierarchy below (a pooled object's take).
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->Rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = Quaternion::Normalize(q);
    }
    MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized on each write, so that rounding errors from repeated Rotate calls do not build up
    // in the stored quaternion.
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::LossyScale() const {
    Recompute();
    return localToWorld_.GetLossyScale();
}

// The reference is to the cached matrix, which a later recompute overwrites; copy it to keep a
// pose.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    Recompute();
    return localToWorld_;
}

// Kept until the pose changes: placing many children under one parent inverts it once.
Matrix4x4 Transform::WorldToLocalMatrix() const {
    Recompute();
    if (!inverseValid_) {
        worldToLocal_ = localToWorld_.Inverse();
        inverseValid_ = true;
    }
    return worldToLocal_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(p);
}

// Uses the rotation alone, so scale does not change the length, unlike InverseTransformVector,
// which goes through the full inverse matrix.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(Rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return LocalToWorldMatrix().MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return WorldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
}

// Swings the offset from the pivot, then turns the object by the same amount. Half a turn about
// the y axis through (1,0,0) takes (3,0,0) to (-1,0,0): the offset (2,0,0) becomes (-2,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 p = Position();
    SetPosition(point + q * (p - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->Position(), worldUp);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself. A null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw IndexOutOfRangeException("Transform child out of bounds");
    return children_[index];
}

// Takes the first live child with the right name at each level and does not go back to try a
// namesake if the rest of the path fails. Empty segments are skipped, so "a//b" equals "a/b"; a
// path with no names returns null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->IsAlive() && c->GetName() == name) {
                next = c;
                break;
            }
        }
        cur = next;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Depth first: a match below an earlier child wins over a later direct child. A dead child hides
// its whole subtree.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (!c->IsAlive()) continue;
        if (c->GetName() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = GetGameObject()->GetScene();
        if (!s) return 0;
        const std::vector<GameObject*>& roots = s->Roots();
        auto it = std::find(roots.begin(), roots.end(), GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts after removal: moving A to 1 in A, B, C leaves B, C and then gives B, A, C.
// Out-of-range values are clamped, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene* s = GetGameObject()->GetScene();
        if (s) s->MoveRoot(GetGameObject(), index);
        return;
    }
    auto& v = parent_->children_;
    std::erase(v, this);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::RemoveChild(Transform* child) {
    EraseLatest(children_, child);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject* go = GetGameObject();
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent would make " + go->GetName() + " its own ancestor");
        return;
    }
    // The world pose costs three matrix walks: only a move that keeps it needs it.
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    // Must be read before parent_ changes, since a recompute after that would use the new parent.
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }

    if (parent_)
        parent_->RemoveChild(this);
    else if (go->scene_)
        go->scene_->RemoveRoot(go);

    parent_ = parent;
    // A child joins its parent's scene, while an object that loses its parent becomes a root of
    // the scene it is already in.
    Scene* scene = parent ? parent->GetGameObject()->scene_ : go->scene_;
    if (parent)
        parent->children_.push_back(this);
    else if (scene)
        scene->AddRoot(go);
    // The whole subtree changes scene with it, so that descendants never name a different scene
    // from their root.
    if (scene != go->scene_) {
        go->VisitHierarchy(true, [&](const GameObject* g) {
            const_cast<GameObject*>(g)->scene_ = scene;
            return true;
        });
    }

    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->Rotation()) * worldRot);
            // Divided per axis: a world scale of 6 under a parent scale of 2 gives a local 3. An
            // axis the parent flattens to 0 gets 0 instead of a division by zero.
            Vector3 ps = parent->LossyScale();
            localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                  ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // On an already dirty transform MarkDirty would return early and leave the children's versions
    // and hasChanged untouched.
    dirty_ = false;  // force the propagation below
    MarkDirty();
    // Comes last, when links, scene and local pose already agree, so whatever reacts to it sees
    // the finished move.
    if (Runtime* r = Runtime::Current()) r->NotifyParentChanged(go);
}

void Transform::DetachChildren() {
    // Iterates over a copy because each SetParent erases the child from children_. The children
    // keep their world pose and their relative order as new roots.
    std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
