// The immediate GUI's pass: shared helpers, the open-call stack, the frame's event and state.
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

namespace gui {

// Null outside a pass, so a caller can use this one check both to find the state and to decide
// whether to do anything.
GuiState* Pass() {
    UiModule* m = UiModule::Instance();
    if (!m || !m->Gui().inPass) return nullptr;
    return &m->Gui();
}

const GUISkin& SkinOf(const GuiState& s) {
    return s.skin ? *s.skin.Get() : *GUISkin::Default();
}

// Adds the innermost region's offset: with an offset of (100, 50), the point (10, 5) lands on
// (110, 55). The GUI matrix plays no part here; ControlScope applies it to the vertices later.
ImVec2 ToScreen(const GuiState& s, const Vector2& p) {
    const Vector2 o = s.regions.empty() ? Vector2{} : s.regions.back().offset;
    return {o.x + p.x, o.y + p.y};
}

ImRect ScreenRect(const GuiState& s, const Rect& r) {
    const ImVec2 a = ToScreen(s, {r.x, r.y});
    return {a, ImVec2(a.x + r.width, a.y + r.height)};
}

// Undoes ScreenRect for the same innermost region. Called after a region was pushed or popped, it
// would subtract a different offset.
Rect FromScreen(const GuiState& s, const ImRect& r) {
    const Vector2 o = s.regions.empty() ? Vector2{} : s.regions.back().offset;
    return {r.Min.x - o.x, r.Min.y - o.y, r.GetWidth(), r.GetHeight()};
}

// The id hashes a counter that restarts each frame, so a control keeps its ImGui state only while
// the calls before it stay the same in number and order. ImGui::GetID also mixes in the current
// window's id stack.
ImGuiID NextId(GuiState& s) {
    return ImGui::GetID(reinterpret_cast<void*>(static_cast<intptr_t>(++s.idCounter)));
}

ImU32 Col(const Color& c) {
    // Colours handed straight to a draw list bypass ImGui's global alpha, so it is multiplied in
    // here. That is what makes BeginDisabled fade custom-drawn parts: with a style alpha of 0.6, a
    // colour alpha of 0.5 becomes 0.3.
    const float alpha = ImGui::GetStyle().Alpha;
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

float FontSize(const GUIStyle& style) {
    return style.fontSize > 0 ? static_cast<float>(style.fontSize) : ImGuiLayer::kDefaultFontSize;
}

ImFont* FontOf(const GUIStyle& style) {
    UiModule* m = UiModule::Instance();
    const bool bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
    return m ? m->Layer().FontFor(FontSize(style), bold) : ImGui::GetFont();
}

// Picks the look for a control's state and falls back when the wanted one has no visible
// background. The choice covers the whole state, text colour included, so a state with only a text
// colour set is passed over. The result refers into `st`, which must outlive it.
const GUIStyleState& StateOf(const GUIStyle& st, bool hovered, bool active, bool on) {
    auto pick = [](const GUIStyleState& want, const GUIStyleState& fallback) -> const GUIStyleState& {
        return want.background.a > 0 || want.backgroundTexture ? want : fallback;
    };
    if (on) {
        // The fallback goes to the on-look before the off-look: without an onActive background,
        // onNormal is tried, and only then the plain active state.
        if (active) return pick(st.onActive, pick(st.onNormal, st.active));
        if (hovered) return pick(st.onHover, pick(st.onNormal, st.hover));
        return pick(st.onNormal, st.normal);
    }
    if (active) return pick(st.active, st.normal);
    if (hovered) return pick(st.hover, st.normal);
    return st.normal;
}

void DrawBackground(ImDrawList* dl, const ImRect& bb, const GUIStyleState& st, const GuiState& s) {
    const Color tint = s.color * s.backgroundColor;
    // A texture without a native handle falls through to the plain colour, so the background can
    // still show.
    if (const Texture2D* t = st.backgroundTexture.Get(); t && t->NativeHandle()) {
        auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->NativeHandle()));
        // The v coordinates run from 1 down to 0 because texture space has y up while the screen
        // has y down.
        dl->AddImage(id, bb.Min, bb.Max, ImVec2(0, 1), ImVec2(1, 0), Col(tint));
    } else if (st.background.a > 0) {
        dl->AddRectFilled(bb.Min, bb.Max, Col(st.background * tint), 2.0f);
    }
}

