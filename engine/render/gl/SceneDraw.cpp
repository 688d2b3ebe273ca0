// Material binding, lights, sky, projectors, debug lines and screenshots of the scene renderer.

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

namespace {

// Transparent shares the Lit program, as the difference lies in the blend and depth state that
// BindMaterial sets. Additive falls to the default and is drawn with Unlit.
ProgramId ProgramFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
        case ShaderKind::Transparent:
            return ProgramId::Lit;
        case ShaderKind::LineProgress:
            return ProgramId::LineProgress;
        default:
            return ProgramId::Unlit;
    }
}

// Inverse transpose of the upper 3×3, column-major, for normals under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    // Cofactors with their signs already applied. For a scale of (2, 1, 1) they give A = 1, E = 2,
    // I = 2 and a determinant of 2, so the diagonal becomes 0.5, 1, 1: the normal (1, 1, 0) turns
    // into (0.5, 1, 0), still perpendicular to the stretched tangent (2, -1, 0).
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-20f) det = 1e-20f;
    const float k = 1.0f / det;
    // (M^-1)^T = cofactor matrix / det; element (row, col) goes to out[col * 3 + row].
    const float rows[3][3] = {{A, B, C}, {D, E, F}, {G, H, I}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = rows[r][col] * k;
}

// Searches the map itself, so a value explicitly set to 0 is kept and only an absent one gets the
// fallback.
float FloatOr(const Material& m, const char* name, float fallback) {
    const auto& f = m.Floats();
    auto it = f.find(name);
    return it == f.end() ? fallback : it->second;
}

}  // namespace

// Uploads the per-view values once per program and view. The program must already be in use, since
// glUniform writes to the current one. Each program owns one bit of programsReady, for example 1
// for Lit and 16 for Projector.
void SceneRenderer::SetViewUniforms(const ProgramInfo& p, ProgramId id, View& view) {
    const uint32_t bit = 1u << static_cast<int>(id);
    if (view.programsReady & bit) return;
    view.programsReady |= bit;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m);
    glUniform3f(p.cameraPos, view.eye.x, view.eye.y, view.eye.z);
    glUniform1i(p.fogMode, RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0);
    const Color fc = RenderSettings::fogColor;
    glUniform4f(p.fogColor, fc.r, fc.g, fc.b, fc.a);
    glUniform3f(p.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    const Color amb = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    if (p.ambient >= 0) glUniform3f(p.ambient, amb.r, amb.g, amb.b);
}

const ProgramInfo& SceneRenderer::BindMaterial(const Material& material, View& view, bool stream) {
    const ShaderKind kind = material.GetShader()->Kind();
    const ProgramId id = ProgramFor(kind);
    const ProgramInfo& p = device_.Use(id);
    SetViewUniforms(p, id, view);
    // Blend, depth and culling are set before the early return below, because the sky, projector
    // and debug passes change them and culling depends on the caller, not on the material.
    const bool transparent = material.IsTransparent();
    device_.SetBlend(kind == ShaderKind::Additive ? BlendMode::Additive : transparent ? BlendMode::Alpha : BlendMode::Off);
    // Transparent surfaces are tested against depth but do not write it, so they cannot hide what
    // is drawn behind them later.
    device_.SetDepth(true, !transparent);
    device_.SetCull(!stream);
    // A program keeps its values, so the same material twice in a row needs no uploads.
    if (boundMaterial_ == &material && boundProgram_ == id) return p;
    boundMaterial_ = &material;
    boundProgram_ = id;
    const Color c = material.GetColor();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    const Vector2 scale = material.MainTextureScale(), offset = material.MainTextureOffset();
    glUniform4f(p.texST, scale.x, scale.y, offset.x, offset.y);
    device_.BindTexture(material.MainTexture(), 0);
    Color emission = material.GetColor("_Emission");
    // _EmissionColor wins over _Emission when the material has both.
    if (material.Colors().count("_EmissionColor")) emission = material.GetColor("_EmissionColor");
    glUniform3f(p.emission, emission.r, emission.g, emission.b);
    if (p.progress >= 0) glUniform1f(p.progress, FloatOr(material, "_Progress", 1.0f));
    // Added light fades to nothing in fog rather than to the fog colour.
    const Color fc = kind == ShaderKind::Additive ? Color::Black() : RenderSettings::fogColor;
    // Needed for the other kinds too: Additive shares the Unlit program, so its black would
    // otherwise stay for the next unlit material.
    glUniform4f(p.fogColor, fc.r, fc.g, fc.b, fc.a);
    return p;
}

