/*
 * Fits a root canvas's rectangle to the screen or to a camera's view, and answers which camera and
 * pixel area apply to a canvas in the tree. Both depend on the topmost enabled canvas, so a nested
 * one follows its root's render mode and camera. Enabling a canvas or giving it a scale factor
 * reruns UpdateRootRect, which works from the current factor and pixel size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiModule.h"

namespace engine {

// The floor of 1e-4 keeps the divisions in UpdateRootRect finite; zero, negative and NaN factors
// all land on it.
void Canvas::SetScaleFactor(float s) {
    scaleFactor_ = s > 1e-4f ? s : 1e-4f;
    UpdateRootRect();
}

RectTransform* Canvas::GetRectTransform() const {
    return UiCast<RectTransform>(GetTransform());
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

// The last enabled canvas met on the way up wins. Disabled ancestors are passed over, but this
// canvas's own enabled state is not checked.
Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (Canvas* c = FindComponent<Canvas>(t->GetGameObject()); c && c->Enabled()) root = c;
    return const_cast<Canvas*>(root);
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.Get();
        case RenderMode::WorldSpace:
            return root->worldCamera ? root->worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

Vector2 Canvas::PixelSize() const {
    if (Camera* cam = EventCamera(); cam && RootCanvas()->renderMode == RenderMode::ScreenSpaceCamera) {
        const Rect r = cam->PixelRect();
        return {r.width, r.height};
    }
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    return RectTransformUtility::WorldToScreenPoint(EventCamera(), world);
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    const Vector2 px = PixelSize();
    const float s = scaleFactor_;
    // An overlay on a 1920x1080 screen at factor 2 gets a 960x540 rectangle, which the scale of 2
    // set below stretches back over all the pixels.
    const Vector2 size{px.x / s, px.y / s};
    if (!(rt->AnchorMin() == Vector2{0, 0})) rt->SetAnchorMin({0, 0});
    if (!(rt->AnchorMax() == Vector2{0, 0})) rt->SetAnchorMax({0, 0});
    if (!(rt->Pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    if (!(rt->SizeDelta() == size)) rt->SetSizeDelta(size);

    Vector3 position{px.x / 2, px.y / 2, 0};
    Quaternion rotation = Quaternion::Identity();
    float scale = s;
    Camera* cam = EventCamera();
    if (renderMode == RenderMode::ScreenSpaceCamera && cam) {
        Transform* ct = cam->GetTransform();
        position = ct->Position() + ct->Forward() * planeDistance;
        rotation = ct->Rotation();
        // Height of the camera's view at planeDistance: a 60 degree field of view at distance 100
        // gives about 115.5, so a rectangle 1080 units high is scaled by about 0.107.
        const float worldHeight =
            cam->orthographic ? 2 * cam->orthographicSize
                              : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        scale = size.y > 0 ? worldHeight / size.y : 1.0f;
    }
    if (!(rt->Position() == position)) rt->SetPosition(position);
    if (!(rt->Rotation() == rotation)) rt->SetRotation(rotation);
    const Vector3 ls{scale, scale, scale};
    if (!(rt->LocalScale() == ls)) rt->SetLocalScale(ls);
}

void Canvas::ForceUpdateCanvases() {
    if (UiModule* m = UiModule::Instance()) m->UpdateLayout();
}

void Canvas::OnEnable() {
    if (UiModule* m = UiModule::Instance()) m->RegisterCanvas(this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (UiModule* m = UiModule::Instance()) m->UnregisterCanvas(this);
}

}  // namespace engine
