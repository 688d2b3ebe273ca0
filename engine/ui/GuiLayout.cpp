/*
 * Places immediate GUI controls with Dear ImGui's layout cursor. A control asks Pass() for the
 * running state and, with none, returns its input or does nothing. It then calls NextItem to join
 * the current group, works out its size from the options and is drawn as styled text, as an ImGui
 * widget, or by handing a reserved box to the absolute GUI calls. Begin calls push a layout frame
 * and an open entry, which the matching End takes off through PopOpen, so the pairs must nest.
 * Edits made while the GUI is disabled are dropped.
 */
#include "engine/ui/GuiLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/GuiInternal.h"

namespace engine {

using namespace gui;

namespace {

// A negative width or height means "not asked for", so 0 is still a valid fixed size. The default
// limits leave any non-negative size as it is.
struct Sizing {
    float width = -1, height = -1;
    float minW = 0, maxW = FLT_MAX, minH = 0, maxH = FLT_MAX;
    bool expandW = false, expandH = false;
};

// Folds the options into one Sizing. The style's fixed sizes go in first so that an option
// overrides them: fixedWidth 80 with Width(120) gives 120. Of two options of one type the later
// wins. Callers that pass no style ignore its fixed sizes.
Sizing Read(const GUILayoutOptions& options, const GUIStyle* style = nullptr) {
    Sizing z;
    if (style) {
        if (style->fixedWidth > 0) z.width = style->fixedWidth;
        if (style->fixedHeight > 0) z.height = style->fixedHeight;
    }
    for (const GUILayoutOption& o : options) {
        using T = GUILayoutOption::Type;
        switch (o.type) {
            case T::FixedWidth:
                z.width = o.value;
                break;
            case T::FixedHeight:
                z.height = o.value;
                break;
            case T::MinWidth:
                z.minW = o.value;
                break;
            case T::MaxWidth:
                z.maxW = o.value;
                break;
            case T::MinHeight:
                z.minH = o.value;
                break;
            case T::MaxHeight:
                z.maxH = o.value;
                break;
            case T::StretchWidth:
                // The flag travels as a float, so a later ExpandWidth(false) switches an earlier
                // ExpandWidth(true) off again.
                z.expandW = o.value != 0;
                break;
            case T::StretchHeight:
                z.expandH = o.value != 0;
                break;
        }
    }
    return z;
}

// The next item of the current group: side by side in a horizontal one.
void NextItem(GuiState& s) {
    // Needs at least one frame on the stack; back() is read without a check.
    GuiState::LayoutFrame& f = s.layouts.back();
    // ImGui starts a new line after an item. SameLine takes that back, except for the group's
    // first item, which has nothing in the group to stand beside.
    if (f.horizontal && f.items > 0) ImGui::SameLine();
    ++f.items;
}

// The order matters: a fixed size replaces the natural one, stretching comes next and the limits
// last. A natural width of 50 with ExpandWidth, 300 available and MaxWidth 200 goes to 300 and
// then back to 200.
ImVec2 Resolve(const Sizing& z, ImVec2 natural) {
    ImVec2 size = natural;
    if (z.width >= 0) size.x = z.width;
    if (z.height >= 0) size.y = z.height;
    // Stretching only ever widens: an item already wider than the room left keeps its width, and a
    // fixed width is not stretched.
    if (z.expandW && z.width < 0) size.x = std::max(size.x, ImGui::GetContentRegionAvail().x);
    // std::clamp needs its low bound to be no greater than its high one. MinWidth 100 with
    // MaxWidth 60 becomes the range 100 to 100, so the minimum wins.
    size.x = std::clamp(size.x, z.minW, std::max(z.minW, z.maxW));
    size.y = std::clamp(size.y, z.minH, std::max(z.minH, z.maxH));
    return size;
}

// Reads ImGui's last item, so it must run before another item is submitted. The box is stored in
// the GUI's frame for GetLastRect.
void Record(GuiState& s) {
    s.lastRect = FromScreen(s, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
}

// A text item drawn by us (labels and boxes) so that the style's size, alignment and colours apply.
void TextItem(GuiState& s, const GUIContent& c, const GUIStyle& style, const GUILayoutOptions& options,
              bool background) {
    // Must come first: it may move the cursor back to the previous line, and both the room left
    // and the item's box are measured from the cursor.
    NextItem(s);
    ControlScope scope(s);
    const Sizing z = Read(options, &style);
    ImFont* font = FontOf(style);
    const float size = FontSize(style);
    const float pad = static_cast<float>(style.padding.Horizontal());
    float wrap = 0;
    if (style.wordWrap) {
        // Wrapping needs the width before the text is measured, so it cannot wait for Resolve.
        // With 200 available, MaxWidth 120 and 6 of padding, the text wraps at 114.
        const float limit = z.width >= 0 ? z.width : std::min(z.maxW, ImGui::GetContentRegionAvail().x);
        // ImGui takes a wrap width of 0 as no wrapping, so the floor of 1 keeps wrapping on when
        // the padding uses up the whole width.
        wrap = std::max(1.0f, limit - pad);
    }
    const ImVec2 text =
        font->CalcTextSizeA(size, FLT_MAX, wrap, c.text.c_str(), c.text.c_str() + c.text.size());
    // Rounded up to whole pixels before the padding is added: text 41.3 wide with 6 of padding
    // asks for 48. The height is at least one font size, whatever was measured.
    const ImVec2 natural(std::ceil(text.x) + pad,
                         std::ceil(std::max(text.y, size)) + style.padding.Vertical());
    const ImVec2 itemSize = Resolve(z, natural);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const ImRect bb(w->DC.CursorPos, ImVec2(w->DC.CursorPos.x + itemSize.x, w->DC.CursorPos.y + itemSize.y));
    // Moves the layout cursor past the item, which is why the box is taken from the cursor
    // beforehand.
    ImGui::ItemSize(itemSize);
    // False when the box is clipped away. Its space is already taken by then, so a long list keeps
    // its length while parts of it are scrolled out of sight.
    if (!ImGui::ItemAdd(bb, 0)) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (background) DrawBackground(dl, bb, style.normal, s);
    DrawContent(dl, bb, c, style, style.normal, s);
    Record(s);
}

// Runs one ImGui widget inside the id, colours and font it needs, then undoes them in reverse
// order. `fn` must submit the widget as its last item, because Record reads that item afterwards,
// and it must return a value.
template <class Fn>
auto Widget(GuiState& s, const GUIStyle& style, const GUIStyle* thumb, Fn&& fn) {
    NextItem(s);
    ControlScope scope(s);
    // Several widgets use a fixed label such as "##text", and buttons may share a text. The id
    // pushed here is what lets ImGui tell them apart.
    ImGui::PushID(static_cast<int>(NextId(s)));
    const int pushed = PushColors(style, s, thumb);
    PushFont(style);
    auto result = fn();
    PopFont();
    ImGui::PopStyleColor(pushed);
    ImGui::PopID();
    Record(s);
    return result;
}

// Opens a group that counts as a single item of its parent. NextItem therefore runs while the
// parent's frame is still on top, and the new frame is pushed only at the end, with its own item
// count starting at 0.
void BeginGroupItem(GuiState& s, bool horizontal, const GUIStyle* style, const GUILayoutOptions& options) {
    NextItem(s);
    GuiState::LayoutFrame f;
    f.horizontal = horizontal;
    if (style && (style->normal.background.a > 0 || style->normal.backgroundTexture)) {
        // The background's size is known only once the contents are laid out. Contents go to
        // channel 1, leaving channel 0, which is merged beneath it, for the background. The
        // splitter is held by unique_ptr, so the frame's pointer stays good when the vector grows.
        s.splitters.push_back(std::make_unique<ImDrawListSplitter>());
        f.splitter = s.splitters.back().get();
        // Kept by address, so the caller's style has to outlive the open group.
        f.style = style;
        f.splitter->Split(ImGui::GetWindowDrawList(), 2);
        f.splitter->SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
    }
    ImGui::BeginGroup();
    if (f.style)
        ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + f.style->padding.left,
                                   ImGui::GetCursorPosY() + f.style->padding.top));
    const Sizing z = Read(options);
    if (z.width > 0 || z.height > 0) {
        // Reserve the asked size; the contents draw over it.
        const ImVec2 start = ImGui::GetCursorScreenPos();
        // An unset side is -1 and becomes 0 here, so Width(200) alone reserves 200 by 0. This is a
        // least size: larger contents still make the group grow.
        ImGui::Dummy(ImVec2(std::max(0.0f, z.width), std::max(0.0f, z.height)));
        ImGui::SetCursorScreenPos(start);
    }
    s.layouts.push_back(f);
    PushOpen(s, horizontal ? OpenKind::Horizontal : OpenKind::Vertical);
}

// Opens an ImGui child window as a region with its own origin and layout frame. Callers pass
// either `area`, for a fixed place on screen, or `scroll`, for a scrolling item in the flow.
// Returns the scroll offset in force.
Vector2 BeginChildRegion(GuiState& s, const Rect* area, const Vector2* scroll,
                         const GUILayoutOptions& options) {
    const ImGuiID id = NextId(s);
    ImVec2 size;
    if (area) {
        ImGui::SetCursorScreenPos(ToScreen(s, {area->x, area->y}));
        size = ImVec2(area->width, area->height);
    } else {
        const Sizing z = Read(options);
        // ImGui reads a size of 0 as the room left in that direction.
        size = ImVec2(z.width >= 0 ? z.width : 0, z.height >= 0 ? z.height : 0);
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings;
    if (scroll) {
        const auto known = s.scrolls.find(static_cast<int>(id));
        // Push the caller's offset only when it differs from the one handed out last. If that was
        // (0, 40), passing (0, 40) again leaves the mouse wheel in charge, while (0, 0) jumps to
        // the top. This must be set before BeginChild.
        if (known == s.scrolls.end() || !(known->second == *scroll))
            ImGui::SetNextWindowScroll(ImVec2(scroll->x, scroll->y));
        flags |= ImGuiWindowFlags_HorizontalScrollbar;
    } else {
        flags |=
            ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    }
    ImGui::BeginChild(id, size, false, flags);
    // Read after BeginChild, so these are the child's offsets and not the parent's.
    const Vector2 out{ImGui::GetScrollX(), ImGui::GetScrollY()};
    if (scroll) s.scrolls[static_cast<int>(id)] = out;
    const ImVec2 wp = ImGui::GetWindowPos();
    // The region's (0, 0) moves with the contents: a child at y 100 scrolled down by 40 has its
    // origin at y 60.
    s.regions.push_back({area ? GuiState::RegionKind::Area : GuiState::RegionKind::ScrollView,
                         {wp.x - out.x, wp.y - out.y},
                         false});
    s.layouts.push_back({});
    PushOpen(s, area ? OpenKind::Area : OpenKind::LayoutScrollView);
    return out;
}

// Reserves a place in the flow, then lets the absolute scrollbar draw there and handle the input.
// `size` is passed on as part of the scrollbar's range; the box comes from the options.
float ScrollbarItem(GuiState& s, float value, float size, float lo, float hi, bool vertical,
                    const GUILayoutOptions& options) {
    NextItem(s);
    const float bar = ImGui::GetStyle().ScrollbarSize;
    const Sizing z = Read(options);
    const ImVec2 natural = vertical ? ImVec2(bar, 100) : ImVec2(ImGui::GetContentRegionAvail().x, bar);
    const ImVec2 itemSize = Resolve(z, natural);
    // Taken before ItemSize, which moves the cursor on.
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(itemSize);
    const Rect r = FromScreen(s, ImRect(p, ImVec2(p.x + itemSize.x, p.y + itemSize.y)));
    return vertical ? GUI::VerticalScrollbar(r, value, size, lo, hi)
                    : GUI::HorizontalScrollbar(r, value, size, lo, hi);
}

}  // namespace

void GUILayout::Label(const GUIContent& c, const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) TextItem(*s, c, SkinOf(*s).label, o, false);
}