// Lays out the image first and the text in the width left beside it, both inside the padding. The
// image takes the contentColor tint; the text also takes the state's own colour.
void DrawContent(ImDrawList* dl, const ImRect& bb, const GUIContent& c, const GUIStyle& style,
                 const GUIStyleState& st, const GuiState& s) {
    const ImRect inner(ImVec2(bb.Min.x + style.padding.left, bb.Min.y + style.padding.top),
                       ImVec2(bb.Max.x - style.padding.right, bb.Max.y - style.padding.bottom));
    float x = inner.Min.x;
    if (const Texture* img = c.image.Get(); img && style.imagePosition != ImagePosition::TextOnly) {
        const float h = std::max(0.0f, inner.GetHeight());
        // The image fills the inner height and keeps its aspect: 64x32 pixels in a height of 16
        // give a width of 32. A zero image height gives a square instead of a division by zero.
        const float w = img->Height() ? h * img->Width() / img->Height() : h;
        if (img->NativeHandle()) {
            auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(img->NativeHandle()));
            dl->AddImage(id, ImVec2(x, inner.Min.y), ImVec2(x + w, inner.Min.y + h), ImVec2(0, 1),
                         ImVec2(1, 0), Col(s.color * s.contentColor));
        }
        // The width is used up even when there was no native handle to draw, so the text sits in
        // the same place either way.
        x += w + 2;
    }
    if (c.text.empty() || style.imagePosition == ImagePosition::ImageOnly) return;
    ImFont* font = FontOf(style);
    const float size = FontSize(style);
    // A wrap width of 0 means no wrapping to ImGui, so the wrapped case is held to at least 1 even
    // when the image has used up the space.
    const float wrap = style.wordWrap ? std::max(1.0f, inner.Max.x - x) : 0.0f;
    const char* begin = c.text.c_str();
    const char* end = begin + c.text.size();
    const ImVec2 textSize = font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    const float ax = AnchorX(style.alignment), ay = AnchorYFromTop(style.alignment);
    // The anchor shares out the free space: 100 pixels left, text 40 wide and a factor of 0.5 put
    // the text 30 pixels in. Text wider than the space makes the remainder negative and sticks out
    // on both sides when centred.
    const ImVec2 pos(x + (inner.Max.x - x - textSize.x) * ax + style.contentOffset.x,
                     inner.Min.y + (inner.GetHeight() - textSize.y) * ay + style.contentOffset.y);
    const ImU32 col = Col(st.textColor * s.color * s.contentColor);
    if (style.clipping == TextClipping::Clip) {
        // Clipping uses the full rectangle, not the padded one, so overflowing text may run into
        // the padding but not past the control.
        const ImVec4 clip(bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y);
        dl->AddText(font, size, pos, col, begin, end, wrap, &clip);
    } else {
        dl->AddText(font, size, pos, col, begin, end, wrap);
    }
}

