// The immediate GUI's controls at given rectangles.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/GuiInternal.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/UiModule.h"

namespace engine {

using namespace gui;

namespace {

// A clickable item at a screen box, with ImGui's press state; false when clipped away.
struct Press {
    bool pressed = false, hovered = false, held = false;
};

bool PressItem(GuiState& s, const ImRect& bb, Press& out, ImGuiButtonFlags flags = 0) {
    // The id is taken before the clipping test, so an item that is clipped away uses one up as
    // well. `out` keeps its defaults in that case.
    const ImGuiID id = NextId(s);
    // Absolute items still grow the window's content, so scrolling reaches them.
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    w->DC.CursorMaxPos = ImMax(w->DC.CursorMaxPos, bb.Max);
    if (!ImGui::ItemAdd(bb, id)) return false;
    TakeMouse(s, bb);
    out.pressed = ImGui::ButtonBehavior(bb, id, &out.hovered, &out.held, flags);
    return true;
}

bool DoButton(const Rect& r, const GUIContent& content, const GUIStyle& style, bool repeat) {
    GuiState* s = Pass();
    if (!s) return false;
    ControlScope scope(*s);
    const ImRect bb = ScreenRect(*s, r);
    s->lastRect = r;
    Press p;
    // By default ImGui reports a press when the mouse is released over the item; a repeat button
    // reacts to the mouse going down.
    if (!PressItem(*s, bb, p, repeat ? ImGuiButtonFlags_PressedOnClick : 0)) return false;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const GUIStyleState& st = StateOf(style, p.hovered, p.held, false);
    DrawBackground(dl, bb, st, *s);
    DrawContent(dl, bb, content, style, st, *s);
    // A repeat button returns true in each pass while it is held, a plain one just in the pass of
    // the click. A disabled GUI still draws the button but reports nothing.
    const bool result = s->enabled && (repeat ? p.held : p.pressed);
    if (result) s->changed = true;
    return result;
}

// `size` is the visible part of the range, so the value stops short of `hi` by that much. With a
// range of 0 to 10, size 2 and value 5, contents is 10000, avail 2000 and scroll 5000 out of at
// most 8000, which is a value of 8.
float DoScrollbar(const Rect& r, float value, float size, float lo, float hi, bool vertical) {
    GuiState* s = Pass();
    if (!s) return value;
    ControlScope scope(*s);
    const GUISkin& skin = SkinOf(*s);
    const GUIStyle& track = vertical ? skin.verticalScrollbar : skin.horizontalScrollbar;
    const GUIStyle& thumb = vertical ? skin.verticalScrollbarThumb : skin.horizontalScrollbarThumb;
    const ImRect bb = ScreenRect(*s, r);
    const ImGuiID id = NextId(*s);
    s->lastRect = r;
    // ImGui's scroll bar works in whole units: use thousandths of the range.
    constexpr double kScale = 1000.0;
    const double span = std::fabs(static_cast<double>(hi) - lo);
    // Lets the range run downwards: from 10 to 0, a value of 7 becomes (7 - 10) * -1 * 1000 =
    // 3000, and 10 - 3 gives 7 again.
    const double dir = hi >= lo ? 1.0 : -1.0;
    TakeMouse(*s, bb);
    // At least 1, so that an empty range still gives both clamps below a valid interval.
    const ImS64 contents = std::max<ImS64>(1, std::llround(span * kScale));
    const ImS64 avail = std::clamp<ImS64>(std::llround(size * kScale), 1, contents);
    ImS64 scroll = std::clamp<ImS64>(std::llround((value - lo) * dir * kScale), 0, contents - avail);
    const int pushed = PushColors(track, *s, &thumb);
    const bool changed =
        ImGui::ScrollbarEx(bb, id, vertical ? ImGuiAxis_Y : ImGuiAxis_X, &scroll, avail, contents, 0);
    ImGui::PopStyleColor(pushed);
    // The caller's number goes back untouched unless the bar was moved, so it is neither rounded
    // to thousandths nor pulled into the range just by being drawn.
    if (!changed || !s->enabled) return value;
    s->changed = true;
    return static_cast<float>(lo + dir * scroll / kScale);
}

float DoSlider(const Rect& r, float value, float a, float b, bool vertical) {
    GuiState* s = Pass();
    if (!s) return value;
    ControlScope scope(*s);
    CursorScope cursor;
    const GUISkin& skin = SkinOf(*s);
    const GUIStyle& track = vertical ? skin.verticalSlider : skin.horizontalSlider;
    const GUIStyle& thumb = vertical ? skin.verticalSliderThumb : skin.horizontalSliderThumb;
    const ImRect bb = ScreenRect(*s, r);
    s->lastRect = r;
    TakeMouse(*s, bb);
    // The sliders share the fixed labels below, so the pushed id is what tells one from another in
    // ImGui.
    ImGui::PushID(static_cast<int>(NextId(*s)));
    ImGui::SetCursorScreenPos(bb.Min);
    const int pushed = PushColors(track, *s, &thumb);
    float v = value;
    bool changed;
    if (vertical) {
        // Top value at the top: ImGui puts the maximum there.
        changed = ImGui::VSliderFloat("##v", bb.GetSize(), &v, b, a, "");
    } else {
        // ImGui makes a frame as tall as the font plus twice the vertical padding, so this fills
        // the rectangle: height 30 with font size 14 gives a padding of 8. In a rectangle lower
        // than the font the padding stays at 0.
        const float pad = std::max(0.0f, (bb.GetHeight() - ImGui::GetFontSize()) * 0.5f);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad));
        ImGui::SetNextItemWidth(bb.GetWidth());
        // The empty format keeps ImGui from writing the number over the slider.
        changed = ImGui::SliderFloat("##h", &v, a, b, "");
        ImGui::PopStyleVar();
    }
    ImGui::PopStyleColor(pushed);
    ImGui::PopID();
    if (!changed || !s->enabled) return value;
    s->changed = true;
    return v;
}