void GUILayout::Label(const GUIContent& c, const GUIStyle& style, const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) TextItem(*s, c, style, o, false);
}

void GUILayout::Box(const GUIContent& c, const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) TextItem(*s, c, SkinOf(*s).box, o, true);
}

void GUILayout::Box(const GUIContent& c, const GUIStyle& style, const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) TextItem(*s, c, style, o, true);
}

bool GUILayout::Button(const GUIContent& c, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    // The null test must stay in front, since SkinOf needs a state.
    return s && Button(c, SkinOf(*s).button, o);
}

bool GUILayout::Button(const GUIContent& c, const GUIStyle& style, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return false;
    const bool pressed = Widget(*s, style, nullptr, [&] {
        const Sizing z = Read(o, &style);
        // ImGui fits the button to its label at 0 and stretches it to the right edge for a tiny
        // negative width, which is how ExpandWidth is passed on.
        return ImGui::Button(c.text.c_str(), ImVec2(z.width >= 0 ? z.width : (z.expandW ? -FLT_MIN : 0),
                                                    z.height >= 0 ? z.height : 0));
    });
    if (pressed && s->enabled) s->changed = true;
    return pressed && s->enabled;
}

bool GUILayout::RepeatButton(const GUIContent& c, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return false;
    // True in every frame the button is held, where Button reports one click. IsItemActive refers
    // to the last item, so it is asked right after the button.
    return Widget(*s, SkinOf(*s).button, nullptr, [&] {
        const Sizing z = Read(o);
        ImGui::Button(c.text.c_str(), ImVec2(z.width >= 0 ? z.width : 0, z.height >= 0 ? z.height : 0));
        return ImGui::IsItemActive() && s->enabled;
    });
}