// Maps a GUIStyle onto ImGui's colour stack for controls that ImGui draws itself. Returns the
// number pushed, 8 without a thumb and 14 with one, which the caller must hand to PopStyleColor.
// The style alpha is left out, unlike in Col, because ImGui applies it when it reads these
// colours.
int PushColors(const GUIStyle& style, const GuiState& s, const GUIStyle* thumb) {
    const Color bg = s.color * s.backgroundColor;
    const Color fg = s.color * s.contentColor;
    auto v4 = [](const Color& c) { return ImVec4(c.r, c.g, c.b, c.a); };
    int n = 0;
    auto push = [&](ImGuiCol idx, const Color& c) {
        ImGui::PushStyleColor(idx, v4(c));
        ++n;
    };
    push(ImGuiCol_Text, style.normal.textColor * fg);
    push(ImGuiCol_Button, style.normal.background * bg);
    push(ImGuiCol_ButtonHovered, StateOf(style, true, false, false).background * bg);
    push(ImGuiCol_ButtonActive, StateOf(style, true, true, false).background * bg);
    push(ImGuiCol_FrameBg, style.normal.background * bg);
    push(ImGuiCol_FrameBgHovered, StateOf(style, true, false, false).background * bg);
    push(ImGuiCol_FrameBgActive, StateOf(style, true, true, false).background * bg);
    push(ImGuiCol_CheckMark, style.onNormal.textColor * fg);
    if (thumb) {
        push(ImGuiCol_SliderGrab, thumb->normal.background * bg);
        push(ImGuiCol_SliderGrabActive, StateOf(*thumb, true, true, false).background * bg);
        push(ImGuiCol_ScrollbarBg, style.normal.background * bg);
        push(ImGuiCol_ScrollbarGrab, thumb->normal.background * bg);
        push(ImGuiCol_ScrollbarGrabHovered, StateOf(*thumb, true, false, false).background * bg);
        push(ImGuiCol_ScrollbarGrabActive, StateOf(*thumb, true, true, false).background * bg);
    }
    return n;
}

void PushFont(const GUIStyle& style) {
    ImFont* f = FontOf(style);
    ImGui::PushFont(f);
    // The font may be baked at another size than the style asks for, so the window scale covers
    // the difference: size 26 from a font of size 13 gives a scale of 2.
    ImGui::SetWindowFontScale(FontSize(style) / f->FontSize);
}