std::string DoText(const Rect& r, const std::string& text, int maxLength, bool multiline) {
    GuiState* s = Pass();
    if (!s) return text;
    ControlScope scope(*s);
    CursorScope cursor;
    const GUISkin& skin = SkinOf(*s);
    const GUIStyle& style = multiline ? skin.textArea : skin.textField;
    const ImRect bb = ScreenRect(*s, r);
    s->lastRect = r;
    TakeMouse(*s, bb);
    ImGui::PushID(static_cast<int>(NextId(*s)));
    ImGui::SetCursorScreenPos(bb.Min);
    const int pushed = PushColors(style, *s);
    // ImGui edits a copy, so the caller's text stays available for the cases where the edit is not
    // accepted.
    std::string buf = text;
    bool changed;
    if (multiline) {
        changed = ImGui::InputTextMultiline("##a", &buf, bb.GetSize());
    } else {
        // As in the slider, the padding stretches a single line to the rectangle's height, which
        // also centres the text. The multiline box takes its size directly.
        const float pad = std::max(0.0f, (bb.GetHeight() - ImGui::GetFontSize()) * 0.5f);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.padding.left, pad));
        ImGui::SetNextItemWidth(bb.GetWidth());
        changed = ImGui::InputText("##t", &buf);
        ImGui::PopStyleVar();
    }
    ImGui::PopStyleColor(pushed);
    ImGui::PopID();
    // The limit counts bytes, and a negative one means no limit. The cut moves back while it would
    // fall inside a UTF-8 character: "aé" is 3 bytes, so a limit of 2 lands on the second byte of
    // "é" and leaves "a".
    if (maxLength >= 0 && static_cast<int>(buf.size()) > maxLength) {
        size_t cut = static_cast<size_t>(maxLength);
        while (cut > 0 && (static_cast<unsigned char>(buf[cut]) & 0xC0) == 0x80) --cut;
        buf.resize(cut);
    }
    // The shortened text reaches the caller only together with an edit; a text that was too long
    // from the start comes back whole until the user changes it.
    if (!changed || !s->enabled) return text;
    s->changed = true;
    return buf;
}

}  // namespace

void GUI::Label(const Rect& r, const GUIContent& c) {
    // The overloads without a style look it up in the current skin, which needs the pass state,
    // and leave the drawing to the overload that takes one.
    if (GuiState* s = Pass()) Label(r, c, SkinOf(*s).label);
}

