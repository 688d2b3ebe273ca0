/*
 * Measures text for styles, finds styles by name, builds the default skin and loads other skins
 * from JSON. Measuring adds up glyph advances from FontMetrics, in the bold or the regular face.
 * The default skin is made once, on first use, and a loaded skin starts as a copy of its styles,
 * so a file needs to give only what differs. RegisterLoader has to run before Assets can load a
 * skin through it.
 */
#include "engine/ui/GuiStyle.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/ImGuiLayer.h"

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The length test comes first because std::equal reads as many characters from `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char may hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// One text colour serves the six states set here, but only the three "off" states get a
// background. Styles that look different when on, such as the button, set theirs afterwards.
GUIStyle Make(std::string name, Color text, Color bg, Color hover, Color active, TextAnchor align,
              RectOffset padding) {
    GUIStyle s(std::move(name));
    s.normal.textColor = s.hover.textColor = s.active.textColor = text;
    s.onNormal.textColor = s.onHover.textColor = s.onActive.textColor = text;
    s.normal.background = bg;
    s.hover.background = hover;
    s.active.background = active;
    s.alignment = align;
    s.padding = padding;
    return s;
}

// Reads skin files: references are asset paths.
class SkinReadContext final : public ReadContext {
  public:
    // Gathered and not thrown, so one bad field does not stop the rest of the file from being
    // read. The loader logs them at the end.
    std::vector<std::string> errors;
    void Error(const std::string& message) override { errors.push_back(Path() + ": " + message); }
    // A failure is recorded and gives null, so the skin still loads without that asset.
    Object* ResolveReference(const Json& j, const std::type_info& expected) override {
        if (!j.is_string()) {
            Error("expected an asset path");
            return nullptr;
        }
        std::string error;
        Object* o = Assets::TryLoad(j.get<std::string>(), expected, error);
        if (!o) Error(error);
        return o;
    }
};

}  // namespace

float GUIStyle::LineHeight() const {
    // A font size of 0 or less stands for the default size.
    return fontSize > 0 ? static_cast<float>(fontSize) : ImGuiLayer::kDefaultFontSize;
}

// Size of the text without wrapping: only line breaks in the text start a new line, even when
// wordWrap is set. Two lines of 14 and 20 pixels at line height 13, with 6 of padding each way,
// give 26 by 32.
Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    const FontMetrics* f =
        FontMetrics::Default(fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic);
    float w = 0, lineW = 0;
    int lines = 1;
    for (size_t i = 0; i < content.text.size();) {
        // NextCodepoint moves `i` past the character, which is why the loop has no step of its
        // own.
        const uint32_t cp = NextCodepoint(content.text, i);
        if (cp == '\n') {
            ++lines;
            lineW = 0;
            continue;
        }
        lineW += f->Advance(cp, LineHeight());
        w = std::max(w, lineW);
    }
    // A fixed size replaces the measured one as a whole, so padding is not added to it.
    return {fixedWidth > 0 ? fixedWidth : w + padding.Horizontal(),
            fixedHeight > 0 ? fixedHeight : lines * LineHeight() + padding.Vertical()};
}

// Height the text takes when wrapped into `width`, which includes the padding. Lines break between
// any two characters, not just at spaces.
float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight > 0) return fixedHeight;
    const FontMetrics* f =
        FontMetrics::Default(fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic);
    // Without wordWrap the limit is out of reach, so only line breaks count. The floor of 1 covers
    // a width smaller than the padding.
    const float avail = wordWrap ? std::max(1.0f, width - padding.Horizontal()) : FLT_MAX;
    int lines = 1;
    float x = 0;
    for (size_t i = 0; i < content.text.size();) {
        const uint32_t cp = NextCodepoint(content.text, i);
        const float adv = cp == '\n' ? 0 : f->Advance(cp, LineHeight());
        // With 20 available and advances of 8, the third character would end at 24 and opens line
        // two. The x > 0 test keeps a character wider than the line from first adding an empty
        // line.
        if (cp == '\n' || (x + adv > avail && x > 0)) {
            ++lines;
            // The character that did not fit is the first on the new line, so its advance carries
            // over.
            x = cp == '\n' ? 0 : adv;
            continue;
        }
        x += adv;
    }
    return lines * LineHeight() + padding.Vertical();
}

// A single shared style with invisible text, which GetStyle hands out when a name is unknown.
const GUIStyle& GUIStyle::None() {
    static const GUIStyle none = [] {
        GUIStyle s("none");
        s.normal.textColor = Color::Clear();
        return s;
    }();
    return none;
}

// Matches the `name` field without regard to case. Built-in styles are tried first, so a custom
// style of the same name is not reached. The pointer leads into this skin and is good only as long
// as the style stays there.
const GUIStyle* GUISkin::FindStyle(std::string_view name) const {
    const GUIStyle* builtIn[] = {&box,
                                 &button,
                                 &toggle,
                                 &label,
                                 &textField,
                                 &textArea,
                                 &window,
                                 &horizontalSlider,
                                 &horizontalSliderThumb,
                                 &verticalSlider,
                                 &verticalSliderThumb,
                                 &horizontalScrollbar,
                                 &horizontalScrollbarThumb,
                                 &verticalScrollbar,
                                 &verticalScrollbarThumb,
                                 &scrollView};
    for (const GUIStyle* s : builtIn)
        if (SameName(s->name, name)) return s;
    for (const GUIStyle& s : customStyles)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

// Returns a usable style for any name; the warning is logged on each failed call.
const GUIStyle& GUISkin::GetStyle(std::string_view name) const {
    if (const GUIStyle* s = FindStyle(name)) return *s;
    Log::Warning("Unable to find style '" + std::string(name) + "' in skin '" + GetName() + "'");
    return GUIStyle::None();
}

// The static is filled on the first call and the same skin is returned from then on. A change to
// it is seen by everyone using it and is copied into skins loaded later.
GUISkin* GUISkin::Default() {
    static GUISkin* skin = [] {
        auto* s = new GUISkin();
        s->SetName("Default");
        const Color text{0.9f, 0.9f, 0.9f, 1};
        const Color frame{0.16f, 0.29f, 0.48f, 0.54f}, frameHover{0.26f, 0.59f, 0.98f, 0.4f},
            frameActive{0.26f, 0.59f, 0.98f, 0.67f};
        s->box = Make("box", text, {0.1f, 0.1f, 0.1f, 0.8f}, {}, {}, TextAnchor::UpperCenter, {4, 4, 4, 4});
        s->box.wordWrap = true;
        s->button = Make("button", text, {0.26f, 0.59f, 0.98f, 0.4f}, {0.26f, 0.59f, 0.98f, 1},
                         {0.06f, 0.53f, 0.98f, 1}, TextAnchor::MiddleCenter, {6, 6, 3, 3});
        s->button.onNormal.background = {0.06f, 0.53f, 0.98f, 1};
        s->toggle = Make("toggle", text, {}, {}, {}, TextAnchor::MiddleLeft, {0, 0, 0, 0});
        s->toggle.onNormal.textColor = {0.26f, 0.59f, 0.98f, 1};
        s->label = Make("label", text, {}, {}, {}, TextAnchor::UpperLeft, {3, 3, 3, 3});
        s->label.wordWrap = true;
        s->textField = Make("textfield", {1, 1, 1, 1}, frame, frameHover, frameActive, TextAnchor::MiddleLeft,
                            {3, 3, 3, 3});
        s->textArea = Make("textarea", {1, 1, 1, 1}, frame, frameHover, frameActive, TextAnchor::UpperLeft,
                           {3, 3, 3, 3});
        s->textArea.wordWrap = true;
        s->window = Make("window", {1, 1, 1, 1}, {0.06f, 0.06f, 0.06f, 0.94f}, {}, {},
                         TextAnchor::UpperCenter, {8, 8, 20, 8});
        s->window.onNormal.background = {0.16f, 0.29f, 0.48f, 1};
        s->horizontalSlider =
            Make("horizontalslider", text, frame, frameHover, frameActive, TextAnchor::MiddleLeft, {});
        s->verticalSlider =
            Make("verticalslider", text, frame, frameHover, frameActive, TextAnchor::MiddleLeft, {});
        s->horizontalSliderThumb =
            Make("horizontalsliderthumb", text, {0.24f, 0.52f, 0.88f, 1}, {0.26f, 0.59f, 0.98f, 1},
                 {0.26f, 0.59f, 0.98f, 1}, TextAnchor::MiddleCenter, {});
        // Copies carry the name along, so it has to be replaced, or FindStyle would never reach
        // the vertical style. The scrollbar copies below need the same.
        s->verticalSliderThumb = s->horizontalSliderThumb;
        s->verticalSliderThumb.name = "verticalsliderthumb";
        s->horizontalScrollbar = Make("horizontalscrollbar", text, {0.02f, 0.02f, 0.02f, 0.53f}, {}, {},
                                      TextAnchor::MiddleLeft, {});
        s->verticalScrollbar = s->horizontalScrollbar;
        s->verticalScrollbar.name = "verticalscrollbar";
        s->horizontalScrollbarThumb =
            Make("horizontalscrollbarthumb", text, {0.31f, 0.31f, 0.31f, 1}, {0.41f, 0.41f, 0.41f, 1},
                 {0.51f, 0.51f, 0.51f, 1}, TextAnchor::MiddleCenter, {});
        s->verticalScrollbarThumb = s->horizontalScrollbarThumb;
        s->verticalScrollbarThumb.name = "verticalscrollbarthumb";
        s->scrollView = Make("scrollview", text, {}, {}, {}, TextAnchor::UpperLeft, {});
        return s;
    }();
    return skin;
}

void GUISkin::RegisterLoader() {
    Assets::RegisterLoader(typeid(GUISkin), [](const std::string& path, std::string& error) -> Object* {
        std::ifstream in(Assets::FullPath(path));
        if (!in) {
            error = "cannot open GUI skin " + path;
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions switched off, bad JSON comes back as a discarded value, which the next
        // test catches.
        Json j = Json::parse(text.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = "GUI skin " + path + " is not a JSON object";
            return nullptr;
        }
        // Checked before the skin is allocated, so this way out has nothing to free.
        const TypeInfo* type = TypeRegistry::Of<GUISkin>();
        if (!type) {
            error = "GUI skins are not registered";
            return nullptr;
        }
        auto* skin = new GUISkin();
        const GUISkin& d = *Default();
        // Styles a file leaves out look like the default ones.
        skin->box = d.box, skin->button = d.button, skin->toggle = d.toggle, skin->label = d.label;
        skin->textField = d.textField, skin->textArea = d.textArea, skin->window = d.window;
        skin->horizontalSlider = d.horizontalSlider, skin->horizontalSliderThumb = d.horizontalSliderThumb;
        skin->verticalSlider = d.verticalSlider, skin->verticalSliderThumb = d.verticalSliderThumb;
        skin->horizontalScrollbar = d.horizontalScrollbar,
        skin->horizontalScrollbarThumb = d.horizontalScrollbarThumb;
        skin->verticalScrollbar = d.verticalScrollbar,
        skin->verticalScrollbarThumb = d.verticalScrollbarThumb;
        skin->scrollView = d.scrollView;
        // Naming the skin after its path makes GetStyle's warnings point to the file.
        skin->SetName(path);
        SkinReadContext ctx;
        // The same JSON is read twice, plain values first and asset references second. Both rounds
        // share one context, so errors from either end up in its list.
        for (auto phase : {ReadContext::Phase::Values, ReadContext::Phase::References}) {
            ctx.phase = phase;
            detail::ReadRecordFields(*type, skin, j, ctx, false, nullptr);
        }
        // Field errors do not fail the load: the skin is returned with what could be read.
        for (const std::string& e : ctx.errors) Log::Error("GUI skin " + path + ": " + e);
        return skin;
    });
}

}  // namespace engine