bool GUILayout::Toggle(bool value, const GUIContent& c, const GUILayoutOptions&) {
    GuiState* s = Pass();
    if (!s) return value;
    bool v = value;
    const bool changed = Widget(*s, SkinOf(*s).toggle, nullptr, [&] {
        // ImGui hides what follows "##" but still builds the id from it, so a toggle without text
        // has a label to be known by.
        return ImGui::Checkbox(c.text.empty() ? "##toggle" : c.text.c_str(), &v);
    });
    if (!changed || !s->enabled) return value;
    s->changed = true;
    return v;
}

// The edit happens in a copy that is returned, so the caller has to store the result and pass it
// in next frame, or the typing is lost.
std::string GUILayout::TextField(const std::string& text, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return text;
    std::string buf = text;
    const bool changed = Widget(*s, SkinOf(*s).textField, nullptr, [&] {
        const Sizing z = Read(o);
        ImGui::SetNextItemWidth(z.width >= 0 ? z.width : -FLT_MIN);
        return ImGui::InputText("##text", &buf);
    });
    if (!changed || !s->enabled) return text;
    s->changed = true;
    return buf;
}

std::string GUILayout::TextArea(const std::string& text, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return text;
    std::string buf = text;
    const bool changed = Widget(*s, SkinOf(*s).textArea, nullptr, [&] {
        const Sizing z = Read(o);
        // The height follows the line breaks in the text, and empty text counts as one line. Two
        // lines at a line height of 13 with a frame padding of 3 give 32.
        const int lines = 1 + static_cast<int>(std::count(buf.begin(), buf.end(), '\n'));
        const float h = z.height >= 0
                            ? z.height
                            : lines * ImGui::GetTextLineHeight() + ImGui::GetStyle().FramePadding.y * 2;
        return ImGui::InputTextMultiline("##area", &buf, ImVec2(z.width >= 0 ? z.width : -FLT_MIN, h));
    });
    if (!changed || !s->enabled) return text;
    s->changed = true;
    return buf;
}

