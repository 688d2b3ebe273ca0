/*
 * Stores a shader and named floats, colours, vectors and textures, and fills them from code or
 * from JSON. Getters fall back to a default when a name is unset, so reading does not add entries,
 * while setters create them. A null shader is replaced by "Standard" at each place one is
 * assigned, which lets the queue and transparency queries use shader_ directly. ReadJson goes
 * through the same setters as callers do.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/detail/Registry.h"

namespace engine {

namespace {

Shader* StandardShader() { return Shader::Find("Standard"); }

// Accepts three or four numbers, taken as they are, or a hex string. out is written only on
// success.
bool ParseColor(const nlohmann::json& j, Color& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& e : j)
            if (!e.is_number()) return false;
        out = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        char* end = nullptr;
        // "#FF8000" parses to 0xFF8000. The shifts and the narrowing to a byte then give 255, 128
        // and 0, with no masks needed.
        const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        // Parsing stops at the first character that is not a hex digit, so anything left over
        // means a bad string.
        if (*end != '\0') return false;
        if (s.size() == 7) out = Color32{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
        else out = Color32{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        return true;
    }
    return false;
}

// The length must match exactly. A wrong element can leave out partly written, so callers use it
// only when the result is true.
bool ParseFloats(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

Material::Material() : shader_(StandardShader()) {}

Material::Material(Shader* shader) : shader_(shader ? shader : StandardShader()) {}

// The base is default-constructed instead of copied, so the name has to be carried over by hand.
Material::Material(const Material& source) : Asset() {
    SetName(source.GetName());
    CopyPropertiesFrom(source);
}

// An unknown shader is not fatal: the constructor turns the null into "Standard", yet the material
// still bears the requested name.
Material* Material::Create(std::string_view shaderName) {
    Shader* s = Shader::Find(shaderName);
    if (!s) Log::Warning("Unknown shader \"" + std::string(shaderName) + "\"; using \"Standard\"");
    auto* m = new Material(s);
    render_detail::Own(m);
    m->SetName(std::string(shaderName));
    return m;
}

Material* Material::Create(std::string_view shaderName, const Color& color) {
    Material* m = Create(shaderName);
    m->SetColor(color);
    return m;
}

Material* Material::CreateCopy(const Material& source) {
    auto* m = new Material(source);
    render_detail::Own(m);
    return m;
}

// One shared material, found again by id and created anew if it has been destroyed. Changes made
// to it show for everyone who uses it.
Material* Material::Default() {
    static ObjectId id;
    if (auto* m = dynamic_cast<Material*>(Object::FromId(id))) return m;
    Material* m = Create("Standard");
    m->SetName("Default-Material");
    id = m->Id();
    return m;
}

void Material::SetShader(Shader* shader) { shader_ = shader ? shader : StandardShader(); }

const std::string& Material::ShaderName() const { return shader_->GetName(); }

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    if (it != colors_.end()) return it->second;
    // An unset "_Tint" reads as half grey at half alpha and an unset "_Color" as opaque white;
    // other names give transparent black.
    if (name == "_Color" || name == "_Tint") return name == "_Tint" ? Color{0.5f, 0.5f, 0.5f, 0.5f} : Color::White();
    return Color{0, 0, 0, 0};
}

void Material::SetColor(std::string_view name, const Color& color) { colors_[std::string(name)] = color; }

// When both kinds are set under one name, the vector wins. The fallback works one way only:
// GetColor does not look among the vectors.
Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    if (it != vectors_.end()) return it->second;
    // Colours and vectors are one kind of value to a shader.
    if (auto c = colors_.find(name); c != colors_.end()) return c->second;
    return Vector4::Zero();
}

void Material::SetVector(std::string_view name, const Vector4& value) { vectors_[std::string(name)] = value; }

// Null can mean an unknown name or an entry that so far has only an offset or scale.
Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.Get();
}

// Only the texture of the entry changes, so an offset or scale set earlier survives a swap.
void Material::SetTexture(std::string_view name, Texture* texture) { textures_[std::string(name)].texture = texture; }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    textures_[std::string(name)].offset = offset;
}

// An unset scale reads as 1, not 0, so that the texture keeps its size.
Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    textures_[std::string(name)].scale = scale;
}

// A name counts if it has been set here, even just as a texture offset, or if the shader declares
// it.
bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || colors_.count(name) || vectors_.count(name) || textures_.count(name) ||
           shader_->Declares(name);
}

// A negative renderQueue_ means no override, and the shader's own queue applies.
int Material::RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->DefaultRenderQueue(); }

// The order matters: the shader's answer comes first, then a sky is ruled out, so neither low
// alpha nor a high queue can make an opaque sky transparent.
bool Material::IsTransparent() const {
    if (shader_->IsTransparent()) return true;
    if (shader_->Kind() == ShaderKind::Sky) return false;
    return GetColor().a < 1.0f || RenderQueue() >= RenderQueue::kFirstTransparent;
}

// Replaces all properties instead of merging them, so names missing in the source are lost here.
// The material's own name stays.
void Material::CopyPropertiesFrom(const Material& source) {
    shader_ = source.shader_ ? source.shader_ : StandardShader();
    renderQueue_ = source.renderQueue_;
    floats_ = source.floats_;
    colors_ = source.colors_;
    vectors_ = source.vectors_;
    textures_ = source.textures_;
}

// Problems are appended to error, separated by "; ", and reading goes on, so one bad entry does
// not block the valid ones. Only text that is not a JSON object stops it at once. Keys that are
// absent leave the present values alone.
void Material::ReadJson(const std::string& text, std::string& error) {
    auto fail = [&](const std::string& what) {
        if (!error.empty()) error += "; ";
        error += what;
    };
    // With exceptions turned off, bad syntax comes back as a discarded value that the next check
    // catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        fail("malformed JSON");
        return;
    }
    if (auto it = j.find("shader"); it != j.end()) {
        // A shader that is unknown or not a string is reported, and SetShader then falls back to
        // "Standard".
        Shader* s = it->is_string() ? Shader::Find(it->get<std::string>()) : nullptr;
        if (!s) fail("unknown shader " + it->dump());
        SetShader(s);
    }
    auto loadTexture = [&](const nlohmann::json& v, const std::string& where) -> Texture* {
        // An explicit null is a valid way to ask for no texture, so it is not reported.
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            fail(where + ": expected a texture path");
            return nullptr;
        }
        std::string err;
        auto* t = dynamic_cast<Texture*>(Assets::TryLoad(v.get<std::string>(), typeid(Texture2D), err));
        if (!t) fail(where + ": " + err);
        return t;
    };
    if (auto it = j.find("color"); it != j.end()) {
        Color c;
        if (ParseColor(*it, c)) SetColor(c);
        else fail("color: expected [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    }
    // A failed load is set as null too, so it clears the texture that was there.
    if (auto it = j.find("mainTexture"); it != j.end()) SetMainTexture(loadTexture(*it, "mainTexture"));
    if (auto it = j.find("renderQueue"); it != j.end()) {
        // 3000 is accepted, but 3000.0 is not, as it is stored as a floating-point number. A
        // negative value hands the choice back to the shader.
        if (it->is_number_integer()) renderQueue_ = it->get<int>();
        else fail("renderQueue: expected a whole number");
    }
    // Runs read for each entry of an optional object; a missing key is not an error.
    auto section = [&](const char* key, auto&& read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_object()) {
            fail(std::string(key) + ": expected an object");
            return;
        }
        for (auto e = it->begin(); e != it->end(); ++e) read(e.key(), e.value());
    };
    // The sections come after the shorthand keys, so an entry that names the same property
    // overrides the shorthand.
    section("floats", [&](const std::string& k, const nlohmann::json& v) {
        if (v.is_number()) SetFloat(k, v.get<float>());
        else fail("floats." + k + ": expected a number");
    });
    section("colors", [&](const std::string& k, const nlohmann::json& v) {
        Color c;
        if (ParseColor(v, c)) SetColor(k, c);
        else fail("colors." + k + ": expected a colour");
    });
    section("vectors", [&](const std::string& k, const nlohmann::json& v) {
        float f[4];
        if (ParseFloats(v, f, 4)) SetVector(k, Vector4{f[0], f[1], f[2], f[3]});
        else fail("vectors." + k + ": expected [x, y, z, w]");
    });
    // An entry is either a bare path or null, or an object with optional texture, offset and
    // scale. Parts left out of the object keep their values, so a file can change the scale alone.
    section("textures", [&](const std::string& k, const nlohmann::json& v) {
        if (!v.is_object()) {
            SetTexture(k, loadTexture(v, "textures." + k));
            return;
        }
        if (auto t = v.find("texture"); t != v.end()) SetTexture(k, loadTexture(*t, "textures." + k));
        float f[2];
        if (auto o = v.find("offset"); o != v.end()) {
            if (ParseFloats(*o, f, 2)) SetTextureOffset(k, {f[0], f[1]});
            else fail("textures." + k + ".offset: expected [x, y]");
        }
        if (auto s = v.find("scale"); s != v.end()) {
            if (ParseFloats(*s, f, 2)) SetTextureScale(k, {f[0], f[1]});
            else fail("textures." + k + ".scale: expected [x, y]");
        }
    });
}

}  // namespace engine