void SceneRenderer::ChooseLights(const Renderer* renderer, const ProgramInfo& p) {
    // A location of -1 means the program has no light uniforms, so there is nothing to choose.
    if (p.lightCount < 0) return;
    chosenLights_.clear();
    const int layer = renderer->GetGameObject()->Layer();
    const Bounds b = renderer->GetBounds();
    std::vector<std::pair<float, Light*>> local;
    for (Light* l : lights_) {
        if (!l->cullingMask.Contains(layer) || l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            // Directional lights take slots first, in list order, and do not count against
            // maxLocalLights_.
            if (static_cast<int>(chosenLights_.size()) < shaders::kMaxLights) chosenLights_.push_back(l);
            continue;
        }
        const Vector3 pos = l->GetTransform()->Position();
        const float d2 = b.SqrDistance(pos);
        if (d2 > l->range * l->range) continue;
        // The score falls from the full intensity at the bounds to half of it at the edge of the
        // range. Intensity 2 with range 10 at distance 5 gives 2 / 1.25 = 1.6, ahead of intensity
        // 1.5 at distance 0. The lower limit avoids 0 / 0 for a light with zero range.
        local.emplace_back(l->intensity / (1.0f + d2 / std::max(l->range * l->range, 1e-4f)), l);
    }
    std::sort(local.begin(), local.end(), [](const auto& a, const auto& c) { return a.first > c.first; });
    for (size_t i = 0; i < local.size() && static_cast<int>(i) < maxLocalLights_; ++i)
        if (static_cast<int>(chosenLights_.size()) < shaders::kMaxLights) chosenLights_.push_back(local[i].second);

    float pos[shaders::kMaxLights * 4] = {}, col[shaders::kMaxLights * 4] = {}, spot[shaders::kMaxLights * 4] = {};
    const int n = static_cast<int>(chosenLights_.size());
    for (int i = 0; i < n; ++i) {
        const Light* l = chosenLights_[static_cast<size_t>(i)];
        const Transform* t = l->GetTransform();
        const Vector3 fwd = t->Forward();
        // A directional light sends its direction in place of a position; the fourth component, 0
        // or 1, tells the two apart.
        const Vector3 at = l->type == LightType::Directional ? fwd : t->Position();
        pos[i * 4] = at.x, pos[i * 4 + 1] = at.y, pos[i * 4 + 2] = at.z;
        pos[i * 4 + 3] = l->type == LightType::Directional ? 0.0f : 1.0f;
        col[i * 4] = l->color.r * l->intensity, col[i * 4 + 1] = l->color.g * l->intensity;
        col[i * 4 + 2] = l->color.b * l->intensity, col[i * 4 + 3] = l->range;
        spot[i * 4] = fwd.x, spot[i * 4 + 1] = fwd.y, spot[i * 4 + 2] = fwd.z;
        // Cosine of half the cone angle: 60 degrees gives cos(30°), about 0.866. Other types get
        // -2, which no cosine can reach.
        spot[i * 4 + 3] = l->type == LightType::Spot ? std::cos(0.5f * l->spotAngle * 3.14159265f / 180.0f) : -2.0f;
    }
    int programIndex = -1;
    // Matched by address, so p must be the device's own entry; a copy would find no index and
    // upload on each call.
    for (int i = 0; i < static_cast<int>(ProgramId::Count); ++i)
        if (&device_.Program(static_cast<ProgramId>(i)) == &p) programIndex = i;
    if (programIndex >= 0) {
        // Compares pointers and their order only. A light that moved or changed colour looks the
        // same here, so lightsUploaded_ has to be cleared before its new values can reach the
        // program.
        if (lightsUploaded_[programIndex] && uploadedLights_[programIndex] == chosenLights_) return;
        lightsUploaded_[programIndex] = true;
        uploadedLights_[programIndex] = chosenLights_;
    }
    glUniform1i(p.lightCount, n);
    if (n > 0) {
        glUniform4fv(p.lightPos, n, pos);
        glUniform4fv(p.lightColor, n, col);
        glUniform4fv(p.lightSpot, n, spot);
    }
}

