#pragma once

// Shared by the immediate GUI's sources; includes Dear ImGui.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <string>

#include "engine/ui/Gui.h"
#include "engine/ui/GuiState.h"

namespace engine::gui {

// The running pass, or null outside one (calls then do nothing).
GuiState* Pass();
const GUISkin& SkinOf(const GuiState& s);
ImVec2 ToScreen(const GuiState& s, const Vector2& p);
ImRect ScreenRect(const GuiState& s, const Rect& r);
Rect FromScreen(const GuiState& s, const ImRect& r);
ImGuiID NextId(GuiState& s);
// Records a screen box that takes the mouse (see GuiState::mouseAreas).
void TakeMouse(GuiState& s, const ImRect& bb);
ImU32 Col(const Color& c);
float FontSize(const GUIStyle& style);
ImFont* FontOf(const GUIStyle& style);
const GUIStyleState& StateOf(const GUIStyle& style, bool hovered, bool active, bool on);
void DrawBackground(ImDrawList* dl, const ImRect& bb, const GUIStyleState& st, const GuiState& s);
void DrawContent(ImDrawList* dl, const ImRect& bb, const GUIContent& c, const GUIStyle& style,
                 const GUIStyleState& st, const GuiState& s);
// Pushes the style's colours (and the GUI's tints) into ImGui's style; returns how many to pop.
int PushColors(const GUIStyle& style, const GuiState& s, const GUIStyle* thumb = nullptr);
// Sets the current window's font to the style's size; undone by PopFont.
void PushFont(const GUIStyle& style);
void PopFont();

// Around every control: disabled state and the GUI matrix applied to what it drew.
class ControlScope {
  public:
    explicit ControlScope(GuiState& s);
    ~ControlScope();
    ControlScope(const ControlScope&) = delete;
    ControlScope& operator=(const ControlScope&) = delete;

  private:
    GuiState& s_;
    ImDrawList* dl_;
    int start_;
};

// Absolute controls must not move the layout cursor of the window they are drawn in.
class CursorScope {
  public:
    CursorScope();
    ~CursorScope();

  private:
    ImGuiWindow* window_;
    ImVec2 pos_, prevLine_, currSize_, prevSize_;
    float currBase_, prevBase_;
};

// Absolute regions keep the layout cursor of the window around them.
void SaveCursor(GuiState& s);
void RestoreCursor(GuiState& s);

enum class OpenKind { Group, Clip, ScrollView, Window, Area, Horizontal, Vertical, LayoutScrollView };
void PushOpen(GuiState& s, OpenKind kind);
// Pops the top entry when it has this kind; false (with an error logged) when it does not.
bool PopOpen(GuiState& s, OpenKind kind, const char* what);
// Closes entries until `depth` remain.
void UnwindTo(GuiState& s, size_t depth);
size_t OpenDepth(const GuiState& s);

}  // namespace engine::gui
