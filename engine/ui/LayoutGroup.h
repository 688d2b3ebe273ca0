/*
 * Declares the layout groups for rows, columns and grids, and a fitter that sizes its own object.
 * A group acts as a layout element towards its parent and as a controller towards its children:
 * the calculating methods store totals, the size getters report them upwards, and the setting
 * methods place the children. For each axis, calculating has to come before setting.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class RectTransform;

// Arranges the active children of its object that do not ignore layout.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
  public:
    RectOffset padding;
    // Positions the content within spare space; in rows and columns it also positions an
    // uncontrolled child within its own slot.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The getters return what the last calculation stored and do not measure anything themselves.
    float MinWidth() const override { return total_[0][0]; }
    float PreferredWidth() const override { return total_[0][1]; }
    float FlexibleWidth() const override { return total_[0][2]; }
    float MinHeight() const override { return total_[1][0]; }
    float PreferredHeight() const override { return total_[1][1]; }
    float FlexibleHeight() const override { return total_[1][2]; }

  protected:
    RectTransform* Rect() const;
    std::vector<RectTransform*> Children() const;
    void SetInput(int axis, float min, float preferred, float flexible);
    // The second index is 0 for minimum, 1 for preferred and 2 for flexible. Minimum and preferred
    // include the padding.
    float Total(int axis, int which) const { return total_[axis][which]; }
    // Start of the content along an axis when it needs `required` (padding excluded).
    float StartOffset(int axis, float required) const;
    float AlignmentOnAxis(int axis) const;
    // Puts a child at `pos` from the top-left along an axis, optionally sizing it.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

  private:
    // Until the first calculation the flexible entries are -1, which size queries skip as no
    // value.
    float total_[2][3] = {{0, 0, -1}, {0, 0, -1}};
};

// Children in one row or column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    // Gives each child a flexible weight of at least 1 on that axis, so children share the
    // surplus.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // When off, the child keeps its size delta on that axis and is only moved.
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    // Along the run it reads the totals stored by CalcAlongAxis, so that must have run for the
    // same axis.
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& pref,
                    float& flex) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Children in a grid of equal cells.
class GridLayoutGroup : public LayoutGroup {
  public:
    // The numbering matters: the remainder by 2 selects the right side and the quotient selects
    // the lower side.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    // Has an effect only with the two fixed constraints, as a number of columns or rows.
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Sets only cell sizes; the vertical call sets the positions on both axes.
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  private:
    void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to the layout sizes of its object.
class ContentSizeFitter : public Behaviour, public ILayoutController {
  public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    // With Unconstrained the fitter leaves that axis untouched.
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

  private:
    void Fit(int axis);
};

}  // namespace engine
