#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the world from its transform (looking along +z). Screen points are in pixels of the
// target (the window or targetTexture) with y from the bottom; their z is the distance in front
// of the camera along its forward axis. Viewport points run 0..1 over the camera's rect.
class Camera : public Behaviour {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units.
    float orthographicSize = 5.0f;
    // Lower depths draw first.
    float depth = 0.0f;
    LayerMask cullingMask = LayerMask::All();
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Normalised viewport within the target.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> AllCameras();
    static int AllCamerasCount();
    // The camera being drawn, during rendering; otherwise null.
    static Camera* Current();

    // Width over height of the pixel rect unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0.0f; }
    Rect PixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int PixelWidth() const;
    int PixelHeight() const;
    // Size of what the camera draws into: targetTexture, else the window.
    Vector2 TargetSize() const;

    // View space is OpenGL's: x right, y up, looking down -z.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }
    Matrix4x4 WorldToClipMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point, unit direction.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

    // Renderer use.
    static void SetCurrent(Camera* camera);

private:
    float aspectOverride_ = 0.0f;
    bool customProjection_ = false;
    Matrix4x4 projection_;
};

}  // namespace engine
