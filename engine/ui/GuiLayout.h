/*
 * Offers GUI controls that find their own place, with sizes steered by a list of options. The
 * static helpers build options, which a control or Begin call reads on the spot. The class holds
 * no state: its calls work on the GUI pass that is running. Values are returned and not written
 * through, so callers store the result and pass it in again next frame. Begin and End calls must
 * pair up and nest.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/Gui.h"

namespace engine {

// One sizing request. `value` is in pixels for the fixed, minimum and maximum types, and 1 or 0
// for the stretch types.
struct GUILayoutOption {
    enum class Type {
        FixedWidth,
        FixedHeight,
        MinWidth,
        MaxWidth,
        MinHeight,
        MaxHeight,
        StretchWidth,
        StretchHeight
    };
    Type type;
    float value;
};
using GUILayoutOptions = std::vector<GUILayoutOption>;

// Automatic layout for the immediate GUI: controls flow top to bottom, or left to right inside a
// horizontal group, from the top-left of the screen, the current window or area.
class GUILayout {
  public:
    // Options combine in a list, such as {Width(120), Height(30)}. An option beats the style's own
    // fixed size where the control reads both.
    static GUILayoutOption Width(float w) { return {GUILayoutOption::Type::FixedWidth, w}; }
    static GUILayoutOption Height(float h) { return {GUILayoutOption::Type::FixedHeight, h}; }
    // For labels, boxes, scrollbars and grids, a minimum larger than the maximum wins.
    static GUILayoutOption MinWidth(float w) { return {GUILayoutOption::Type::MinWidth, w}; }
    static GUILayoutOption MaxWidth(float w) { return {GUILayoutOption::Type::MaxWidth, w}; }
    static GUILayoutOption MinHeight(float h) { return {GUILayoutOption::Type::MinHeight, h}; }
    static GUILayoutOption MaxHeight(float h) { return {GUILayoutOption::Type::MaxHeight, h}; }
    // Has no effect beside a fixed width.
    static GUILayoutOption ExpandWidth(bool e) {
        return {GUILayoutOption::Type::StretchWidth, e ? 1.0f : 0.0f};
    }
    static GUILayoutOption ExpandHeight(bool e) {
        return {GUILayoutOption::Type::StretchHeight, e ? 1.0f : 0.0f};
    }

    static void Label(const GUIContent& content, const GUILayoutOptions& options = {});
    static void Label(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
    static void Box(const GUIContent& content, const GUILayoutOptions& options = {});
    static void Box(const GUIContent& content, const GUIStyle& style, const GUILayoutOptions& options = {});
    // True once per click, and false while the GUI is disabled.
    static bool Button(const GUIContent& content, const GUILayoutOptions& options = {});
    static bool Button(const GUIContent& content, const GUIStyle& style,
                       const GUILayoutOptions& options = {});
    // True in every frame the button is held down.
    static bool RepeatButton(const GUIContent& content, const GUILayoutOptions& options = {});
    static bool Toggle(bool value, const GUIContent& content, const GUILayoutOptions& options = {});
    static std::string TextField(const std::string& text, const GUILayoutOptions& options = {});
    static std::string TextArea(const std::string& text, const GUILayoutOptions& options = {});
    static float HorizontalSlider(float value, float left, float right, const GUILayoutOptions& options = {});
    // Whole numbers (pass all three as int).
    static int HorizontalSlider(int value, int left, int right, const GUILayoutOptions& options = {});
    // `top` is the value at the upper end and `bottom` the one at the lower end.
    static float VerticalSlider(float value, float top, float bottom, const GUILayoutOptions& options = {});
    static float HorizontalScrollbar(float value, float size, float left, float right,
                                     const GUILayoutOptions& options = {});
    static float VerticalScrollbar(float value, float size, float top, float bottom,
                                   const GUILayoutOptions& options = {});
    static int Toolbar(int selected, const std::vector<std::string>& texts,
                       const GUILayoutOptions& options = {});
    // Returns the selected index; with no texts it comes back unchanged.
    static int SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount,
                             const GUILayoutOptions& options = {});
    // Adds the gap along the current group's direction: sideways in a horizontal group, otherwise
    // downwards.
    static void Space(float pixels);
    static void FlexibleSpace();

    static void BeginHorizontal(const GUILayoutOptions& options = {});
    static void BeginHorizontal(const GUIStyle& style, const GUILayoutOptions& options = {});
    static void EndHorizontal();
    static void BeginVertical(const GUILayoutOptions& options = {});
    static void BeginVertical(const GUIStyle& style, const GUILayoutOptions& options = {});
    static void EndVertical();
    // Sits at a fixed rectangle and leaves the surrounding layout where it was.
    static void BeginArea(const Rect& screenRect);
    static void EndArea();
    // Takes its place in the flow like a control and returns the current scroll offset.
    static Vector2 BeginScrollView(const Vector2& scrollPosition, const GUILayoutOptions& options = {});
    static void EndScrollView();
    // The rectangle of the last control, in the current group's frame.
    static Rect GetLastRect();
};

}  // namespace engine