// Writes to the program in use, so p must be the current one.
void SceneRenderer::SetModel(const ProgramInfo& p, const Matrix4x4& model) {
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
    float nm[9];
    NormalMatrix(model, nm);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
}

void SceneRenderer::DrawMesh(const Mesh& mesh, int subMesh, const Matrix4x4& model, const ProgramInfo& p) {
    if (!device_.BindMesh(mesh)) return;
    SetModel(p, model);
    device_.DrawSubMesh(mesh, subMesh);
}

void SceneRenderer::DrawSky(View& view) {
    const Material* sky = RenderSettings::Skybox();
    if (!sky) return;
    const ProgramInfo& p = device_.Use(ProgramId::Sky);
    const Matrix4x4 inv = view.viewProj.Inverse();
    glUniformMatrix4fv(p.invViewProj, 1, GL_FALSE, inv.m);
    const Color tint = sky->GetColor("_Tint");
    glUniform4f(p.skyTint, tint.r, tint.g, tint.b, tint.a);
    const Color horizon = RenderSettings::skyColor;
    glUniform4f(p.horizon, horizon.r, horizon.g, horizon.b, 1.0f);
    glUniform1f(p.skyRotation, sky->GetFloat("_Rotation"));
    glUniform1f(p.exposure, FloatOr(*sky, "_Exposure", 1.0f));
    const Texture* tex = sky->MainTexture();
    // BindTexture substitutes white for null, so the shader needs this flag to tell a missing
    // texture from a white one.
    glUniform1i(p.hasTex, tex ? 1 : 0);
    device_.BindTexture(tex, 0);
    device_.SetBlend(BlendMode::Off);
    // Tested but not written, so the sky leaves the depth buffer as the scene filled it.
    device_.SetDepth(true, false);
    device_.SetCull(false);
    device_.DrawFullscreenTriangle();
}