void PopFont() {
    // The scale goes back to 1, not to the value before PushFont, so these pairs are not meant to
    // nest within one window.
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

// Remembers where the window's vertices stand before a control draws, so the destructor can
// transform just the ones added since. `start_` reads `dl_`, so `dl_` has to be declared first in
// the class.
ControlScope::ControlScope(GuiState& s)
    : s_(s), dl_(ImGui::GetWindowDrawList()), start_(dl_->VtxBuffer.Size) {
    if (!s.enabled) ImGui::BeginDisabled();
}

ControlScope::~ControlScope() {
    // Tests the flag again instead of a saved copy, so `enabled` must not change during the scope
    // or the Begin and End calls stop matching.
    if (!s_.enabled) ImGui::EndDisabled();
    if (s_.matrix == Matrix4x4::Identity()) return;
    for (int i = start_; i < dl_->VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl_->VtxBuffer[i];
        // Only drawn vertices move. ImGui has already done its hit test on the untransformed
        // rectangle, and clip rectangles are not transformed either.
        const Vector3 p = s_.matrix.MultiplyPoint3x4({v.pos.x, v.pos.y, 0});
        v.pos = ImVec2(p.x, p.y);
    }
}

// Saves ImGui's layout cursor and line metrics so a control placed at an absolute position leaves
// the automatic layout where it was. The window is kept too, so the destructor restores the same
// one.
CursorScope::CursorScope() : window_(ImGui::GetCurrentWindow()) {
    const ImGuiWindowTempData& dc = window_->DC;
    pos_ = dc.CursorPos, prevLine_ = dc.CursorPosPrevLine, currSize_ = dc.CurrLineSize,
    prevSize_ = dc.PrevLineSize;
    currBase_ = dc.CurrLineTextBaseOffset, prevBase_ = dc.PrevLineTextBaseOffset;
}

CursorScope::~CursorScope() {
    ImGuiWindowTempData& dc = window_->DC;
    dc.CursorPos = pos_, dc.CursorPosPrevLine = prevLine_, dc.CurrLineSize = currSize_,
    dc.PrevLineSize = prevSize_;
    dc.CurrLineTextBaseOffset = currBase_, dc.PrevLineTextBaseOffset = prevBase_;
}

// The counterpart of CursorScope for Begin and End pairs, which span separate calls: the values go
// on a stack in the state instead of into a local object.
void SaveCursor(GuiState& s) {
    const ImGuiWindowTempData& dc = ImGui::GetCurrentWindow()->DC;
    s.savedCursors.push_back({{dc.CursorPos.x, dc.CursorPos.y},
                              {dc.CursorPosPrevLine.x, dc.CursorPosPrevLine.y},
                              {dc.CurrLineSize.x, dc.CurrLineSize.y},
                              {dc.PrevLineSize.x, dc.PrevLineSize.y},
                              dc.CurrLineTextBaseOffset,
                              dc.PrevLineTextBaseOffset});
}

void RestoreCursor(GuiState& s) {
    if (s.savedCursors.empty()) return;
    const GuiState::SavedCursor c = s.savedCursors.back();
    s.savedCursors.pop_back();
    // Writes to whichever window is current, so a child window must be ended before this runs;
    // otherwise the parent's cursor would be put into the child.
    ImGuiWindowTempData& dc = ImGui::GetCurrentWindow()->DC;
    dc.CursorPos = ImVec2(c.pos.x, c.pos.y), dc.CursorPosPrevLine = ImVec2(c.prevLine.x, c.prevLine.y);
    dc.CurrLineSize = ImVec2(c.currSize.x, c.currSize.y),
    dc.PrevLineSize = ImVec2(c.prevSize.x, c.prevSize.y);
    dc.CurrLineTextBaseOffset = c.currBase, dc.PrevLineTextBaseOffset = c.prevBase;
}

void PushOpen(GuiState& s, OpenKind kind) {
    s.opens.push_back(static_cast<int>(kind));
}

// Records a screen rectangle that catches the mouse. GuiEndFrame publishes the list, which
// PointOverGUI then searches.
void TakeMouse(GuiState& s, const ImRect& bb) {
    s.mouseAreas.push_back({bb.Min.x, bb.Min.y, bb.GetWidth(), bb.GetHeight()});
}

size_t OpenDepth(const GuiState& s) {
    return s.opens.size();
}

namespace {
// Undoes the innermost Begin call, whatever its kind. The stack must not be empty. Each case has
// to pop exactly what its Begin pushed, as later coordinates rely on the region and layout stacks.
void CloseTop(GuiState& s) {
    const auto kind = static_cast<OpenKind>(s.opens.back());
    s.opens.pop_back();
    switch (kind) {
        case OpenKind::Group:
        case OpenKind::Clip:
            ImGui::PopClipRect();
            s.regions.pop_back();
            break;
        case OpenKind::ScrollView:
            s.regions.pop_back();
            ImGui::EndChild();
            // Only after EndChild is the parent window current again, so the cursor goes back to
            // the right place.
            RestoreCursor(s);
            break;
        case OpenKind::Area:
            s.regions.pop_back();
            s.layouts.pop_back();
            ImGui::EndChild();
            RestoreCursor(s);
            break;
        case OpenKind::LayoutScrollView:
            s.regions.pop_back();
            s.layouts.pop_back();
            // No cursor is restored here: the child window stays an item of the surrounding
            // layout, and what follows is placed after it.
            ImGui::EndChild();
            break;
        case OpenKind::Horizontal:
        case OpenKind::Vertical: {
            // EndGroup turns the contents into one item, and the GetItemRect calls below read that
            // item's bounds, so it must come first.
            ImGui::EndGroup();
            GuiState::LayoutFrame f = s.layouts.back();
            s.layouts.pop_back();
            if (f.splitter) {
                ImDrawList* dl = ImGui::GetWindowDrawList();
                // The background's size is known only after the contents are drawn. Channel 0 lies
                // beneath the later channels, so drawing into it now still puts the background
                // behind.
                f.splitter->SetCurrentChannel(dl, 0);
                const GUIStyle& st = *f.style;
                const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
                // The contents' bounds grow by the padding: a group starting at x = 100 with a
                // left padding of 4 gets a background from 96.
                DrawBackground(dl,
                               ImRect(ImVec2(a.x - st.padding.left, a.y - st.padding.top),
                                      ImVec2(b.x + st.padding.right, b.y + st.padding.bottom)),
                               st.normal, s);
                // Merge joins the channels into the draw list, and only then is the splitter
                // dropped.
                f.splitter->Merge(dl);
                s.splitters.pop_back();
            }
            break;
        }
        case OpenKind::Window:
            break;
    }
}
}  // namespace

bool PopOpen(GuiState& s, OpenKind kind, const char* what) {
    // On a mismatch nothing is popped, so a stray End call logs an error and leaves the open calls
    // intact.
    if (s.opens.empty() || s.opens.back() != static_cast<int>(kind)) {
        Log::Error(std::string("GUI: ") + what + " without its Begin call");
        return false;
    }
    CloseTop(s);
    return true;
}

// Closes leftover calls from the inside out until `depth` remain. A Window entry stops it early:
// with Group, Window, Horizontal open and a depth of 0, only Horizontal is closed.
void UnwindTo(GuiState& s, size_t depth) {
    while (s.opens.size() > depth && s.opens.back() != static_cast<int>(OpenKind::Window)) CloseTop(s);
}

}  // namespace gui

