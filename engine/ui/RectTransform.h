#pragma once

#include <array>
#include <typeinfo>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace engine {

class Camera;

// A transform that places a rectangle inside its parent's rectangle: the anchors are fractions of
// the parent rect, the pivot a fraction of this rect, anchoredPosition the pivot's offset from the
// anchor point and sizeDelta the size beyond the anchors' span. On a screen-space overlay canvas
// one world unit is one screen pixel (y up), so world positions are screen positions.
//
// The local position stays the truth for the base Transform API: moving the transform through it
// moves anchoredPosition along, and a parent whose rect changes re-places its children so that
// their anchored values hold.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // In local space, around the pivot.
    Rect GetRect() const;
    Vector2 Size() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Keeps the world rectangle (position and size) with true, the local layout with false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    RectTransform* ParentRectTransform() const;

    // Makes the local position agree with the anchored values after a parent's rect changed.
    void Sync() const;
    void OnTransformParentChanged() override;

  private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Writes the local position from anchoredPosition and re-places the children.
    void Apply();
    void ChildrenChanged() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchored_;
    mutable Vector3 syncedLocal_;
    mutable const Transform* syncedParent_ = nullptr;
    mutable Rect syncedParentRect_;
    // The parent as a rect, for the parent object and type it was found for: every rectangle
    // query walks up through it.
    mutable const Transform* castParent_ = nullptr;
    mutable const std::type_info* castParentType_ = nullptr;
    mutable RectTransform* parentRect_ = nullptr;
};

// Screen-point helpers. `camera` is null for overlay canvases.
class RectTransformUtility {
  public:
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
