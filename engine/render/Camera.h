#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderSystem;

// What the camera clears its viewport to before drawing, with the engine's values.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view into the world. Camera space follows the engine (and OpenGL): the camera looks down
// its -z, so worldToCameraMatrix flips the transform's forward axis; projectionMatrix maps the
// view volume to clip space with z from -1 (near) to 1 (far). Screen points are pixels of the
// screen with the origin at the bottom left, viewport points 0..1 across the camera's rect; in
// both, z is the distance from the camera along its view axis. The camera's scale is ignored.
class Camera : public Behaviour {
public:
    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;  // bit n draws layer n; -1 draws everything
    float depth = 0.0f;    // draw order among cameras: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;      // half the view's height in world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, normalised over the screen
    // A camera that shows its view inside a widget of a screen canvas (a showcase in a menu):
    // the front end draws it where that widget is drawn, over what lies under the widget and
    // under what lies over it, in the widget's screen rectangle. Null draws under the canvases.
    Ref<GameObject> drawnInWidget;

    // Width over height of the viewport in pixels (engine::Screen), unless set.
    float aspect() const;
    void SetAspect(float value) { aspectOverride_ = value; }
    void ResetAspect() { aspectOverride_ = -1.0f; }

    // The viewport in pixels: rect clipped to the screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point; z of the point is ignored.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

    // True when the box is at least partly inside the view volume.
    bool IsVisible(const Bounds& bounds) const;
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
    }

    // The first enabled camera tagged "MainCamera", as the engine; null when there is none.
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    friend class RenderSystem;

    // Camera-space point → viewport point.
    Vector3 ProjectCameraPoint(Vector3 p) const;
    // The matrices above, rebuilt only when what they are made of changed: HUD markers and
    // visibility tests project many points per frame through one camera pose. The keys are the
    // inputs' exact values, so a cached matrix is the one a fresh build would give.
    const Matrix4x4& View_() const;
    const Matrix4x4& Projection_() const;
    const Matrix4x4& ViewProjection_() const;

    struct ViewKey {
        Vector3 position;
        Quaternion rotation;
    };
    struct ProjectionKey {
        float orthographic;  // 0 or 1: a float keeps the key free of padding
        float size, fov, nearPlane, farPlane, aspect;
    };
    mutable ViewKey viewKey_{};
    mutable ProjectionKey projectionKey_{};
    mutable Matrix4x4 view_;
    mutable Matrix4x4 projection_;
    mutable Matrix4x4 viewProjection_;
    mutable bool viewValid_ = false;
    mutable bool projectionValid_ = false;
    mutable bool viewProjectionValid_ = false;

    float aspectOverride_ = -1.0f;
    RenderSystem* system_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