using namespace gui;

GuiState::GuiState() = default;
GuiState::~GuiState() = default;

// Starts a pass: resets the per-frame state, chooses the single event, and opens the full-screen
// host window. The `changed` flag, hotControl and keyboardControl are left alone and carry over
// between frames.
void GuiBeginFrame(GuiState& s, const Vector2& screen) {
    s.inPass = true;
    s.screen = screen;
    // The root region has a zero offset, so group coordinates equal screen pixels until a group
    // opens.
    s.regions.assign(1, GuiState::Region{GuiState::RegionKind::Root, {}, false});
    s.layouts.assign(1, GuiState::LayoutFrame{});
    s.opens.clear();
    s.savedCursors.clear();
    s.splitters.clear();
    // Both counters restart so that the same sequence of calls yields the same ids as in the frame
    // before.
    s.controlCounter = 0;
    s.idCounter = 0;
    s.windowDepth = 0;
    s.matrix = Matrix4x4::Identity();
    s.color = s.backgroundColor = s.contentColor = Color::White();
    s.enabled = true;
    s.skin = nullptr;
    s.lastRect = {};
    s.mouseAreas.clear();

    GUIEvent& e = s.event;
    e = GUIEvent{};
    const Vector2 m = Input::MousePosition();
    // Input counts from the bottom: on a screen 600 high, a mouse y of 590 becomes 10 from the
    // top.
    e.screenMousePosition = {m.x, screen.y - m.y};
    e.shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    e.control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    e.alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    e.type = GUIEventType::Repaint;
    bool decided = false;
    // A release held back from the previous frame goes first, and `decided` then keeps every later
    // check from replacing it.
    if (s.pendingMouseUp) {
        s.pendingMouseUp = false;
        e.type = GUIEventType::MouseUp;
        e.button = s.pendingButton;
        decided = true;
    }
    for (int b = 0; b < 3 && !decided; ++b)
        if (Input::GetMouseButtonDown(b)) {
            e.type = GUIEventType::MouseDown;
            e.button = b;
            e.clickCount = 1;
            // Both edges fell in one frame, but only one event can be reported, so the release is
            // kept for the next pass.
            if (Input::GetMouseButtonUp(b)) {
                s.pendingMouseUp = true;
                s.pendingButton = b;
            }
            decided = true;
        }
    for (int b = 0; b < 3 && !decided; ++b)
        if (Input::GetMouseButtonUp(b)) {
            e.type = GUIEventType::MouseUp;
            e.button = b;
            decided = true;
        }
    if (!decided && Input::MouseScrollDelta().SqrMagnitude() > 0) {
        const Vector2 d = Input::MouseScrollDelta();
        e.type = GUIEventType::ScrollWheel;
        // The y axis is flipped here as well, to match the top-left origin.
        e.delta = {d.x, -d.y};
        decided = true;
    }
    // Stops before Mouse0 because the buttons were handled above. If several keys changed, the one
    // with the lowest code is reported.
    for (int k = 1; k < static_cast<int>(KeyCode::Mouse0) && !decided; ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (Input::GetKeyDown(key))
            e.type = GUIEventType::KeyDown, e.keyCode = key, decided = true;
        else if (Input::GetKeyUp(key))
            e.type = GUIEventType::KeyUp, e.keyCode = key, decided = true;
    }
    if (!decided && Input::MouseDelta().SqrMagnitude() > 0) {
        const Vector2 d = Input::MouseDelta();
        const bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1) || Input::GetMouseButton(2);
        e.type = held ? GUIEventType::MouseDrag : GUIEventType::MouseMove;
        e.delta = {d.x, -d.y};
    }

    // A window without background or padding covers the screen, so ImGui's window coordinates
    // equal screen pixels. NoBringToFrontOnFocus keeps it from rising over other windows when
    // clicked.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##GUI", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoScrollWithMouse);
    // Begin has already taken over the padding and border, so popping now limits them to this
    // window and spares those opened inside it.
    ImGui::PopStyleVar(2);
}