float GUILayout::HorizontalSlider(float value, float left, float right, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return value;
    float v = value;
    const GUISkin& skin = SkinOf(*s);
    const bool changed = Widget(*s, skin.horizontalSlider, &skin.horizontalSliderThumb, [&] {
        const Sizing z = Read(o);
        ImGui::SetNextItemWidth(z.width >= 0 ? z.width : -FLT_MIN);
        // The empty format keeps ImGui from printing the number on the slider.
        return ImGui::SliderFloat("##hs", &v, left, right, "");
    });
    if (!changed || !s->enabled) return value;
    s->changed = true;
    return v;
}

// Goes through the float slider and rounds to the nearest whole number, with halves going away
// from zero. A float holds whole numbers exactly up to 16,777,216.
int GUILayout::HorizontalSlider(int value, int left, int right, const GUILayoutOptions& o) {
    const float f =
        HorizontalSlider(static_cast<float>(value), static_cast<float>(left), static_cast<float>(right), o);
    return static_cast<int>(std::lround(f));
}

float GUILayout::VerticalSlider(float value, float top, float bottom, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return value;
    float v = value;
    const GUISkin& skin = SkinOf(*s);
    const bool changed = Widget(*s, skin.verticalSlider, &skin.verticalSliderThumb, [&] {
        const Sizing z = Read(o);
        // ImGui puts the minimum at the bottom, so `bottom` goes in as the minimum and `top` as
        // the maximum. With top 10 and bottom 0, dragging up raises the value.
        return ImGui::VSliderFloat(
            "##vs", ImVec2(z.width >= 0 ? z.width : 18, z.height >= 0 ? z.height : 100), &v, bottom, top, "");
    });
    if (!changed || !s->enabled) return value;
    s->changed = true;
    return v;
}

