/*
 * Draws one frame: cameras and lights are put in order, a shared scene target is cleared, each
 * camera runs its own pass, and debug lines go on top before the target is resolved. A camera pass
 * flattens its visible renderers into draw items, splits them into opaque and transparent lists,
 * then draws opaque, sky, projectors and transparent, in that order. Lights are sorted once per
 * frame, ahead of the passes, while the record of bound material and uploaded lights is dropped at
 * the start of a pass.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "engine/render/detail/Culling.h"
#include "engine/render/detail/Registry.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

void SceneRenderer::RenderFrame(FrameCounters& counters) {
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Render-texture cameras first, so that screen cameras can show their pictures.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture.Get() != nullptr, tb = b->targetTexture.Get() != nullptr;
        if (ta != tb) return ta;
        // Equal depths keep the order AllCameras gave, because the sort is stable.
        return a->depth < b->depth;
    });
    lights_ = Light::AllLights();
    // Directional lights come first whatever their strength, then the others from bright to dim: a
    // directional light of intensity 0.2 still precedes a point light of 5.
    std::stable_sort(lights_.begin(), lights_.end(), [](const Light* a, const Light* b) {
        if ((a->type == LightType::Directional) != (b->type == LightType::Directional))
            return a->type == LightType::Directional;
        return a->intensity > b->intensity;
    });
    maxLocalLights_ = std::clamp(QualitySettings::Current().pixelLightCount, 0, shaders::kMaxLights);

    const int w = Window::Width(), h = Window::Height();
    const bool resized = w != targetWidth_ || h != targetHeight_;
    targetWidth_ = w;
    targetHeight_ = h;
    // A new antiAliasing value takes effect only on the first frame (appliedSamples_ starts at
    // -1), after a resize, or when expensive changes are pending. Otherwise the old sample count
    // stays in use.
    if (appliedSamples_ < 0 || resized || QualitySettings::ExpensiveChangesPending()) {
        appliedSamples_ = QualitySettings::Current().antiAliasing;
        QualitySettings::ClearExpensiveChanges();
    }
    sceneTarget_ = device_.SceneTarget(w, h, appliedSamples_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
    // glClear obeys the scissor box, so a leftover one would leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    // glClear also leaves the depth buffer alone while depth writes are masked, hence this comes
    // before it.
    device_.SetDepth(true, true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Ends up as the last screen camera in depth order, unless the main camera also draws to the
    // screen and replaces it below. With neither, no debug lines are drawn.
    Camera* debugCamera = nullptr;
    for (Camera* camera : cameras) {
        if (RenderTexture* rt = camera->targetTexture.Get()) {
            const uint32_t fb = rt->Framebuffer();
            // A texture without a framebuffer is skipped, though its camera still counts in
            // counters.cameras.
            if (fb) DrawCamera(*camera, fb, rt->Width(), rt->Height());
        } else {
            DrawCamera(*camera, sceneTarget_, w, h);
            debugCamera = camera;
        }
        ++counters.cameras;
    }
    if (Camera* main = Camera::Main(); main && !main->targetTexture) debugCamera = main;
    if (debugCamera) {
        // The camera loop leaves the last camera's framebuffer and viewport set, so both go back
        // to the whole scene target.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
        glViewport(0, 0, w, h);
        View view{debugCamera, debugCamera->WorldToClipMatrix(), debugCamera->GetTransform()->Position(),
                  debugCamera->GetTransform()->Right(), debugCamera->GetTransform()->Up()};
        DrawDebug(view);
    }
    // Zero is the window's own framebuffer, in which case the image is already in place.
    if (sceneTarget_) device_.ResolveSceneTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Camera::SetCurrent(nullptr);
    // Counted after all the passes rather than inside them, so a renderer seen by two cameras adds
    // one.
    counters.visibleRenderers = 0;
    render_detail::GetRegistry().renderers.ForEach([&counters](Renderer* r) {
        if (r->IsVisible()) ++counters.visibleRenderers;
    });
}

// Relies on the scissor box DrawCamera has just set, which keeps the clear inside this camera's
// rectangle.
void SceneRenderer::Clear(Camera& camera) {
    device_.SetDepth(true, true);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // The sky colour is what remains visible when no skybox material is set, since
            // DrawCamera then skips DrawSky.
            const Color c = RenderSettings::skyColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Colour is kept and depth reset, so this camera's objects draw over the picture of
        // earlier cameras.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void SceneRenderer::DrawCamera(Camera& camera, uint32_t framebuffer, int targetWidth, int targetHeight) {
    Camera::SetCurrent(&camera);
    const Rect pr = camera.PixelRect();
    const int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
    // Trims the rectangle to the target: with x = 960 and a width of 1000 on a target 1920 wide,
    // cw becomes 960. A rectangle starting beyond the edge gives zero or less, and the pass ends
    // before it touches any GL state.
    const int cw = std::min(static_cast<int>(std::lround(pr.width)), targetWidth - x);
    const int ch = std::min(static_cast<int>(std::lround(pr.height)), targetHeight - y);
    if (cw <= 0 || ch <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, cw, ch);
    // The viewport alone does not limit glClear, so the scissor is needed as well.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, cw, ch);
    Clear(camera);
    // Forgetting the last material and the uploaded lights forces fresh uploads for this camera.
    // The new View likewise starts with programsReady at 0, so no program counts as having this
    // camera's uniforms yet.
    boundMaterial_ = nullptr;
    for (bool& u : lightsUploaded_) u = false;

    const Transform* t = camera.GetTransform();
    View view{&camera, camera.WorldToClipMatrix(), t->Position(), t->Right(), t->Up()};
    const std::vector<Renderer*> visible =
        render_detail::VisibleRenderers(camera, render_detail::GetRegistry().renderers.Items());
    for (Renderer* r : visible) r->MarkVisible();

    std::vector<Item> items;
    CollectItems(visible, view, items);
    // split points at the first transparent item; either side may be empty.
    auto split =
        std::stable_partition(items.begin(), items.end(), [](const Item& i) { return !i.transparent; });
    std::vector<Item> opaque(items.begin(), split), transparent(split, items.end());
    // Grouping by material cuts state changes, and near before far lets the depth test reject
    // hidden pixels. Comparing material pointers only serves the grouping; the order between
    // materials has no meaning.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });
    // Blending needs far before near, so within one queue and sortingOrder an item at distance 12
    // is drawn before one at 5. Material is not considered, as grouping by it would break that
    // order.
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });

    for (const Item& item : opaque) DrawItem(item, view);
    // Drawn after the opaque items so it need only fill what they left open, and before the
    // transparent ones so they blend over it.
    if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::Skybox()) DrawSky(view);
    DrawProjectors(opaque, view);
    boundMaterial_ = nullptr;  // the sky and decals bound their own textures
    for (const Item& item : transparent) DrawItem(item, view);
    glDisable(GL_SCISSOR_TEST);
}

// Supplies a material for stream renderers that have none. The statics hold object ids instead of
// pointers, so a material that can no longer be found by its id is created again on the next call.
Material* SceneRenderer::DefaultStreamMaterial(const Renderer& renderer) {
    static ObjectId particleId, lineId, spriteId;
    auto made = [](ObjectId& id, const char* shader, Texture* tex) {
        if (auto* m = dynamic_cast<Material*>(Object::FromId(id))) return m;
        Material* m = Material::Create(shader);
        if (tex) m->SetMainTexture(tex);
        id = m->Id();
        return m;
    };
    if (dynamic_cast<const ParticleSystem*>(&renderer)) {
        // Checked before the dot is built; leaving it to made() would create a new texture on
        // every call.
        if (auto* m = dynamic_cast<Material*>(Object::FromId(particleId))) return m;
        // A soft round dot.
        Texture2D* dot = Texture2D::Create(32, 32, TextureFormat::RGBA32, true);
        for (int py = 0; py < 32; ++py)
            for (int px = 0; px < 32; ++px) {
                // Maps pixel centres to -1..1 around the middle: px = 0 gives -0.96875 and px = 31
                // gives 0.96875.
                const float dx = (px + 0.5f) / 16.0f - 1.0f, dy = (py + 0.5f) / 16.0f - 1.0f;
                // Alpha falls from the centre to zero at radius 1, and squaring softens the rim:
                // halfway out, 0.5 becomes 0.25. Corners lie beyond radius 1 and clamp to 0.
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                dot->SetPixel(px, py, Color{1, 1, 1, a * a});
            }
        dot->wrapMode = TextureWrapMode::Clamp;
        dot->Apply();
        return made(particleId, "Particle", dot);
    }
    if (dynamic_cast<const SpriteRenderer*>(&renderer) || dynamic_cast<const TextMesh*>(&renderer))
        return made(spriteId, "Sprite", nullptr);
    return made(lineId, "Transparent/Unlit", nullptr);
}

void SceneRenderer::CollectItems(const std::vector<Renderer*>& visible, const View& view,
                                 std::vector<Item>& items) {
    for (Renderer* r : visible) {
        // Measured to the centre of the bounds, so all items of one renderer share a distance and
        // large overlapping objects sort only approximately.
        const float distance = std::sqrt((r->GetBounds().center - view.eye).SqrMagnitude());
        auto push = [&](Material* m, int subMesh, ItemKind kind) {
            const int queue = m->RenderQueue();
            // A late queue makes an item transparent even if its material does not say so.
            const bool transparent = m->IsTransparent() || queue >= RenderQueue::kFirstTransparent;
            items.push_back({r, m, subMesh, queue, distance, transparent, kind});
        };
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            const Mesh* mesh = mr->DrawnMesh();
            if (!mesh || mesh->VertexCount() == 0) continue;
            const int subs = mesh->SubMeshCount();
            // Each material slot draws the submesh of the same index, and surplus slots redraw the
            // last one: three materials on two submeshes draw 0, 1, 1. Empty slots are skipped
            // with no default material, and submeshes without a slot are not drawn.
            for (size_t i = 0; i < mr->sharedMaterials.size(); ++i)
                if (Material* m = mr->sharedMaterials[i].Get())
                    push(m, std::min(static_cast<int>(i), subs - 1), ItemKind::Mesh);
        } else if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            Material* m = sk->GetSharedMaterial();
            push(m ? m : Material::Default(), 0, ItemKind::Limbs);
        } else {
            Material* m = r->GetSharedMaterial();
            push(m ? m : DefaultStreamMaterial(*r), 0, ItemKind::Stream);
        }
    }
}

// The casts rely on CollectItems having set kind from the renderer's real type. BindMaterial comes
// first in each case because it returns the program that the lights and matrices are then set on.
void SceneRenderer::DrawItem(const Item& item, View& view) {
    Renderer* r = item.renderer;
    switch (item.kind) {
        case ItemKind::Mesh: {
            const ProgramInfo& p = BindMaterial(*item.material, view, false);
            ChooseLights(r, p);
            if (const Mesh* mesh = static_cast<MeshRenderer*>(r)->DrawnMesh())
                DrawMesh(*mesh, item.subMesh, r->GetTransform()->LocalToWorldMatrix(), p);
            break;
        }
        case ItemKind::Limbs: {
            auto* sk = static_cast<SkinnedMeshRenderer*>(r);
            const ProgramInfo& p = BindMaterial(*item.material, view, false);
            ChooseLights(r, p);
            const Mesh* capsule = Mesh::Primitive(PrimitiveType::Capsule);
            const Mesh* sphere = Mesh::Primitive(PrimitiveType::Sphere);
            for (const auto& limb : sk->BuildLimbs())
                DrawMesh(limb.sphere ? *sphere : *capsule, 0, limb.matrix, p);
            if (const Mesh* m = sk->sharedMesh.Get()) {
                // An attached mesh follows the root bone when there is one, otherwise the renderer
                // itself.
                const Transform* at = sk->rootBone ? sk->rootBone.Get() : sk->GetTransform();
                for (int s = 0; s < m->SubMeshCount(); ++s) DrawMesh(*m, s, at->LocalToWorldMatrix(), p);
            }
            break;
        }
        case ItemKind::Stream: {
            // One batch is reused for all stream items, so it must be emptied before each.
            batch_.Clear();
            const Texture* sprite = nullptr;  // sprites and text bring their own picture
            if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
                render_detail::AppendParticles(batch_, *ps, view.eye, view.right, view.up);
            } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
                render_detail::AppendLine(batch_, *line, view.eye);
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
                render_detail::AppendTrail(batch_, *trail, Time::GameTimeAsDouble(), view.eye);
            } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
                render_detail::AppendSprite(batch_, *sr);
                if (sr->sprite) sprite = sr->sprite->GetTexture();
            } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
                render_detail::AppendText(batch_, *tm);
                if (const Font* f = tm->DrawnFont()) sprite = f->Atlas();
            }
            if (batch_.Empty()) break;
            const ProgramInfo& p = BindMaterial(*item.material, view, true);
            // Must follow BindMaterial, or the material's own texture could replace the sprite on
            // unit 0.
            if (sprite) {
                device_.BindTexture(sprite, 0);
                boundMaterial_ = nullptr;  // its texture is no longer the material's
            }
            ChooseLights(r, p);
            // With an identity model matrix the batch's vertices have to be in world space
            // already.
            SetModel(p, Matrix4x4::Identity());
            device_.DrawStream(batch_.vertices, batch_.indices, false);
            break;
        }
    }
}

}  // namespace engine::gl