void GUI::Label(const Rect& r, const GUIContent& c, const GUIStyle& style) {
    GuiState* s = Pass();
    if (!s) return;
    ControlScope scope(*s);
    s->lastRect = r;
    // A label has no press handling, so it is drawn in the style's normal state whatever the mouse
    // does.
    DrawContent(ImGui::GetWindowDrawList(), ScreenRect(*s, r), c, style, style.normal, *s);
}

void GUI::Box(const Rect& r, const GUIContent& c) {
    if (GuiState* s = Pass()) Box(r, c, SkinOf(*s).box);
}

void GUI::Box(const Rect& r, const GUIContent& c, const GUIStyle& style) {
    GuiState* s = Pass();
    if (!s) return;
    ControlScope scope(*s);
    s->lastRect = r;
    const ImRect bb = ScreenRect(*s, r);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The background goes into the draw list first, as later entries cover earlier ones.
    DrawBackground(dl, bb, style.normal, *s);
    DrawContent(dl, bb, c, style, style.normal, *s);
}

bool GUI::Button(const Rect& r, const GUIContent& c) {
    GuiState* s = Pass();
    return s && Button(r, c, SkinOf(*s).button);
}

bool GUI::Button(const Rect& r, const GUIContent& c, const GUIStyle& style) {
    return DoButton(r, c, style, false);
}

bool GUI::RepeatButton(const Rect& r, const GUIContent& c) {
    GuiState* s = Pass();
    return s && DoButton(r, c, SkinOf(*s).button, true);
}

bool GUI::Toggle(const Rect& r, bool value, const GUIContent& c) {
    GuiState* s = Pass();
    return s ? Toggle(r, value, c, SkinOf(*s).toggle) : value;
}

bool GUI::Toggle(const Rect& r, bool value, const GUIContent& c, const GUIStyle& style) {
    GuiState* s = Pass();
    if (!s) return value;
    ControlScope scope(*s);
    const ImRect bb = ScreenRect(*s, r);
    s->lastRect = r;
    Press p;
    if (!PressItem(*s, bb, p)) return value;
    // The flipped value is returned, not stored, so the caller must pass it in again next time.
    // When the toggle is clipped away, the value came back unchanged above.
    const bool result = p.pressed && s->enabled ? !value : value;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Uses the new value, so a click shows in the same pass.
    const GUIStyleState& st = StateOf(style, p.hovered, p.held, result);
    // The box is square and never taller than the row: font size 14 gives 18 in a row of 30, but
    // 12 in a row of 12.
    const float box = std::min(bb.GetHeight(), FontSize(style) + 4);
    const ImRect check(bb.Min, ImVec2(bb.Min.x + box, bb.Min.y + box));
    const GUIStyleState& boxState = StateOf(style, p.hovered, p.held, false);
    // A style without a visible background borrows the text field's, so that the box can still be
    // seen.
    DrawBackground(dl, check, boxState.background.a > 0 ? boxState : SkinOf(*s).textField.normal, *s);
    // The mark is inset by 3 pixels on each side, hence the box's side less 6.
    if (result)
        ImGui::RenderCheckMark(dl, ImVec2(check.Min.x + 3, check.Min.y + 3), Col(st.textColor * s->color),
                               box - 6);
    // Changed on a copy, since the style may belong to the skin that other controls share. A box
    // of 18 moves the text 22 pixels to the right.
    GUIStyle textStyle = style;
    textStyle.padding.left += static_cast<int>(box) + 4;
    DrawContent(dl, bb, c, textStyle, st, *s);
    if (result != value) s->changed = true;
    return result;
}

