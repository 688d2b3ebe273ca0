/*
 * Turns the host's controls into a map of settings and builds controls back from such a map. Load
 * fetches the text of a layout resource, parses it and hands the map to Deserialize, which removes
 * the old controls before it creates new ones through the host. Serialize writes the same keys
 * that Deserialize reads, so a key changed on one side must change on the other. The small readers
 * at the top never fail on a missing or mistyped entry but give a fallback, so an incomplete
 * record still yields a control.
 */
#include "game/input/mobile/MobileLayout.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture.h"
#include "game/core/profile/DunorSerializier.h"
#include "game/input/mobile/GestureControls.h"
#include "game/input/mobile/MobileControls.h"
#include "game/input/mobile/TouchControls.h"

namespace DunorGame::InputSystem {

using engine::AnyValue;

namespace {

constexpr const char* kTextures = "MobileResources/";

// The fallback covers both a missing key and an entry that does not convert to a number.
float Number(const AnyValue& m, const char* key, float fallback) {
    const AnyValue* v = m.Find(key);
    const std::optional<double> n = v ? v->ToNumber() : std::nullopt;
    return n ? static_cast<float>(*n) : fallback;
}

int Int(const AnyValue& m, const char* key, int fallback) {
    // The value passes through float, so whole numbers are exact up to 16777216 and a fraction is
    // cut towards zero: 2.9 gives 2.
    return static_cast<int>(Number(m, key, static_cast<float>(fallback)));
}

bool Flag(const AnyValue& m, const char* key, bool fallback) {
    const AnyValue* v = m.Find(key);
    const std::optional<bool> b = v ? v->AsBool() : std::nullopt;
    return b ? *b : fallback;
}

std::string Text(const AnyValue& m, const char* key) {
    const AnyValue* v = m.Find(key);
    const std::string* s = v ? v->AsString() : nullptr;
    return s ? *s : std::string();
}

engine::Texture2D* Texture(const AnyValue& m, const char* key) {
    const std::string name = Text(m, key);
    // Without a name there is nothing to load, and the control is left with no picture.
    if (name.empty()) return nullptr;
    return engine::Resources::Load<engine::Texture2D>(kTextures + name, {".png"});
}

// The resource name a texture was loaded under: its file name without the extension.
std::string TextureName(const engine::Ref<engine::Texture2D>& t) {
    if (!t) return {};
    std::string path = t->Path();
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) path = path.substr(slash + 1);
    // The folder is cut off first, so a dot in a folder name cannot be taken for the start of the
    // extension: "MobileResources/Fire.png" becomes "Fire.png" and then "Fire", the form that
    // Texture expects.
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

void PutTexture(AnyValue& m, const char* key, const engine::Ref<engine::Texture2D>& t) {
    // An unset texture writes no entry, which Texture reads back as null.
    if (t) m.Set(key, AnyValue(TextureName(t)));
}

// The names are empty because Deserialize sets both keys from the record afterwards. A number
// outside the listed kinds gives null, and Deserialize skips that record.
BaseControl* Create(MobileControls& host, int type) {
    switch (static_cast<ControlType>(type)) {
        case ControlType::Stick:
            return host.Add<Stick>("");
        case ControlType::CameraPanel:
            return host.Add<CameraPanel>("");
        case ControlType::Button:
            return host.CreateButton("");
        case ControlType::Zoom:
            return host.CreateZoom("");
        case ControlType::Rotate:
            return host.CreateRotation("");
        case ControlType::Pan:
            return host.CreatePan("");
        default:
            return nullptr;
    }
}

}  // namespace

const char* MobileLayout::ResourceName(Layout layout) {
    switch (layout) {
        case Layout::FPS:
            return "Config/MobileLayouts/FPSLayout";
        case Layout::Orbit:
            return "Config/MobileLayouts/OrbitLayout";
        case Layout::RPG:
            return "Config/MobileLayouts/RPGLayout";
        case Layout::RTS:
            return "Config/MobileLayouts/RTSLayout";
        case Layout::ThirdPerson:
            return "Config/MobileLayouts/ThirdPersonLayout";
        default:
            // Layout::Empty comes here, and so does a value outside the enum.
            return "Config/MobileLayouts/EmptyLayout";
    }
}

bool MobileLayout::Load(MobileControls& host, Layout layout) {
    // Each failure below returns before Deserialize, the first step that removes controls, so the
    // host keeps what it had.
    const std::optional<std::string> text = engine::Resources::LoadText(ResourceName(layout));
    if (!text || text->empty()) {
        engine::Log::Warning(std::string("No touch layout ") + ResourceName(layout) + ": the controls stay");
        return false;
    }
    AnyValue value;
    // A parse error arrives as an exception; it is logged with the resource name and turned into
    // false.
    try {
        value = DunorGame::GlobalComponent::DunorSerializier::JSONDeserialize(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ResourceName(layout)) + ": " + e.what());
        return false;
    }
    // Text that parses can still be a list or a single value, which has no records by index.
    if (value.GetKind() != AnyValue::Kind::Map) {
        engine::Log::Error(std::string(ResourceName(layout)) + ": not a map of controls");
        return false;
    }
    Deserialize(host, value);
    return true;
}

