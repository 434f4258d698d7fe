#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object and its place in the hierarchy. Local values are
// stored; world values are derived through the parent chain and cached until something above
// or at this node changes.
class Transform : public Component {
public:
    Transform() { ++hierarchyVersion_; }
    ~Transform() override { ++hierarchyVersion_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    // Turns the object so that its forward axis points along `direction`.
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const {
        return localToWorldMatrix().MultiplyPoint3x4(p);
    }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(const Vector3& v) const {
        return localToWorldMatrix().MultiplyVector(v);
    }
    Vector3 InverseTransformVector(const Vector3& v) const {
        return worldToLocalMatrix().MultiplyVector(v);
    }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
        Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
    }
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    bool IsChildOf(const Transform* ancestor) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Set on every change of this transform's world pose (including through a parent); game
    // code may clear it, as the engine allows (a subtree marked again before anything read
    // its version or pose is not walked again, so a flag cleared inside it stays clear).
    bool hasChanged = true;
    // Rises on every change of the world pose since it was last read; engine systems compare
    // it with what they synced.
    uint64_t worldVersion() const {
        if (unread_) MarkRead_();
        return worldVersion_;
    }
    // Asks for the line worldVersion() reads, for a system about to walk many transforms
    // (one miss per transform otherwise, most of them unmoved).
    void PrefetchVersion_() const { __builtin_prefetch(&worldVersion_); }
    // Rises on any change to any transform; lets systems skip a scan when nothing moved.
    static uint64_t globalVersion() { return globalVersion_; }
    // Rises whenever a transform is made or destroyed or changes parent: which objects are
    // roots, and the world's order of objects, can have changed only then.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

protected:
    // Layout rectangles hook here to follow hierarchy changes; they keep their layout values or
    // their world rectangle depending on how the parent was set.
    virtual void OnTransformParentChanged_(bool worldPositionStays) { (void)worldPositionStays; }

private:
    friend class GameObject;
    friend class World;

    void MarkWorldDirty_();
    void MarkRead_() const;
    void DetachFromParent_();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Matrix4x4 worldMatrix_ = Matrix4x4::identity;
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable bool worldDirty_ = true;
    // Marked dirty and neither its version nor its pose read since. Holds for every node
    // below an unread one, so a change above need not walk an unread subtree again.
    mutable bool unread_ = false;
    uint64_t worldVersion_ = 1;
    static inline uint64_t globalVersion_ = 1;
    static inline uint64_t hierarchyVersion_ = 1;
};

}  // namespace engine