void GuiEndFrame(GuiState& s) {
    // Without a running pass there is no ImGui::Begin to match, and calling End would unbalance
    // ImGui.
    if (!s.inPass) return;
    if (!s.opens.empty()) Log::Error("GUI: a Begin call of this frame was not ended; it is closed now");
    // Child windows and groups must be closed before the host window ends.
    UnwindTo(s, 0);
    ImGui::End();
    // The finished list replaces last frame's. The screen size is stored with it, as PointOverGUI
    // needs the height these areas were laid out in.
    s.lastMouseAreas.swap(s.mouseAreas);
    s.mouseAreas.clear();
    s.lastScreen = s.screen;
    s.inPass = false;
}

// Outside a pass this gives the default skin, even if SetSkin has stored another.
GUISkin* GUI::Skin() {
    GuiState* s = Pass();
    return s && s->skin ? s->skin.Get() : GUISkin::Default();
}

void GUI::SetSkin(GUISkin* skin) {
    // Works outside a pass too, but the next GuiBeginFrame clears it, so a skin has to be set
    // again in each pass.
    if (UiModule* m = UiModule::Instance()) m->Gui().skin = skin;
}

Color GUI::GetColor() {
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().color : Color::White();
}
void GUI::SetColor(const Color& c) {
    if (UiModule* m = UiModule::Instance()) m->Gui().color = c;
}
Color GUI::GetBackgroundColor() {
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().backgroundColor : Color::White();
}
void GUI::SetBackgroundColor(const Color& c) {
    if (UiModule* m = UiModule::Instance()) m->Gui().backgroundColor = c;
}
Color GUI::GetContentColor() {
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().contentColor : Color::White();
}
void GUI::SetContentColor(const Color& c) {
    if (UiModule* m = UiModule::Instance()) m->Gui().contentColor = c;
}
bool GUI::Enabled() {
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().enabled : true;
}
void GUI::SetEnabled(bool on) {
    if (UiModule* m = UiModule::Instance()) m->Gui().enabled = on;
}
bool GUI::Changed() {
    UiModule* m = UiModule::Instance();
    // Nothing at the start of a frame clears this flag; it stays set until SetChanged(false).
    return m && m->Gui().changed;
}
void GUI::SetChanged(bool changed) {
    if (UiModule* m = UiModule::Instance()) m->Gui().changed = changed;
}
const Matrix4x4& GUI::GetMatrix() {
    // The function returns a reference, so the fallback needs static storage. With a module, the
    // reference shows the live matrix and follows later changes.
    static const Matrix4x4 kIdentity = Matrix4x4::Identity();
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().matrix : kIdentity;
}
void GUI::SetMatrix(const Matrix4x4& mat) {
    if (UiModule* m = UiModule::Instance()) m->Gui().matrix = mat;
}
bool GUI::InPass() {
    return Pass() != nullptr;
}

}  // namespace engine
