#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiEnums.h"

namespace engine {

enum class TextClipping { Overflow = 0, Clip = 1 };
enum class ImagePosition { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 };

// Text and picture of a control.
struct GUIContent {
    std::string text;
    Ref<Texture> image;
    std::string tooltip;

    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
    GUIContent(const char* t) : text(t) {}
    GUIContent(Texture* i) : image(i) {}
    GUIContent(std::string t, Texture* i) : text(std::move(t)), image(i) {}
};

// How a control looks in one state. Besides a background texture a style can name a flat
// background colour, which is what the GUI draws when there is no texture.
struct GUIStyleState {
    Color textColor{0.9f, 0.9f, 0.9f, 1.0f};
    Color background{0, 0, 0, 0};
    Ref<Texture2D> backgroundTexture;
};

struct GUIStyle {
    std::string name;
    GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    RectOffset border, margin, padding, overflow;
    // 0 is the skin's size.
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    TextClipping clipping = TextClipping::Overflow;
    ImagePosition imagePosition = ImagePosition::ImageLeft;
    Vector2 contentOffset;
    float fixedWidth = 0;
    float fixedHeight = 0;
    bool stretchWidth = true;
    bool stretchHeight = false;

    GUIStyle() = default;
    explicit GUIStyle(std::string n) : name(std::move(n)) {}

    // Size the content needs with this style's font size and padding (text unwrapped).
    Vector2 CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    float LineHeight() const;
    // The style that draws nothing.
    static const GUIStyle& None();
};

// A set of styles for the immediate GUI; assigned to GUI::skin it becomes the look of every control
// (its colours are pushed into the ImGui style of each call).
class GUISkin : public Asset {
  public:
    Ref<Font> font;
    GUIStyle box{"box"}, button{"button"}, toggle{"toggle"}, label{"label"}, textField{"textfield"},
        textArea{"textarea"}, window{"window"}, horizontalSlider{"horizontalslider"},
        horizontalSliderThumb{"horizontalsliderthumb"}, verticalSlider{"verticalslider"},
        verticalSliderThumb{"verticalsliderthumb"}, horizontalScrollbar{"horizontalscrollbar"},
        horizontalScrollbarThumb{"horizontalscrollbarthumb"}, verticalScrollbar{"verticalscrollbar"},
        verticalScrollbarThumb{"verticalscrollbarthumb"}, scrollView{"scrollview"};
    std::vector<GUIStyle> customStyles;

    // A style by name (built-in or custom, case-insensitive), or null.
    const GUIStyle* FindStyle(std::string_view name) const;
    // Same, with a warning and the none style when missing.
    const GUIStyle& GetStyle(std::string_view name) const;

    // The look used when no skin is set: light text on dark controls.
    static GUISkin* Default();
    // Loads skins from JSON (fields as registered, styles by their field names).
    static void RegisterLoader();
};

}  // namespace engine
