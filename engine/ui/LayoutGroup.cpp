/*
 * Measures and places UI rectangles one axis at a time, widths first and heights second. A rebuild
 * gathers the active rectangles under a root, collects layout inputs from children up to parents,
 * then lets fitters and groups apply sizes from parents down to children. Groups query their
 * children through LayoutUtility, store the sums with SetInput and place children through
 * SetChildAlongAxis. Rows and columns rely on the sums left by the calculating step of the same
 * axis, and a grid's height depends on the width already set, so the order of the steps matters.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace engine {

namespace {

float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

bool Live(Component* c) {
    return c->IsAlive() && c->IsActiveAndEnabled();
}

// Picks one value among the layout elements on an object: the highest priority wins, and between
// equal priorities the larger value does. With 50 and 80 at priority 1 and 30 at priority 2 the
// result is 30; without the last it is 80. The fallback is returned when no live element offers a
// value, and a null rect gives 0.
template <class Get>
float LayoutProperty(const RectTransform* rect, const Get& get, float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int best = INT_MIN;
    for (Component* c : rect->GetGameObject()->Components()) {
        auto* e = UiCast<ILayoutElement>(c);
        if (!e || !Live(c)) continue;
        const float v = get(*e);
        // A negative value means the element has no say on this property, so it must not claim the
        // priority either; a lower-priority element can still supply the value.
        if (v < 0) continue;
        const int priority = e->LayoutPriority();
        if (priority > best) {
            value = v;
            best = priority;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}

// Over the components as they were when it started: a callback may add or remove components.
template <class T, class Fn>
void ForEach(RectTransform* rt, const Fn& fn) {
    const std::vector<Component*>& live = rt->GetGameObject()->Components();
    // Up to eight pointers are copied to the stack, which spares a heap allocation per visited
    // object during a rebuild.
    constexpr size_t kOnStack = 8;
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    Component** comps = onStack;
    if (live.size() > kOnStack) {
        onHeap = live;
        comps = onHeap.data();
    } else {
        std::copy(live.begin(), live.end(), onStack);
    }
    // Taken before any callback runs, so the count matches the copied pointers even if the
    // component list changes later.
    const size_t n = live.size();
    for (size_t i = 0; i < n; ++i)
        if (auto* t = UiCast<T>(comps[i]); t && Live(comps[i])) fn(*t);
}

// Lists parents before their descendants, which lets the rebuild walk the list forwards for
// top-down work and backwards for bottom-up work. An inactive object cuts off its whole subtree,
// and so does a child that is not a RectTransform.
void Collect(RectTransform* rt, std::vector<RectTransform*>& out) {
    if (!rt->GetGameObject()->ActiveInHierarchy()) return;
    out.push_back(rt);
    for (Transform* c : rt->Children())
        if (auto* r = UiCast<RectTransform>(c)) Collect(r, out);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float pref = LayoutProperty(
        rect,
        [axis](const ILayoutElement& e) { return axis == 0 ? e.PreferredWidth() : e.PreferredHeight(); }, 0);
    // Keeps the preferred size from falling below the minimum, as the two may come from different
    // elements: minimum 80 and preferred 50 give 80.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight(); },
        0);
}

// One enabled LayoutElement with the flag set is enough to take the object out of its parent's
// layout, whatever its other components say.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    for (Component* c : rect->GetGameObject()->Components())
        if (auto* e = UiCast<LayoutElement>(c);
            e && e->IsAlive() && e->IsActiveAndEnabled() && e->ignoreLayout)
            return true;
    return false;
}

// Finishes the horizontal axis, both calculating and setting, before it starts on the vertical
// one, so height calculations can read final widths. A null root does nothing.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    std::vector<RectTransform*> nodes;
    Collect(root, nodes);
    for (int axis = 0; axis < 2; ++axis) {
        // Backwards through the list, children come before their parents, so a group sums child
        // sizes that are already up to date.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            ForEach<ILayoutElement>(*it, [axis](ILayoutElement& e) {
                axis == 0 ? e.CalculateLayoutInputHorizontal() : e.CalculateLayoutInputVertical();
            });
        // An object sizes itself (fitters) before it places its children.
        for (RectTransform* rt : nodes)
            for (bool self : {true, false})
                ForEach<ILayoutController>(rt, [axis, self](ILayoutController& c) {
                    // The first round runs only the ContentSizeFitters of an object and the second
                    // its other controllers, whatever the order of the components.
                    if ((UiCast<ContentSizeFitter>(&c) != nullptr) != self) return;
                    axis == 0 ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
                });
    }
}

RectTransform* LayoutGroup::Rect() const {
    return UiCast<RectTransform>(GetTransform());
}

// Built anew on each call, in sibling order. Calculating and setting both use it, so they agree on
// which children count as long as nothing changes between them.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* c : GetTransform()->Children()) {
        auto* r = UiCast<RectTransform>(c);
        if (r && r->IsAlive() && r->GetGameObject()->ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(r))
            out.push_back(r);
    }
    return out;
}

void LayoutGroup::SetInput(int axis, float min, float preferred, float flexible) {
    total_[axis][0] = min;
    total_[axis][1] = preferred;
    total_[axis][2] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
}

// Shares out the space the content leaves free according to the alignment fraction. With size 200,
// left padding 10, right padding 20 and 100 required, the surplus is 70; a fraction of 0.5 gives
// 10 + 35 = 45. Content that is too large makes the surplus negative, so a fraction above 0 moves
// the start towards or past the near edge.
float LayoutGroup::StartOffset(int axis, float required) const {
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Axis(Rect()->Size(), axis);
    const float surplus = available - (required + pad);
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // A negative size keeps the child's current size delta. The call below also collapses the
    // child's anchors on this axis onto the left or top edge, replacing those it had.
    if (size < 0) size = Axis(child->SizeDelta(), axis);
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

// Gives the sizes that both calculating and setting work with, so the sums and the final placement
// rest on the same figures. A child whose size is not controlled counts with its size delta as
// both minimum and preferred, and its layout elements are not asked.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                 float& min, float& pref, float& flex) const {
    if (!control) {
        min = pref = Axis(child->SizeDelta(), axis);
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives a weight of at least 1, so a child without flexibility still takes a
    // share, while one with weight 3 keeps 3.
    if (expand) flex = std::max(flex, 1.0f);
    if (axis == 0 ? childScaleWidth : childScaleHeight) {
        const float s = axis == 0 ? child->LocalScale().x : child->LocalScale().y;
        min *= s, pref *= s, flex *= s;
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    // True for the axis across the run of children: the vertical axis of a row, the horizontal
    // axis of a column. There the largest child decides the size; along the run the sizes add up.
    const bool alongOther = isVertical ^ (axis == 1);
    const auto kids = Children();
    for (RectTransform* child : kids) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        if (alongOther) {
            totalMin = std::max(min + pad, totalMin);
            totalPref = std::max(pref + pad, totalPref);
            totalFlex = std::max(flex, totalFlex);
        } else {
            totalMin += min + spacing;
            totalPref += pref + spacing;
            totalFlex += flex;
        }
    }
    if (!alongOther && !kids.empty()) {
        // The loop adds spacing after each child, so the one after the last comes off again. Three
        // children of 50 with spacing 10 and padding 20 give 20 + 3 * 60 - 10 = 190.
        totalMin -= spacing;
        totalPref -= spacing;
    }
    SetInput(axis, totalMin, std::max(totalMin, totalPref), totalFlex);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Axis(Rect()->Size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float align = AlignmentOnAxis(axis);
    const bool alongOther = isVertical ^ (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    auto kids = Children();
    // Affects only the order of placement along the run; across it each child is placed
    // independently.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    if (alongOther) {
        const float inner = size - pad;
        for (RectTransform* child : kids) {
            float min, pref, flex;
            ChildSizes(child, axis, control, expand, min, pref, flex);
            // A flexible child may fill the inner space, others stop at their preferred size, and
            // neither goes below its minimum. With inner 80, minimum 20 and preferred 50, the
            // result is 50 without flexibility and 80 with it. The inner max keeps the upper bound
            // from dropping below the lower one, which std::clamp requires.
            const float required = std::clamp(inner, min, std::max(min, flex > 0 ? size : pref));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // An uncontrolled child keeps its size and is only shifted inside the space
                // reserved for it, by the same alignment fraction as the group.
                const float offsetInCell = (required - Axis(child->SizeDelta(), axis)) * align;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    // Space beyond the preferred total either moves the whole block by the alignment, when no
    // child is flexible, or is divided by weight: a surplus of 60 over a total weight of 3 gives
    // 20 per unit. The padding is taken off for StartOffset because the total includes it and
    // StartOffset adds it itself.
    const float surplus = size - Total(axis, 1);
    if (surplus > 0) {
        if (Total(axis, 2) == 0)
            pos = StartOffset(axis, Total(axis, 1) - pad);
        else if (Total(axis, 2) > 0)
            flexMultiplier = surplus / Total(axis, 2);
    }
    float minMaxLerp = 0;
    // Says how far the children grow from minimum to preferred size. With totals 100 and 200 and a
    // size of 150 it is 0.5, so a child with 40 and 80 gets 60. Equal totals are left out to avoid
    // dividing by zero.
    if (Total(axis, 0) != Total(axis, 1))
        minMaxLerp = std::clamp((size - Total(axis, 0)) / (Total(axis, 1) - Total(axis, 0)), 0.0f, 1.0f);
    for (RectTransform* child : kids) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        const float childSize = min + (pref - min) * minMaxLerp + flex * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Axis(child->SizeDelta(), axis)) * align;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int n = static_cast<int>(Children().size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount))));
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns, while the minimum of one
        // column lets the grid shrink to a single stack.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding.Horizontal());
    // The flexible size of -1 is negative, so LayoutProperty passes over it and the grid makes no
    // claim to extra space.
    SetInput(0, pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
             pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1);
}

// Needs the width from the horizontal pass, because in the flexible case the width decides how
// many columns fit and so how many rows follow. With cells of 100, spacing 10 and width 320, three
// columns fit; 7 children then need 3 rows, 320 high without padding.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(Children().size());
    const float width = Rect()->Size().x;
    const int columns =
        std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                (cellSize.x + spacing.x))));
    int minRows;
    if (constraint == Constraint::FixedColumnCount)
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount))));
    else if (constraint == Constraint::FixedRowCount)
        minRows = constraintCount;
    else
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
    const float space = padding.Vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetInput(1, space, space, -1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto kids = Children();
    const int n = static_cast<int>(kids.size());
    if (axis == 0) {
        // Sizes only; positions need both counts and are set with the vertical pass.
        for (RectTransform* c : kids) {
            SetChildAlongAxis(c, 0, 0, cellSize.x);
            SetChildAlongAxis(c, 1, 0, cellSize.y);
        }
        return;
    }
    const Vector2 size = Rect()->Size();
    int cellsX = 1, cellsY = 1;
    // At least 1, since the count serves as a divisor below.
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = n / cellsX + (n % cellsX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = n / cellsY + (n % cellsY > 0 ? 1 : 0);
    } else {
        // One spacing is added to the width because the last column needs none after it. The small
        // extra amount keeps a width that fits exactly from losing a column to rounding. A step of
        // zero or less has no limit, hence INT_MAX.
        cellsX =
            cellSize.x + spacing.x <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
        cellsY =
            cellSize.y + spacing.y <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // Splits the corner value into a right-hand bit and a lower bit, which relies on the numbering
    // of the Corner enum.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // Counts only the columns in use, so alignment works on the occupied block: with room for
        // 6 columns but 4 children it is 4.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY =
            std::clamp(cellsY, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(perMain)))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX =
            std::clamp(cellsX, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(perMain)))));
    }
    const float reqX = actualX * cellSize.x + (actualX - 1) * spacing.x;
    const float reqY = actualY * cellSize.y + (actualY - 1) * spacing.y;
    const float startX = StartOffset(0, reqX), startY = StartOffset(1, reqY);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal)
            px = i % perMain, py = i / perMain;
        else
            px = i / perMain, py = i % perMain;
        // Mirrors within the occupied columns, not the available ones: with 3 in use, index 0
        // becomes 2. Rows are mirrored the same way.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(kids[i], 0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(kids[i], 1, startY + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// Reads sizes that the calculating pass of this axis has already gathered, often from a group on
// the same object. Anchors stay as they are, and only the size delta is adapted.
void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = UiCast<RectTransform>(GetTransform());
    if (mode == FitMode::Unconstrained || !rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

}  // namespace engine
