/*
 * Converts points between world space, viewport space (0 to 1 across the camera's rectangle) and
 * target pixels, and builds the view and projection matrices for it. Screen conversions go through
 * PixelRect to the viewport, and viewport conversions go through the matrices. Matrices and
 * rectangles are worked out anew on each call from the transform and the fields, so edits take
 * effect at once. Cameras enter a shared registry when enabled and leave it when disabled; the
 * static lookups search it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Window.h"
#include "engine/render/detail/Registry.h"

namespace engine {

namespace {
Ref<Camera> g_current;
}

// With several tagged cameras the first in registry order wins; null when there is none.
Camera* Camera::Main() {
    for (Camera* c : render_detail::GetRegistry().cameras.Items())
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : render_detail::GetRegistry().cameras.Items())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

// Builds the whole list to count it, so call AllCameras once when both are needed.
int Camera::AllCamerasCount() { return static_cast<int>(AllCameras().size()); }

Camera* Camera::Current() { return g_current.Get(); }

void Camera::SetCurrent(Camera* camera) { g_current = camera; }

void Camera::OnEnable() { render_detail::GetRegistry().cameras.Add(this); }

void Camera::OnDisable() { render_detail::GetRegistry().cameras.Remove(this); }

Vector2 Camera::TargetSize() const {
    if (const RenderTexture* t = targetTexture.Get()) return {float(t->Width()), float(t->Height())};
    return {float(Window::Width()), float(Window::Height())};
}

Rect Camera::PixelRect() const {
    const Vector2 size = TargetSize();
    const float x0 = Mathf::Clamp01(rect.x), x1 = Mathf::Clamp01(rect.x + rect.width);
    const float y0 = Mathf::Clamp01(rect.y), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect{x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x, std::max(0.0f, y1 - y0) * size.y};
}

// Stores fractions of the target without clamping; PixelRect clamps on reading. An empty target
// leaves the rect as it was, which avoids dividing by zero.
void Camera::SetPixelRect(const Rect& pixels) {
    const Vector2 size = TargetSize();
    if (size.x <= 0 || size.y <= 0) return;
    rect = Rect{pixels.x / size.x, pixels.y / size.y, pixels.width / size.x, pixels.height / size.y};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }

int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

// A positive override wins. An empty rectangle gives 1, so the projection never divides by a zero
// height.
float Camera::Aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    const Vector3 p = t ? t->Position() : Vector3::Zero();
    const Quaternion q = t ? t->Rotation() : Quaternion::Identity();
    // Our view looks down +z; OpenGL's down -z, hence the flip.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(q)) * Matrix4x4::Translate(-p);
}

// Undoes WorldToCameraMatrix, so the flip is applied first and the pose after it. Both leave out
// the transform's scale; change them together.
Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    const Vector3 p = t ? t->Position() : Vector3::Zero();
    const Quaternion q = t ? t->Rotation() : Quaternion::Identity();
    return Matrix4x4::TRS(p, q, Vector3::One()) * Matrix4x4::Scale({1, 1, -1});
}

// A custom matrix overrides every lens field. orthographicSize is half the visible height: size 5
// at aspect 2 shows -10 to 10 across and -5 to 5 up.
Matrix4x4 Camera::ProjectionMatrix() const {
    if (customProjection_) return projection_;
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    customProjection_ = true;
}

// The returned z is the depth in front of the camera, not a clip depth: view z is negative ahead,
// so a point 10 units in front gives 10. Points behind get a negative z.
Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = ProjectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    float w = clip.w;
    // Keeps the sign while moving w off zero, so the divisions below stay defined for points in
    // the camera's plane.
    if (std::fabs(w) < 1e-20f) w = w < 0 ? -1e-20f : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

// An empty rectangle gives 0 on that axis instead of dividing by zero.
Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = PixelRect();
    return {r.width > 0 ? (position.x - r.x) / r.width : 0.0f, r.height > 0 ? (position.y - r.y) / r.height : 0.0f,
            position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const Matrix4x4 inv = ProjectionMatrix().Inverse();
    const float nx = position.x * 2.0f - 1.0f, ny = position.y * 2.0f - 1.0f;
    // Dividing by w undoes the perspective; -1 and 1 are the near and far planes in OpenGL's clip
    // range.
    auto unproject = [&](float nz) {
        const Vector4 v = inv * Vector4{nx, ny, nz, 1.0f};
        return Vector3{v.x / v.w, v.y / v.w, v.z / v.w};
    };
    // The view ray through the point, from the near to the far plane, cut where it is z deep.
    const Vector3 a = unproject(-1.0f), b = unproject(1.0f);
    const float dz = b.z - a.z;
    // With a.z = -1, b.z = -101 and a depth of 11, t = (-11 + 1) / -100 = 0.1. t is not clamped,
    // so depths outside the clip planes extend the line.
    const float t = std::fabs(dz) > 1e-20f ? (-position.z - a.z) / dz : 0.0f;
    return CameraToWorldMatrix().MultiplyPoint3x4(a + (b - a) * t);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// Starts on the near plane and ignores position.z. Taking the direction from two depths one unit
// apart also suits orthographic cameras, whose rays are parallel.
Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Vector3 a = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    const Vector3 b = ViewportToWorldPoint({position.x, position.y, nearClipPlane + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

}  // namespace engine