AnyValue MobileLayout::Serialize(const MobileControls& host) {
    AnyValue layout = AnyValue::Map();
    int index = 0;
    // The index follows component order, so reading the map back restores the order in which
    // controls are looked up and updated.
    for (const BaseControl* c : host.GetControls()) {
        AnyValue m = AnyValue::Map();
        m.Set("PositionX", c->Position.x);
        m.Set("PositionY", c->Position.y);
        m.Set("SizeX", c->Size.x);
        m.Set("SizeY", c->Size.y);
        m.Set("PreserveTextureRatio", c->PreserveTextureRatio);
        m.Set("Side", static_cast<int>(c->Side));
        m.Set("Type", static_cast<int>(c->Type()));
        // The key is shorter than the member: InputGroup stands for DisableInputGroup here and in
        // Deserialize.
        m.Set("InputGroup", c->DisableInputGroup);
        m.Set("TouchIndex", c->TouchIndex);
        m.Set("TouchIndexAux", c->TouchIndexAux);
        m.Set("InputKey0", c->InputKey0);
        m.Set("InputKey1", c->InputKey1);
        m.Set("HideGUI", c->HideGUI);
        m.Set("Priority", c->Priority);
        // Settings that belong to one kind are chosen by the object's real class. Several kinds
        // share the key Sensitivity, and the Type entry decides which class reads it back.
        if (auto* b = dynamic_cast<const Button*>(c)) {
            m.Set("Toggle", b->Toggle);
            m.Set("HoldDrag", b->HoldDrag);
            m.Set("HoldTimeout", b->HoldTimeout);
            m.Set("InvalidateOnDrag", b->InvalidateOnDrag);
            PutTexture(m, "TextureDefault", b->TextureDefault);
            PutTexture(m, "TexturePressed", b->TexturePressed);
        } else if (auto* s = dynamic_cast<const Stick*>(c)) {
            m.Set("CircleSize", s->CircleSize);
            m.Set("HitSize", s->HitSize);
            m.Set("Sensitivity", s->Sensitivity);
            PutTexture(m, "MoveControlsCircle", s->MoveControlsCircle);
            PutTexture(m, "MoveControlsHit", s->MoveControlsHit);
        } else if (auto* p = dynamic_cast<const CameraPanel*>(c)) {
            m.Set("SensitivityX", p->Sensitivity.x);
            m.Set("SensitivityY", p->Sensitivity.y);
        } else if (auto* z = dynamic_cast<const Zoom*>(c)) {
            m.Set("Sensitivity", z->Sensitivity);
            m.Set("ReverseZoom", z->ReverseZoom);
        } else if (auto* r = dynamic_cast<const Rotate*>(c)) {
            m.Set("Sensitivity", r->Sensitivity);
        } else if (auto* pan = dynamic_cast<const Pan*>(c)) {
            m.Set("Sensitivity", pan->Sensitivity);
            m.Set("DoublePan", pan->DoublePan);
        }
        layout.Set(std::to_string(index++), std::move(m));
    }
    return layout;
}