float GUILayout::HorizontalScrollbar(float value, float size, float left, float right,
                                     const GUILayoutOptions& o) {
    GuiState* s = Pass();
    return s ? ScrollbarItem(*s, value, size, left, right, false, o) : value;
}

float GUILayout::VerticalScrollbar(float value, float size, float top, float bottom,
                                   const GUILayoutOptions& o) {
    GuiState* s = Pass();
    return s ? ScrollbarItem(*s, value, size, top, bottom, true, o) : value;
}

int GUILayout::SelectionGrid(int selected, const std::vector<std::string>& texts, int xCount,
                             const GUILayoutOptions& o) {
    GuiState* s = Pass();
    // Leaves before NextItem, so an empty grid takes no place in the group.
    if (!s || texts.empty()) return selected;
    NextItem(*s);
    // Keeps the division below from dividing by zero.
    xCount = std::max(1, xCount);
    // Rounds up, so a part-filled last row counts: 7 texts in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(texts.size()) + xCount - 1) / xCount;
    const float lineH = ImGui::GetFrameHeight();
    const Sizing z = Read(o);
    // One frame height per row plus 2 pixels between rows: 3 rows of 19 ask for 61.
    const ImVec2 itemSize =
        Resolve(z, ImVec2(ImGui::GetContentRegionAvail().x, rows * lineH + (rows - 1) * 2.0f));
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(itemSize);
    return GUI::SelectionGrid(FromScreen(*s, ImRect(p, ImVec2(p.x + itemSize.x, p.y + itemSize.y))), selected,
                              texts, xCount);
}

int GUILayout::Toolbar(int selected, const std::vector<std::string>& texts, const GUILayoutOptions& o) {
    // As many columns as texts makes a single row. With no texts the grid returns before using the
    // count.
    return SelectionGrid(selected, texts, static_cast<int>(texts.size()), o);
}

void GUILayout::Space(float pixels) {
    GuiState* s = Pass();
    if (!s) return;
    const bool horizontal = s->layouts.back().horizontal;
    NextItem(*s);
    // The gap is an item itself, so ImGui's item spacing is added around it.
    ImGui::Dummy(horizontal ? ImVec2(pixels, 0) : ImVec2(0, pixels));
}

void GUILayout::FlexibleSpace() {}

void GUILayout::BeginHorizontal(const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) BeginGroupItem(*s, true, nullptr, o);
}
void GUILayout::BeginHorizontal(const GUIStyle& style, const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) BeginGroupItem(*s, true, &style, o);
}
void GUILayout::EndHorizontal() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::Horizontal, "EndHorizontal");
}
void GUILayout::BeginVertical(const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) BeginGroupItem(*s, false, nullptr, o);
}
void GUILayout::BeginVertical(const GUIStyle& style, const GUILayoutOptions& o) {
    if (GuiState* s = Pass()) BeginGroupItem(*s, false, &style, o);
}
void GUILayout::EndVertical() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::Vertical, "EndVertical");
}

void GUILayout::BeginArea(const Rect& screenRect) {
    GuiState* s = Pass();
    if (!s) return;
    // Must precede BeginChildRegion, which moves the cursor to the area's corner. An area is not
    // an item of the surrounding group, hence no NextItem.
    SaveCursor(*s);
    BeginChildRegion(*s, &screenRect, nullptr, {});
}

void GUILayout::EndArea() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::Area, "EndArea");
}

Vector2 GUILayout::BeginScrollView(const Vector2& scroll, const GUILayoutOptions& o) {
    GuiState* s = Pass();
    if (!s) return scroll;
    NextItem(*s);
    // The caller should keep the returned offset and pass it back next frame; an older value would
    // be taken as a request to scroll there.
    return BeginChildRegion(*s, nullptr, &scroll, o);
}

void GUILayout::EndScrollView() {
    if (GuiState* s = Pass()) PopOpen(*s, OpenKind::LayoutScrollView, "EndScrollView");
}

Rect GUILayout::GetLastRect() {
    GuiState* s = Pass();
    return s ? s->lastRect : Rect{};
}

}  // namespace engine
