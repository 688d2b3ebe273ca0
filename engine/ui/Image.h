#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A sprite (or a flat colour without one) stretched over the rectangle, nine-sliced, or partly
// filled. Our sprites carry no border, so a sliced image names its border (left, bottom, right,
// top, in sprite pixels). Tiled images draw as simple ones.
class Image : public Graphic {
  public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Vector4 border;
    float pixelsPerUnitMultiplier = 1.0f;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float v);
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void Populate(UiDrawList& list, const Canvas& canvas, float alpha) const override;

  private:
    float fillAmount_ = 1.0f;
};

// A texture (render textures included) over the rectangle, showing uvRect of it.
class RawImage : public Graphic {
  public:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();
    void Populate(UiDrawList& list, const Canvas& canvas, float alpha) const override;
};

}  // namespace engine
