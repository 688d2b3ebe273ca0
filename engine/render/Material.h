#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader with named values. JSON assets live under assets/materials/:
//   {"shader": "Standard", "color": "#FF8000", "mainTexture": "textures/grid.png",
//    "renderQueue": -1, "floats": {"_Progress": 1}, "colors": {"_Emission": [0, 0, 0]},
//    "vectors": {...}, "textures": {"_BumpMap": {"texture": "...", "offset": [0, 0], "scale": [1, 1]}}}
class Material : public Asset {
public:
    Material();
    explicit Material(Shader* shader);
    // Copies shader, values and render queue.
    explicit Material(const Material& source);

    // Made in code and owned by the renderer (freed when destroyed or when the process ends). An
    // unknown shader name falls back to "Standard" with a warning.
    static Material* Create(std::string_view shaderName);
    static Material* Create(std::string_view shaderName, const Color& color);
    static Material* CreateCopy(const Material& source);
    // The white lit material of primitives.
    static Material* Default();

    Shader* GetShader() const { return shader_; }
    void SetShader(Shader* shader);
    const std::string& ShaderName() const;

    // "_Color".
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }
    // "_MainTex".
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale("_MainTex", scale); }

    // Unset values read as 0, black, zero and null ("_Color" reads white until set).
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    // Set on this material or read by its shader.
    bool HasProperty(std::string_view name) const;

    // -1 takes the shader's queue.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // Drawn blended: a blending shader, or a colour whose alpha is below 1 (fading objects).
    bool IsTransparent() const;

    void CopyPropertiesFrom(const Material& source);
    // Reads the JSON form above; errors go to `error` and reading goes on.
    void ReadJson(const std::string& text, std::string& error);

    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, Vector4, std::less<>>& Vectors() const { return vectors_; }
    const std::map<std::string, TextureSlot, std::less<>>& Textures() const { return textures_; }

private:
    Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
