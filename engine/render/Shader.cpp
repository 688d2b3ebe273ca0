/*
 * Turns shader names from a fixed table into Shader objects, made on first request and reused
 * afterwards. The table gives the kind, and the kind decides the declared properties, the
 * transparency and the default queue.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>

#include "engine/render/detail/Registry.h"

namespace engine {

namespace {

struct BuiltIn {
    const char* name;
    ShaderKind kind;
};

// Several names share a program, so that scene data can say what it means.
constexpr BuiltIn kBuiltIns[] = {
    {"Standard", ShaderKind::Lit},
    {"Diffuse", ShaderKind::Lit},
    {"VertexLit", ShaderKind::Lit},
    {"Specular", ShaderKind::Lit},
    {"Bumped", ShaderKind::Lit},
    {"Unlit", ShaderKind::Unlit},
    {"VertexColor", ShaderKind::Unlit},
    {"Transparent", ShaderKind::Transparent},
    {"Transparent/Unlit", ShaderKind::UnlitTransparent},
    {"Sprite", ShaderKind::UnlitTransparent},
    {"Particle", ShaderKind::UnlitTransparent},
    {"Additive", ShaderKind::Additive},
    {"Sky", ShaderKind::Sky},
    {"LineProgress", ShaderKind::LineProgress},
};

// Kinds without a case of their own, such as Unlit and Additive, get the colour and main texture
// only.
std::vector<std::string> PropertiesOf(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
        case ShaderKind::Transparent:
            return {"_Color", "_MainTex", "_BumpMap", "_Emission", "_EmissionColor", "_SpecColor", "_Glossiness"};
        case ShaderKind::Sky:
            return {"_Tint", "_Rotation", "_Exposure", "_MainTex"};
        case ShaderKind::LineProgress:
            return {"_Color", "_MainTex", "_Progress"};
        default:
            return {"_Color", "_MainTex"};
    }
}

}  // namespace

Shader* Shader::Find(std::string_view name) {
    // Keeps ids instead of pointers, so an object destroyed in the meantime is noticed. Entries go
    // by name, not kind: "Standard" and "Diffuse" are both Lit but yield two objects.
    static std::map<std::string, ObjectId, std::less<>> made;
    auto it = std::find_if(std::begin(kBuiltIns), std::end(kBuiltIns), [&](const BuiltIn& b) { return name == b.name; });
    if (it == std::end(kBuiltIns)) return nullptr;
    // If the id no longer leads to a Shader, control falls through and a new one takes its place
    // in the map.
    if (auto m = made.find(name); m != made.end())
        if (auto* s = dynamic_cast<Shader*>(Object::FromId(m->second))) return s;
    auto* s = new Shader();
    render_detail::Own(s);
    s->SetName(it->name);
    s->kind_ = it->kind;
    s->properties_ = PropertiesOf(it->kind);
    made[std::string(name)] = s->Id();
    return s;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const BuiltIn& b : kBuiltIns) out.emplace_back(b.name);
    return out;
}

// LineProgress counts as transparent too, which puts it in the transparent queue by default.
bool Shader::IsTransparent() const {
    return kind_ == ShaderKind::Transparent || kind_ == ShaderKind::UnlitTransparent ||
           kind_ == ShaderKind::Additive || kind_ == ShaderKind::LineProgress;
}

int Shader::DefaultRenderQueue() const {
    if (kind_ == ShaderKind::Sky) return RenderQueue::kBackground;
    return IsTransparent() ? RenderQueue::kTransparent : RenderQueue::kGeometry;
}

// The match is exact, leading underscore included: "_Color" is found, "Color" is not.
bool Shader::Declares(std::string_view property) const {
    return std::find(properties_.begin(), properties_.end(), property) != properties_.end();
}

}  // namespace engine