int GUI::SelectionGrid(const Rect& r, int selected, const std::vector<std::string>& texts, int xCount) {
    GuiState* s = Pass();
    if (!s || texts.empty()) return selected;
    ControlScope scope(*s);
    const GUIStyle& style = SkinOf(*s).button;
    // Keeps the divisions below from dividing by zero when the caller asks for no columns.
    xCount = std::max(1, xCount);
    // Rounded up, so a last row that is only partly filled counts: 5 texts in 2 columns make (5 +
    // 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(texts.size()) + xCount - 1) / xCount;
    constexpr float kGap = 2;
    // Gaps lie between cells, not around them: a width of 100 in 3 columns leaves (100 - 4) / 3 =
    // 32 per cell, at offsets 0, 34 and 68.
    const float cw = (r.width - (xCount - 1) * kGap) / xCount;
    const float ch = (r.height - (rows - 1) * kGap) / rows;
    int result = selected;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Rect cell{r.x + (i % xCount) * (cw + kGap), r.y + (i / xCount) * (ch + kGap), cw, ch};
        const ImRect bb = ScreenRect(*s, cell);
        Press p;
        // A clipped cell is skipped on its own; the ones after it may still be visible.
        if (!PressItem(*s, bb, p)) continue;
        if (p.pressed && s->enabled) result = static_cast<int>(i);
        // The highlight follows the index passed in, so a new choice shows once the caller passes
        // the returned index back.
        const GUIStyleState& st = StateOf(style, p.hovered, p.held, static_cast<int>(i) == selected);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        DrawBackground(dl, bb, st, *s);
        DrawContent(dl, bb, texts[i], style, st, *s);
    }
    s->lastRect = r;
    // Clicking the cell that is already selected does not count as a change.
    if (result != selected) s->changed = true;
    return result;
}

int GUI::Toolbar(const Rect& r, int selected, const std::vector<std::string>& texts) {
    return SelectionGrid(r, selected, texts, static_cast<int>(texts.size()));
}

float GUI::HorizontalSlider(const Rect& r, float v, float a, float b) {
    return DoSlider(r, v, a, b, false);
}
float GUI::VerticalSlider(const Rect& r, float v, float a, float b) {
    return DoSlider(r, v, a, b, true);
}
int GUI::HorizontalSlider(const Rect& r, int v, int a, int b) {
    const float f = DoSlider(r, static_cast<float>(v), static_cast<float>(a), static_cast<float>(b), false);
    // The slider moves in fractions, and the result is rounded to the nearest integer: 2.6 becomes
    // 3.
    return static_cast<int>(std::lround(f));
}
float GUI::HorizontalScrollbar(const Rect& r, float v, float size, float a, float b) {
    return DoScrollbar(r, v, size, a, b, false);
}
float GUI::VerticalScrollbar(const Rect& r, float v, float size, float a, float b) {
    return DoScrollbar(r, v, size, a, b, true);
}
std::string GUI::TextField(const Rect& r, const std::string& text, int maxLength) {
    return DoText(r, text, maxLength, false);
}
std::string GUI::TextArea(const Rect& r, const std::string& text, int maxLength) {
    return DoText(r, text, maxLength, true);
}

void GUI::DrawTexture(const Rect& r, const Texture* texture, ScaleMode2D mode, bool, float imageAspect) {
    GuiState* s = Pass();
    if (!s || !texture) return;
    ControlScope scope(*s);
    s->lastRect = r;
    const uint32_t handle = texture->NativeHandle();
    if (!handle) return;
    ImRect bb = ScreenRect(*s, r);
    // Texture v runs upwards while screen y runs downwards, so the top-left corner takes v = 1.
    ImVec2 uv0(0, 1), uv1(1, 0);
    // A positive aspect from the caller wins over the texture's own; a texture of height 0 counts
    // as square, which avoids a division by zero.
    const float aspect = imageAspect > 0     ? imageAspect
                         : texture->Height() ? static_cast<float>(texture->Width()) / texture->Height()
                                             : 1.0f;
    const float rectAspect = r.height > 0 ? r.width / r.height : aspect;
    // Shrinks the drawn box and centres it. A 200 by 100 texture in a 100 by 100 rectangle has
    // aspect 2 against 1, so it is drawn 50 high, starting 25 below the top.
    if (mode == ScaleMode2D::ScaleToFit) {
        if (aspect > rectAspect) {
            const float h = bb.GetWidth() / aspect, y = bb.Min.y + (bb.GetHeight() - h) / 2;
            bb = ImRect(ImVec2(bb.Min.x, y), ImVec2(bb.Max.x, y + h));
        } else {
            const float w = bb.GetHeight() * aspect, x = bb.Min.x + (bb.GetWidth() - w) / 2;
            bb = ImRect(ImVec2(x, bb.Min.y), ImVec2(x + w, bb.Max.y));
        }
    } else if (mode == ScaleMode2D::ScaleAndCrop) {
        // Keeps the box and narrows the texture coordinates instead. Aspect 2 in a square keeps
        // half the width, u from 0.25 to 0.75; aspect 0.5 keeps v from 0.25 to 0.75. Any mode
        // handled by neither branch stretches the whole texture over the rectangle.
        if (aspect > rectAspect) {
            const float keep = rectAspect / aspect;
            uv0.x = (1 - keep) / 2, uv1.x = 1 - uv0.x;
        } else {
            const float keep = aspect / rectAspect;
            uv1.y = (1 - keep) / 2, uv0.y = 1 - uv1.y;
        }
    }
    ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(handle)), bb.Min,
                                         bb.Max, uv0, uv1, Col(s->color));
}

