#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/GuiEvent.h"
#include "engine/ui/GuiStyle.h"

struct ImDrawListSplitter;

namespace engine {

// The immediate GUI's state between and within frames; owned by the UI module.
struct GuiState {
    GuiState();
    ~GuiState();
    GuiState(const GuiState&) = delete;
    GuiState& operator=(const GuiState&) = delete;

    enum class RegionKind { Root, Group, Clip, ScrollView, Window, Area };
    struct Region {
        RegionKind kind;
        Vector2 offset;  // screen position of the region's (0, 0)
        bool pushedClip = false;
    };
    struct SavedCursor {
        Vector2 pos, prevLine, currSize, prevSize;
        float currBase = 0, prevBase = 0;
    };
    struct LayoutFrame {
        bool horizontal = false;
        int items = 0;
        const GUIStyle* style = nullptr;
        ImDrawListSplitter* splitter = nullptr;
    };

    bool inPass = false;
    Vector2 screen;
    std::vector<Region> regions;
    std::vector<LayoutFrame> layouts;
    // What Begin calls opened, innermost last (gui::OpenKind values).
    std::vector<int> opens;
    std::vector<SavedCursor> savedCursors;
    int controlCounter = 0;
    int idCounter = 0;
    int hotControl = 0;
    int keyboardControl = 0;
    int windowDepth = 0;
    Matrix4x4 matrix = Matrix4x4::Identity();
    Color color = Color::White();
    Color backgroundColor = Color::White();
    Color contentColor = Color::White();
    bool enabled = true;
    bool changed = false;
    Ref<GUISkin> skin;
    GUIEvent event;
    Rect lastRect;
    // Rectangles handed back by Window and scroll positions by BeginScrollView, so that a value the
    // game stored back is told apart from one it changed.
    std::map<int, Rect> windows;
    std::map<int, Vector2> scrolls;
    // Screen boxes (top-left origin) of the windows and controls that take the mouse: those of the pass
    // running, and those of the last finished pass, which the world's input asks about between passes.
    std::vector<Rect> mouseAreas;
    std::vector<Rect> lastMouseAreas;
    Vector2 lastScreen;
    // A press and a release in the same frame: the release is the next frame's event.
    bool pendingMouseUp = false;
    int pendingButton = 0;
    std::vector<std::unique_ptr<ImDrawListSplitter>> splitters;
};

// Opens the pass: the full-screen host window, the frame's event, fresh state.
void GuiBeginFrame(GuiState& state, const Vector2& screen);
// Closes whatever callbacks left open (an exception may have skipped their End calls).
void GuiEndFrame(GuiState& state);

}  // namespace engine