void MobileLayout::Deserialize(MobileControls& host, const AnyValue& layout) {
    // The old controls are removed even when the map has no entries.
    for (BaseControl* c : host.GetControls()) host.RemoveControl(c);
    // By index, whatever order the map keeps.
    std::vector<const AnyValue::Entry*> entries;
    for (const AnyValue::Entry& e : layout.Entries()) entries.push_back(&e);
    // Keys are compared as numbers, since as text "10" would come before "2". The order counts
    // because TryGetControl returns the first match. A key that is not a number counts as 0, and
    // the stable sort leaves equal keys in map order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
        return std::atoi(a->first.c_str()) < std::atoi(b->first.c_str());
    });
    for (const AnyValue::Entry* e : entries) {
        const AnyValue& m = e->second;
        BaseControl* c = Create(host, Int(m, "Type", 0));
        if (!c) continue;
        // Init has already run inside Create, so the settings from here on replace what it set.
        c->Position = {Number(m, "PositionX", 0), Number(m, "PositionY", 0)};
        c->Size = {Number(m, "SizeX", 0), Number(m, "SizeY", 0)};
        c->PreserveTextureRatio = Flag(m, "PreserveTextureRatio", true);
        c->DisableInputGroup = Int(m, "InputGroup", 3);
        c->TouchIndex = Int(m, "TouchIndex", -1);
        c->TouchIndexAux = Int(m, "TouchIndexAux", -1);
        c->InputKey0 = Text(m, "InputKey0");
        c->InputKey1 = Text(m, "InputKey1");
        c->HideGUI = Flag(m, "HideGUI", false);
        // Buttons and pans keep the side and priority their kind forces.
        if (c->Type() != ControlType::Button && c->Type() != ControlType::Pan) {
            c->Side = static_cast<ControlSide>(Int(m, "Side", 0));
            c->Priority = Int(m, "Priority", 1);
        }
        // In these branches the fallbacks equal the defaults of the members in the headers, so a
        // record without such entries behaves like a new control. Change both together.
        if (auto* b = dynamic_cast<Button*>(c)) {
            b->Toggle = Flag(m, "Toggle", false);
            b->HoldDrag = Flag(m, "HoldDrag", false);
            b->HoldTimeout = Number(m, "HoldTimeout", 0.3f);
            b->InvalidateOnDrag = Flag(m, "InvalidateOnDrag", false);
            b->TextureDefault = Texture(m, "TextureDefault");
            b->TexturePressed = Texture(m, "TexturePressed");
        } else if (auto* s = dynamic_cast<Stick*>(c)) {
            s->CircleSize = Number(m, "CircleSize", 160);
            s->HitSize = Number(m, "HitSize", 32);
            s->Sensitivity = Number(m, "Sensitivity", 1);
            s->MoveControlsCircle = Texture(m, "MoveControlsCircle");
            s->MoveControlsHit = Texture(m, "MoveControlsHit");
        } else if (auto* p = dynamic_cast<CameraPanel*>(c)) {
            p->Sensitivity = {Number(m, "SensitivityX", 0.5f), Number(m, "SensitivityY", 0.5f)};
        } else if (auto* z = dynamic_cast<Zoom*>(c)) {
            z->Sensitivity = Number(m, "Sensitivity", 1);
            z->ReverseZoom = Flag(m, "ReverseZoom", false);
        } else if (auto* r = dynamic_cast<Rotate*>(c)) {
            r->Sensitivity = Number(m, "Sensitivity", 1);
        } else if (auto* pan = dynamic_cast<Pan*>(c)) {
            pan->Sensitivity = Number(m, "Sensitivity", 1);
            pan->DoublePan = Flag(m, "DoublePan", true);
        }
    }
}

}  // namespace DunorGame::InputSystem