// Draws the opaque meshes inside a projector's frustum a second time, blending its material over
// them.
void SceneRenderer::DrawProjectors(const std::vector<Item>& opaque, View& view) {
    for (Projector* proj : Projector::AllProjectors()) {
        const Material* mat = proj->material.Get();
        if (!mat) continue;
        const Matrix4x4 m = proj->WorldToProjectorMatrix();
        const auto planes = GeometryUtility::CalculateFrustumPlanes(m);
        const ProgramInfo& p = device_.Use(ProgramId::Projector);
        SetViewUniforms(p, ProgramId::Projector, view);
        glUniformMatrix4fv(p.projector, 1, GL_FALSE, m.m);
        const Vector3 fwd = proj->GetTransform()->Forward();
        glUniform4f(p.projectorDir, fwd.x, fwd.y, fwd.z, proj->orthographic ? 1.0f : 0.0f);
        const Color c = mat->GetColor();
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        glUniform4f(p.texST, 1, 1, 0, 0);
        glUniform3f(p.emission, 0, 0, 0);
        const Texture* tex = mat->MainTexture();
        glUniform1i(p.hasTex, tex ? 1 : 0);
        device_.BindTexture(tex, 0);
        device_.SetBlend(BlendMode::Alpha);
        device_.SetDepth(true, false);
        device_.SetCull(true);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The same surfaces are already in the depth buffer; the negative offset pulls this pass
        // slightly towards the viewer so that it passes the test without flickering.
        glPolygonOffset(-1.0f, -1.0f);
        for (const Item& item : opaque) {
            // The static_cast to MeshRenderer below relies on this check.
            if (item.kind != ItemKind::Mesh) continue;
            if (proj->ignoreLayers.Contains(item.renderer->GetGameObject()->Layer())) continue;
            if (!GeometryUtility::TestPlanesAABB(planes, item.renderer->GetBounds())) continue;
            if (const Mesh* mesh = static_cast<MeshRenderer*>(item.renderer)->DrawnMesh())
                DrawMesh(*mesh, item.subMesh, item.renderer->GetTransform()->LocalToWorldMatrix(), p);
        }
        // Device does not track polygon offset, so leaving it on would shift later draws.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void SceneRenderer::DrawDebug(View& view) {
    const bool debug = DebugDraw::Enabled() && !DebugDraw::Segments().empty();
    if (!debug && Gizmos::Lines().empty() && Gizmos::Solids().empty()) return;
    const ProgramInfo& p = device_.Use(ProgramId::Unlit);
    SetViewUniforms(p, ProgramId::Unlit, view);
    // Debug shapes keep their plain colours in fog. The end of the method puts the mode back,
    // since SetViewUniforms will not upload it again for this view.
    glUniform1i(p.fogMode, 0);
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform4f(p.texST, 1, 1, 0, 0);
    glUniform3f(p.emission, 0, 0, 0);
    device_.BindTexture(nullptr, 0);
    device_.SetBlend(BlendMode::Alpha);
    device_.SetCull(false);

    device_.SetDepth(true, false);
    for (const Gizmos::Solid& s : Gizmos::Solids()) {
        glUniform4f(p.color, s.color.r, s.color.g, s.color.b, s.color.a);
        for (int sub = 0; sub < s.mesh->SubMeshCount(); ++sub) DrawMesh(*s.mesh, sub, s.world, p);
    }
    // Segments carry their colour per vertex and lie in world space, hence white and the identity
    // matrix after the solids.
    glUniform4f(p.color, 1, 1, 1, 1);
    SetModel(p, Matrix4x4::Identity());
    // First the segments that geometry can hide, then those drawn over everything. Gizmo lines
    // belong to the first pass only.
    for (bool depthTested : {true, false}) {
        batch_.Clear();
        if (debug)
            for (const DebugDraw::Segment& s : DebugDraw::Segments())
                if (s.depthTest == depthTested) render_detail::AppendSegment(batch_, s.a, s.b, s.color);
        if (depthTested)
            for (const Gizmos::Line& l : Gizmos::Lines()) render_detail::AppendSegment(batch_, l.a, l.b, l.color);
        device_.SetDepth(depthTested, false);
        device_.DrawStream(batch_.vertices, batch_.indices, true);
    }
    glUniform1i(p.fogMode, RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0);
}

// Enlarges the finished window image with bilinear filtering; nothing is rendered again. An
// 800×600 window with superSize 2 gives 1600×1200, and values below 1 count as 1.
bool SceneRenderer::WriteScreenshot(const std::string& path, int superSize) {
    const int w = Window::Width(), h = Window::Height();
    const int s = std::max(1, superSize);
    const std::vector<uint8_t> frame = device_.ReadFramebuffer(0, w, h);
    const int ow = w * s, oh = h * s;
    std::vector<uint8_t> out(static_cast<size_t>(ow) * oh * 4);
    auto at = [&](int x, int y, int c) {
        // Clamping repeats the border pixels, as the filter reaches one pixel past each edge.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return static_cast<float>(frame[(static_cast<size_t>(y) * w + x) * 4 + c]);
    };
    for (int oy = 0; oy < oh; ++oy) {
        // GL rows start at the bottom, PNG rows at the top.
        const float fy = (oh - 1 - oy + 0.5f) / s - 0.5f;
        // With h = 600 and s = 2, the first output row gives fy = 599.25, so y0 = 599 and ty =
        // 0.25. The last gives -0.25, where floor yields -1 and keeps ty at 0.75; a plain cast
        // would yield 0 and a negative weight. With s = 1 the weights are 0 and pixels are copied.
        const int y0 = static_cast<int>(std::floor(fy));
        const float ty = fy - y0;
        for (int ox = 0; ox < ow; ++ox) {
            const float fx = (ox + 0.5f) / s - 0.5f;
            const int x0 = static_cast<int>(std::floor(fx));
            const float tx = fx - x0;
            uint8_t* d = &out[(static_cast<size_t>(oy) * ow + ox) * 4];
            for (int c = 0; c < 3; ++c) {
                // Row y0 is the lower one on screen, because GL rows count upwards.
                const float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
                const float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
                // The weights add up to 1, so the rounded result stays within 0 to 255.
                d[c] = static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
            }
            // The window's own alpha is dropped, so the picture is opaque.
            d[3] = 255;
        }
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below. A bare file name has no parent to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), ow, oh, 4, out.data(), ow * 4)) {
        Log::Error("Screenshot \"" + path + "\" could not be written");
        return false;
    }
    return true;
}

}  // namespace engine::gl
