/*
 * Converts points between world, camera, viewport and screen space, builds picking rays and tests
 * boxes against the view volume. View_ and Projection_ read their inputs on each call and rebuild
 * a cached matrix only when those differ, so nobody has to announce a change. The product of the
 * two is cached as well, and a rebuild of either one marks it stale. Enabling and disabling keep
 * the camera on the RenderSystem's list, from which main and allCameras answer.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Camera space looks down -z; the transform looks down +z.
constexpr Matrix4x4 kFlipZ{Vector4{1, 0, 0, 0}, Vector4{0, 1, 0, 0}, Vector4{0, 0, -1, 0},
                           Vector4{0, 0, 0, 1}};

// Bit for bit, so that -0 against 0 or a NaN only costs a rebuild, never a stale matrix. The
// keys are all floats, without padding.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // Checks the size alone: a bool padded to four bytes would still pass, so new key fields must
    // be floats.
    static_assert(sizeof(T) % sizeof(float) == 0);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// A camera destroyed while registered has to leave the list, or the RenderSystem would keep a
// dangling pointer.
Camera::~Camera() {
    if (registered_ && system_ != nullptr) system_->Remove_(this);
}

void Camera::InternalEnable() {
    if (RenderSystem* s = RenderSystem::Get()) s->Add_(this);
}

void Camera::InternalDisable() {
    if (registered_ && system_ != nullptr) system_->Remove_(this);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    // The maximum keeps a rect of negative size from giving a negative width or height.
    return Rect::MinMaxRect(x0 * w, y0 * h, Mathf::Max(x0, x1) * w, Mathf::Max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
    // Only a positive override counts; zero or less falls back to the viewport's own shape.
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const Rect r = pixelRect();
    // An empty viewport gives 1, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

const Matrix4x4& Camera::View_() const {
    const Transform* t = transform();
    ViewKey key;
    key.position = t->position();
    key.rotation = t->rotation();
    if (!viewValid_ || !SameBits(key, viewKey_)) {
        // Undoes the position first, then the rotation, then flips z. A point 5 units straight
        // ahead ends up at z -5.
        view_ = kFlipZ * (Matrix4x4::Rotate(Quaternion::Inverse(key.rotation)) *
                          Matrix4x4::Translate(-key.position));
        viewKey_ = key;
        viewValid_ = true;
        viewProjectionValid_ = false;
    }
    return view_;
}

const Matrix4x4& Camera::Projection_() const {
    ProjectionKey key;
    key.orthographic = orthographic ? 1.0f : 0.0f;
    key.size = orthographicSize;
    key.fov = fieldOfView;
    key.nearPlane = nearClipPlane;
    key.farPlane = farClipPlane;
    // Having the computed aspect in the key makes a resized screen, a changed rect or a new
    // override rebuild the matrix.
    key.aspect = aspect();
    if (!projectionValid_ || !SameBits(key, projectionKey_)) {
        if (key.orthographic != 0.0f) {
            // With size 5 and aspect 1.6 the view spans -5 to 5 vertically and -8 to 8
            // horizontally.
            const float h = key.size, w = key.size * key.aspect;
            projection_ = Matrix4x4::Ortho(-w, w, -h, h, key.nearPlane, key.farPlane);
        } else {
            projection_ = Matrix4x4::Perspective(key.fov, key.aspect, key.nearPlane, key.farPlane);
        }
        projectionKey_ = key;
        projectionValid_ = true;
        viewProjectionValid_ = false;
    }
    return projection_;
}

const Matrix4x4& Camera::ViewProjection_() const {
    // Both calls must come before the flag is tested, since either may clear it while rebuilding.
    // Testing first could return a product of old matrices.
    const Matrix4x4& projection = Projection_();
    const Matrix4x4& view = View_();
    if (!viewProjectionValid_) {
        viewProjection_ = projection * view;
        viewProjectionValid_ = true;
    }
    return viewProjection_;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return View_();
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // Built from the pose instead of inverting the view matrix. The flip is on the right because
    // it has to act on the camera-space point first.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one) * kFlipZ;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Projection_();
}

Vector3 Camera::ProjectCameraPoint(Vector3 p) const {
    const Vector4 clip = Projection_() * Vector4(p.x, p.y, p.z, 1.0f);
    float w = clip.w;
    // A point in the camera's own plane projects to infinity; keep the numbers finite.
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    // Maps -1..1 to 0..1 and turns z into a distance, positive in front. In perspective a point
    // behind the camera still gets x and y, but mirrored, so callers should look at the sign of z.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -p.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    return ProjectCameraPoint(View_().MultiplyPoint3x4(position));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    // For a camera on the right half of an 800 pixel screen, viewport x 0.5 becomes 400 + 0.5 *
    // 400 = 600.
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    // An empty viewport yields 0 on that axis instead of dividing by zero.
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

// Works back from the size of the view at depth v.z instead of inverting the projection. At 60
// degrees and depth 10 the half height is tan(30°) * 10, about 5.77; an orthographic view has the
// same size at any depth.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = orthographicSize * aspect();
    } else {
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        halfH = t * v.z;
        halfW = t * v.z * aspect();
    }
    const Vector3 cameraPoint{nx * halfW, ny * halfH, -v.z};
    return cameraToWorldMatrix().MultiplyPoint3x4(cameraPoint);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 nearPoint = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    // A second point at the same viewport position, one unit deeper, gives the direction; the
    // difference is generally longer than 1 away from the centre.
    const Vector3 farther = ViewportToWorldPoint({position.x, position.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farther - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

// Errs towards visible: a box outside near an edge of the volume may lie behind no single plane
// and still pass, but one that is inside is not rejected.
bool Camera::IsVisible(const Bounds& bounds) const {
    const Matrix4x4& m = ViewProjection_();
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // The six planes of the view volume, from the rows of the view-projection matrix.
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    const Vector3 lo = bounds.min(), hi = bounds.max();
    for (const Vector4& p : planes) {
        // The box corner farthest along the plane's normal.
        const Vector3 corner{p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y,
                             p.z >= 0.0f ? hi.z : lo.z};
        // If even this corner is behind the plane, the whole box is. Only the sign matters, so the
        // planes need no normalising.
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0.0f) return false;
    }
    return true;
}

Camera* Camera::main() {
    RenderSystem* s = RenderSystem::Find();
    if (s == nullptr) return nullptr;
    for (Camera* c : s->cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // Gives the returned reference something lasting to refer to when there is no render system.
    static const std::vector<Camera*> none;
    RenderSystem* s = RenderSystem::Find();
    return s != nullptr ? s->cameras() : none;
}

}  // namespace engine