void GUI::DrawTextureWithTexCoords(const Rect& r, const Texture* texture, const Rect& tc) {
    GuiState* s = Pass();
    if (!s || !texture) return;
    ControlScope scope(*s);
    s->lastRect = r;
    if (!texture->NativeHandle()) return;
    const ImRect bb = ScreenRect(*s, r);
    // The upper edge takes YMax, so `tc` is measured from the texture's bottom-left corner,
    // matching the flip in DrawTexture.
    ImGui::GetWindowDrawList()->AddImage(
        reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->NativeHandle())), bb.Min, bb.Max,
        ImVec2(tc.XMin(), tc.YMax()), ImVec2(tc.XMax(), tc.YMin()), Col(s->color));
}

void GUI::BeginGroup(const Rect& r) {
    // A group is a clip with the default offsets, so EndGroup and EndClip pop the same kind of
    // entry and differ just in the name they pass.
    BeginClip(r);
}

void GUI::EndGroup() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::Clip, "EndGroup");
}

void GUI::BeginClip(const Rect& r, const Vector2& scrollOffset, const Vector2&, bool resetOffset) {
    GuiState* s = Pass();
    if (!s) return;
    // Converted before the new region is pushed, because `r` is given in the coordinates of the
    // region around it.
    const ImRect bb = ScreenRect(*s, r);
    // The last argument intersects with the current clip, so a nested clip cannot show anything
    // outside its parent.
    ImGui::PushClipRect(bb.Min, bb.Max, true);
    // Coordinates inside start at the clip's corner, moved by the scroll offset.
    const Vector2 corner = resetOffset ? Vector2{r.x, r.y} : Vector2{bb.Min.x, bb.Min.y};
    s->regions.push_back(
        {GuiState::RegionKind::Clip, {corner.x + scrollOffset.x, corner.y + scrollOffset.y}, true});
    PushOpen(*s, OpenKind::Clip);
}

void GUI::EndClip() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::Clip, "EndClip");
}

Vector2 GUI::BeginScrollView(const Rect& position, const Vector2& scroll, const Rect& view, bool alwaysH,
                             bool alwaysV) {
    GuiState* s = Pass();
    if (!s) return scroll;
    const ImRect bb = ScreenRect(*s, position);
    const ImGuiID id = NextId(*s);
    SaveCursor(*s);
    ImGui::SetCursorScreenPos(bb.Min);
    const auto known = s->scrolls.find(static_cast<int>(id));
    // If the caller passes back what the last pass returned, ImGui keeps its own scroll, which the
    // wheel and bars move. After (0, 40) was returned, passing (0, 40) leaves it alone, while (0,
    // 0) jumps to the top. This has to be set before BeginChild, which applies it.
    if (known == s->scrolls.end() || !(known->second == scroll))
        ImGui::SetNextWindowScroll(ImVec2(scroll.x, scroll.y));
    // The scroll range comes from `view`, whatever is drawn inside.
    ImGui::SetNextWindowContentSize(ImVec2(view.width, view.height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoSavedSettings;
    if (alwaysH) flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    if (alwaysV) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
    // Without padding the content starts exactly at the child's corner, as the region's origin
    // below assumes. It is popped right after BeginChild, so that windows opened inside keep their
    // own.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild(id, bb.GetSize(), false, flags);
    ImGui::PopStyleVar();
    const Vector2 out{ImGui::GetScrollX(), ImGui::GetScrollY()};
    s->scrolls[static_cast<int>(id)] = out;
    const ImVec2 wp = ImGui::GetWindowPos();
    // Maps content coordinates to the screen. With the child at y = 100, scrolled by 40 and view.y
    // = 10, the origin is 50, so content at y = 60 lands at 110.
    s->regions.push_back(
        {GuiState::RegionKind::ScrollView, {wp.x - out.x - view.x, wp.y - out.y - view.y}, false});
    PushOpen(*s, OpenKind::ScrollView);
    return out;
}

void GUI::EndScrollView() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::ScrollView, "EndScrollView");
}

