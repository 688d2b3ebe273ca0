/*
 * Runs one Dear ImGui context per layer object, from set-up to drawing. A frame goes BeginFrame,
 * any drawing, EndFrame: BeginFrame stores the screen size, copies the input module's state into
 * ImGui and opens the frame; DrawUi turns retained draw commands into background geometry;
 * EndFrame closes the frame and hands the result to OpenGL. inFrame_ keeps opening and closing
 * paired, while rendererReady_ tells whether the OpenGL backend has been initialised. Engine
 * coordinates grow upward and ImGui's grow downward, so positions are flipped with the stored
 * screen height.
 */
#include "engine/ui/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Converts between y-up and y-down; applying it twice gives the point back. With height 600, y 100
// becomes 500.
ImVec2 Flip(const Vector2& p, float height) {
    return {p.x, height - p.y};
}

// Channels are clamped to 0..1 before scaling, and the added 0.5 rounds to nearest: 0.5 gives
// 127.5 + 0.5 = 128.
ImU32 ToImColor(const Color& c) {
    auto ch = [](float v) { return static_cast<int>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

}  // namespace

ImGuiLayer::ImGuiLayer() {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = false;
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
    // KeyMap holds indices into KeysDown, which FeedInput fills by KeyCode value. Both must use
    // the same numbering or editing keys and shortcuts stop matching.
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(KeyCode::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(KeyCode::LeftArrow);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(KeyCode::RightArrow);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(KeyCode::UpArrow);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(KeyCode::DownArrow);
    io.KeyMap[ImGuiKey_PageUp] = static_cast<int>(KeyCode::PageUp);
    io.KeyMap[ImGuiKey_PageDown] = static_cast<int>(KeyCode::PageDown);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(KeyCode::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(KeyCode::End);
    io.KeyMap[ImGuiKey_Insert] = static_cast<int>(KeyCode::Insert);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(KeyCode::Delete);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(KeyCode::Backspace);
    io.KeyMap[ImGuiKey_Space] = static_cast<int>(KeyCode::Space);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(KeyCode::Return);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(KeyCode::Escape);
    io.KeyMap[ImGuiKey_KeyPadEnter] = static_cast<int>(KeyCode::KeypadEnter);
    io.KeyMap[ImGuiKey_A] = static_cast<int>(KeyCode::A);
    io.KeyMap[ImGuiKey_C] = static_cast<int>(KeyCode::C);
    io.KeyMap[ImGuiKey_V] = static_cast<int>(KeyCode::V);
    io.KeyMap[ImGuiKey_X] = static_cast<int>(KeyCode::X);
    io.KeyMap[ImGuiKey_Y] = static_cast<int>(KeyCode::Y);
    io.KeyMap[ImGuiKey_Z] = static_cast<int>(KeyCode::Z);
    ImGui::StyleColorsDark();
    BuildFonts();
}

ImGuiLayer::~ImGuiLayer() {
    // Another context may be current by now, and the calls below act on the current one.
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    // The renderer's GL objects can only go while their context lives.
    if (rendererReady_ && Window::IsOpen()) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

// Fills every slot of fonts_, regular in row 0 and bold in row 1, so FontFor can index it without
// checks. Needs the context to be current already.
void ImGuiLayer::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    for (int bold = 0; bold < 2; ++bold) {
        const FontMetrics* face = FontMetrics::Default(bold == 1);
        for (size_t i = 0; i < kFontSizes.size(); ++i) {
            // Without a usable face the slot gets ImGui's built-in font at the same size.
            if (!face->IsValid()) {
                ImFontConfig cfg;
                cfg.SizePixels = kFontSizes[i];
                fonts_[bold][i] = io.Fonts->AddFontDefault(&cfg);
                continue;
            }
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;  // the bytes belong to the Font
            // Only the 14 pixel size gets double horizontal sampling; 28 and 56 are large enough
            // without it, which saves atlas space.
            cfg.OversampleH = kFontSizes[i] > 20 ? 1 : 2;
            cfg.OversampleV = 1;
            // The cast only satisfies ImGui's signature. The face's bytes must stay alive at least
            // until the atlas is built below.
            auto* data = const_cast<unsigned char*>(face->Data().data());
            fonts_[bold][i] =
                io.Fonts->AddFontFromMemoryTTF(data, static_cast<int>(face->Data().size()), kFontSizes[i],
                                               &cfg, io.Fonts->GetGlyphRangesDefault());
        }
    }
    io.FontDefault = fonts_[0][0];
    io.Fonts->Build();
}

// Returns the first size not below the request, which relies on kFontSizes being ascending. A
// request for 20 gets the 28 font to be scaled down; 60 exceeds them all and gets 56 to be scaled
// up.
ImFont* ImGuiLayer::FontFor(float size, bool bold) const {
    for (size_t i = 0; i < kFontSizes.size(); ++i)
        if (kFontSizes[i] >= size) return fonts_[bold ? 1 : 0][i];
    return fonts_[bold ? 1 : 0][kFontSizes.size() - 1];
}

// Must run after screen_ is set, because the mouse flip uses it, and before NewFrame, which reads
// these values.
void ImGuiLayer::FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 m = Input::MousePosition();
    io.MousePos = Flip(m, screen_.y);
    for (int b = 0; b < 5; ++b) {
        bool down = Input::GetMouseButton(b);
        // For a quick click, frame 1 sees the press but no held button, so it reports down and
        // sets the flag. Frame 2 reports up, even if the button is held again, so ImGui sees both
        // edges.
        if (pendingRelease_[b]) {
            pendingRelease_[b] = false;
            down = false;
        } else if (Input::GetMouseButtonDown(b) && !down) {
            down = true;
            pendingRelease_[b] = true;
        }
        io.MouseDown[b] = down;
    }
    const Vector2 wheel = Input::MouseScrollDelta();
    io.MouseWheel = wheel.y;
    io.MouseWheelH = wheel.x;
    // Bounded by both tables, since the engine's key range and ImGui's array may differ in size.
    for (int k = 0; k < kKeyCodeTableSize && k < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)); ++k)
        io.KeysDown[k] = Input::GetKey(static_cast<KeyCode>(k));
    io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    if (!Input::InputString().empty()) io.AddInputCharactersUTF8(Input::InputString().c_str());
}

