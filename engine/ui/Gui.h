#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/GuiEvent.h"
#include "engine/ui/GuiStyle.h"

namespace engine {

enum class ScaleMode2D { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };

// The immediate GUI, called from OnGUI: rectangles are screen pixels from the TOP-left corner (of
// the current group). Drawn with Dear ImGui; headless the same calls run and report clicks from the
// scripted mouse. State (skin, colours, matrix, enabled) is reset at the start of each frame's GUI
// pass. The matrix transforms what is drawn; hit tests use the untransformed rectangles.
class GUI {
  public:
    static void Label(const Rect& r, const GUIContent& content);
    static void Label(const Rect& r, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& r, const GUIContent& content);
    static void Box(const Rect& r, const GUIContent& content, const GUIStyle& style);
    // True in the frame the mouse is released over the button after pressing it.
    static bool Button(const Rect& r, const GUIContent& content);
    static bool Button(const Rect& r, const GUIContent& content, const GUIStyle& style);
    // True every frame the button is held.
    static bool RepeatButton(const Rect& r, const GUIContent& content);
    static bool Toggle(const Rect& r, bool value, const GUIContent& content);
    static bool Toggle(const Rect& r, bool value, const GUIContent& content, const GUIStyle& style);
    static int Toolbar(const Rect& r, int selected, const std::vector<std::string>& texts);
    static int SelectionGrid(const Rect& r, int selected, const std::vector<std::string>& texts, int xCount);
    static float HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue);
    static float VerticalSlider(const Rect& r, float value, float topValue, float bottomValue);
    // Whole numbers (pass all three as int).
    static int HorizontalSlider(const Rect& r, int value, int leftValue, int rightValue);
    // `size` is the thumb's share of the range.
    static float HorizontalScrollbar(const Rect& r, float value, float size, float leftValue,
                                     float rightValue);
    static float VerticalScrollbar(const Rect& r, float value, float size, float topValue, float bottomValue);
    static std::string TextField(const Rect& r, const std::string& text, int maxLength = -1);
    static std::string TextArea(const Rect& r, const std::string& text, int maxLength = -1);
    static void DrawTexture(const Rect& r, const Texture* texture,
                            ScaleMode2D mode = ScaleMode2D::StretchToFill, bool alphaBlend = true,
                            float imageAspect = 0);
    // texCoords in texture space (0..1, y up).
    static void DrawTextureWithTexCoords(const Rect& r, const Texture* texture, const Rect& texCoords);

    // A region whose top-left becomes (0, 0), clipping what is inside.
    static void BeginGroup(const Rect& r);
    static void EndGroup();
    static void BeginClip(const Rect& r, const Vector2& scrollOffset = {}, const Vector2& renderOffset = {},
                          bool resetOffset = false);
    static void EndClip();
    // Returns the scroll position after this frame's input.
    static Vector2 BeginScrollView(const Rect& position, const Vector2& scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static void EndScrollView();

    // A movable window; returns its rectangle after this frame (store it back to keep a drag). The
    // id keeps windows apart whatever their titles; `fn` draws the contents, with (0, 0) at the
    // window's top-left.
    static Rect Window(int id, const Rect& r, const std::function<void(int)>& fn, const std::string& title);
    static Rect Window(int id, const Rect& r, const std::function<void(int)>& fn, const std::string& title,
                       const GUIStyle& style);
    // Windows move from any point already.
    static void DragWindow(const Rect& = {0, 0, 10000, 10000}) {}

    static GUISkin* Skin();
    static void SetSkin(GUISkin* skin);
    static Color GetColor();
    static void SetColor(const Color& c);
    static Color GetBackgroundColor();
    static void SetBackgroundColor(const Color& c);
    static Color GetContentColor();
    static void SetContentColor(const Color& c);
    static bool Enabled();
    static void SetEnabled(bool on);
    // Set when a control's value changed since it was last cleared.
    static bool Changed();
    static void SetChanged(bool changed);
    static const Matrix4x4& GetMatrix();
    static void SetMatrix(const Matrix4x4& m);
    static void RotateAroundPivot(float angle, const Vector2& pivot) {
        GUIUtility::RotateAroundPivot(angle, pivot);
    }
    static void ScaleAroundPivot(const Vector2& s, const Vector2& pivot) {
        GUIUtility::ScaleAroundPivot(s, pivot);
    }
    // Whether a GUI pass is running (the calls do nothing outside one).
    static bool InPass();
};

}  // namespace engine