Rect GUI::Window(int id, const Rect& r, const std::function<void(int)>& fn, const std::string& title) {
    GuiState* s = Pass();
    return s ? Window(id, r, fn, title, SkinOf(*s).window) : r;
}

Rect GUI::Window(int id, const Rect& r, const std::function<void(int)>& fn, const std::string& title,
                 const GUIStyle& style) {
    GuiState* s = Pass();
    if (!s) return r;
    // Refused before anything is pushed, so there is nothing to undo; the contents function is not
    // run.
    if (s->windowDepth > 0) {
        Log::Error("GUI: a window cannot be opened inside another window");
        return r;
    }
    // The game either stored back what we returned (keep ImGui's place, which a drag moves) or
    // asked for a new place.
    auto known = s->windows.find(id);
    // After a drag the caller holds the rectangle returned last time, which matches the stored
    // one, so the position is left to ImGui. A rectangle that differs in any way, or an id seen
    // for the first time, sets the position.
    const bool moved = known == s->windows.end() || !(known->second == r);
    if (moved) ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    const Color bg = s->color * s->backgroundColor;
    auto v4 = [](const Color& c) { return ImVec4(c.r, c.g, c.b, c.a); };
    // Counts the pushes, as some depend on the style; the one pop after Begin must remove exactly
    // that many.
    int pushed = 0;
    if (style.normal.background.a > 0) {
        ImGui::PushStyleColor(ImGuiCol_WindowBg, v4(style.normal.background * bg));
        ++pushed;
    }
    if (style.onNormal.background.a > 0) {
        ImGui::PushStyleColor(ImGuiCol_TitleBg, v4(style.onNormal.background * bg));
        ImGui::PushStyleColor(ImGuiCol_TitleBgActive, v4(style.onNormal.background * bg));
        pushed += 2;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, v4(style.normal.textColor * s->color * s->contentColor));
    ++pushed;
    ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;
    if (title.empty()) flags |= ImGuiWindowFlags_NoTitleBar;
    // ImGui builds the window's identity from the part starting at ###, so the title may change
    // without the window losing its place.
    const std::string label = title + "###GUIWindow" + std::to_string(id);
    const bool open = ImGui::Begin(label.c_str(), nullptr, flags);
    // Begin has drawn the background and title bar by now, so the colours are dropped before the
    // contents run and do not affect the controls inside.
    ImGui::PopStyleColor(pushed);
    const ImVec2 pos = ImGui::GetWindowPos();
    TakeMouse(*s, ImRect(pos, ImVec2(pos.x + r.width, pos.y + r.height)));
    if (open) {
        ++s->windowDepth;
        // Taken before the window's own entry is pushed. If the function leaves a group open at
        // depth 0, there are two entries; unwinding to 1 closes the group, and the window's own
        // entry is then popped by hand along with its layout and region.
        const size_t depth = OpenDepth(*s);
        s->regions.push_back({GuiState::RegionKind::Window, {pos.x, pos.y}, false});
        s->layouts.push_back({});
        PushOpen(*s, OpenKind::Window);
        Runtime::SafeCall(nullptr, "GUI window", [&] { fn(id); });
        UnwindTo(*s, depth + 1);
        s->opens.pop_back();
        s->layouts.pop_back();
        s->regions.pop_back();
        --s->windowDepth;
    }
    // ImGui needs End for each Begin, even when Begin returned false and the contents were
    // skipped.
    ImGui::End();
    // The position comes from ImGui, so it includes a drag, while the size stays the caller's. The
    // same rectangle is stored and returned, which lets the comparison above recognise it in the
    // next pass.
    const Rect out{pos.x, pos.y, r.width, r.height};
    s->windows[id] = out;
    return out;
}

}  // namespace engine