void ImGuiLayer::BeginFrame(const Vector2& screenSize, float deltaTime, bool toWindow) {
    ImGui::SetCurrentContext(context_);
    // A frame left open is closed here, without being rendered, because NewFrame must not follow
    // another NewFrame directly.
    if (inFrame_) ImGui::EndFrame();
    screen_ = screenSize;
    ImGuiIO& io = ImGui::GetIO();
    // A zero or negative side becomes 1 for ImGui only; screen_ keeps the given value for the
    // flips.
    io.DisplaySize = ImVec2(screenSize.x > 0 ? screenSize.x : 1, screenSize.y > 0 ? screenSize.y : 1);
    // ImGui needs time to pass; a paused game still has real frames.
    io.DeltaTime = deltaTime > 1e-4f ? deltaTime : 1e-4f;
    // The backend needs a live OpenGL context, so it starts with the first frame meant for an open
    // window. If that fails, the next such frame tries again.
    if (toWindow && !rendererReady_ && Window::IsOpen())
        rendererReady_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (toWindow && rendererReady_) ImGui_ImplOpenGL3_NewFrame();
    FeedInput();
    ImGui::NewFrame();
    inFrame_ = true;
}

// Call between BeginFrame and EndFrame. Commands are appended in list order, so later ones cover
// earlier ones.
void ImGuiLayer::DrawUi(const UiDrawList& list) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float h = screen_.y;
    // Text is laid out at the origin and moved afterwards, so culling it against a real screen
    // rectangle would drop glyphs that end up visible.
    const ImVec4 noCull(-1e7f, -1e7f, 1e7f, 1e7f);
    for (const UiDrawCommand& c : list.Commands()) {
        if (c.clipped) {
            // The flip swaps top and bottom: with height 600, a clip from y 100 to 200 becomes 400
            // to 500, so YMax gives the minimum corner. The final argument intersects it with the
            // clip already in force.
            dl->PushClipRect(ImVec2(c.clip.XMin(), h - c.clip.YMax()),
                             ImVec2(c.clip.XMax(), h - c.clip.YMin()), true);
        }
        const ImU32 col = ToImColor(c.color);
        if (c.kind == UiDrawCommand::Kind::Quad) {
            // Texture handle 0 means a plain coloured quad.
            if (c.texture) {
                auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(c.texture));
                dl->AddImageQuad(id, Flip(c.points[0], h), Flip(c.points[1], h), Flip(c.points[2], h),
                                 Flip(c.points[3], h), ImVec2(c.uvs[0].x, c.uvs[0].y),
                                 ImVec2(c.uvs[1].x, c.uvs[1].y), ImVec2(c.uvs[2].x, c.uvs[2].y),
                                 ImVec2(c.uvs[3].x, c.uvs[3].y), col);
            } else {
                dl->AddQuadFilled(Flip(c.points[0], h), Flip(c.points[1], h), Flip(c.points[2], h),
                                  Flip(c.points[3], h), col);
            }
        } else {
            // Laid out unrotated at the origin, then every vertex is mapped through the text frame.
            ImFont* font = FontFor(c.fontSize, c.bold);
            // Remembers where this command's vertices begin, so the loop below leaves earlier
            // geometry alone.
            const int first = dl->VtxBuffer.Size;
            font->RenderText(dl, c.fontSize, ImVec2(0, 0), col, noCull, c.text.c_str(),
                             c.text.c_str() + c.text.size());
            for (int i = first; i < dl->VtxBuffer.Size; ++i) {
                ImDrawVert& v = dl->VtxBuffer[i];
                // Layout y grows downward, so yAxis is the direction of the next text line. With
                // origin (100, 300), axes (1, 0) and (0, -1) and height 600, vertex (8, 14) maps
                // to (108, 286) and is flipped to (108, 314).
                const Vector2 s = c.origin + c.xAxis * v.pos.x + c.yAxis * v.pos.y;
                v.pos = Flip(s, h);
            }
        }
        if (c.clipped) dl->PopClipRect();
    }
}

void ImGuiLayer::EndFrame(bool toWindow) {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    // Render also ends the ImGui frame, so it runs even when nothing goes to a window.
    ImGui::Render();
    inFrame_ = false;
    if (toWindow && rendererReady_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
