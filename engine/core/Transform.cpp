/*
 * Stores each node's local pose and derives world poses on demand. Setters that change a value
 * raise the global version and mark the subtree dirty; the next pose read rebuilds the cached
 * matrix and rotation, going up through dirty ancestors first. World-space setters convert into
 * the parent's space and end in the local setters, so they share the same change test. Reparenting
 * rewires the links, marks the subtree, then tells the world and finally the layout hook.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// A zero divisor gives 0, because no local scale can restore a world scale under a parent axis of
// 0, and dividing would put an infinity into the local scale.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

// Exact, unlike the vectors' own tolerant comparison: the smallest change is still a change.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Compares components, so q and -q count as a change although they are the same rotation.
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

// A child still unread since its last marking is dirty with all of its subtree, and nothing has
// seen their versions since they rose, so marking them again would tell no one anything: an
// agent's move followed by its animated bones' own moves walks each bone's subtree once a frame,
// not once per bone above it.
void Transform::MarkWorldDirty_() {
    worldDirty_ = true;
    unread_ = true;
    hasChanged = true;
    ++worldVersion_;
    for (Transform* c : children_)
        if (!c->unread_) c->MarkWorldDirty_();
}

// Whoever reads a version will compare against it, so this node and every unread one above it
// must be walked at their next change.
void Transform::MarkRead_() const {
    // Stopping at the first read node is enough: everything below an unread node is unread, so a
    // read node has no unread ancestor.
    for (const Transform* t = this; t != nullptr && t->unread_; t = t->parent_)
        t->unread_ = false;
}

// Setting the values a transform already has changes no world pose, so it marks nothing: a
// pose set again every frame (a body framed on a still pivot) no longer re-marks its whole
// subtree, which was 3 % of the headless campaign.
void Transform::SetLocalPosition(const Vector3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    ++globalVersion_;
    MarkWorldDirty_();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison because the stored value is normalized too; a raw (0, 0, 0,
    // 2) would never match a stored identity.
    const Quaternion n = Quaternion::Normalize(q);
    if (Same(n, localRotation_)) return;
    localRotation_ = n;
    ++globalVersion_;
    MarkWorldDirty_();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    ++globalVersion_;
    MarkWorldDirty_();
}

// Writes both values under one mark, so the version rises once where two separate setters could
// raise it twice.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Quaternion n = Quaternion::Normalize(q);
    if (Same(p, localPosition_) && Same(n, localRotation_)) return;
    localPosition_ = p;
    localRotation_ = n;
    ++globalVersion_;
    MarkWorldDirty_();
}

// The returned reference is to the cache, which a later rebuild overwrites; copy the matrix to
// keep an old pose.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_ != nullptr) {
            worldMatrix_ = parent_->localToWorldMatrix() * local;
            // Composed separately instead of being extracted from the matrix, where scale is mixed
            // into the axes.
            worldRotation_ = parent_->rotation() * localRotation_;
        } else {
            worldMatrix_ = local;
            worldRotation_ = localRotation_;
        }
        worldDirty_ = false;
        unread_ = false;  // the parent's pose was computed (and so read) above
    }
    return worldMatrix_;
}

Vector3 Transform::position() const {
    // A root's local values are its world values, so this path builds no matrix and leaves the
    // dirty and unread flags alone.
    if (parent_ == nullptr) return localPosition_;
    return localToWorldMatrix().GetPosition();
}

Quaternion Transform::rotation() const {
    if (parent_ == nullptr) return localRotation_;
    // Called only to refresh worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies scales axis by axis up the chain, uncached and ignoring rotation, so it is only
// approximate for a rotated child of an unevenly scaled parent. Parent (2, 1, 1) and child (3, 1,
// 1) give (6, 1, 1).
Vector3 Transform::lossyScale() const {
    if (parent_ == nullptr) return localScale_;
    Vector3 p = parent_->lossyScale();
    return Vector3(p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ == nullptr ? p : parent_->InverseTransformPoint(p));
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(parent_ == nullptr ? q : Quaternion::Inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_ == nullptr) {
        SetLocalPositionAndRotation(p, q);
    } else {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                    Quaternion::Inverse(parent_->rotation()) * q);
    }
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The inverse is not cached, so each call pays for a full inversion; for many points, take
    // worldToLocalMatrix() once.
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection only rotates, so a Self move of 1 covers one world unit whatever the
    // scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        Quaternion world = rotation();
        // The product reduces to r * world, a turn about the world axes; the Self branch
        // multiplies on the right to turn about the object's own axes.
        SetRotation(world * (Quaternion::Inverse(world) * r * world));
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // The offset is turned and the object with it: half a turn about up around the origin takes
    // (1, 0, 0) to (-1, 0, 0) and reverses the facing.
    Vector3 offset = position() - point;
    SetPositionAndRotation(point + q * offset, q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target != nullptr) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("[Transform] child index ", index, " out of range on ", name());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // Roots have no sibling list here, so each reports 0.
    if (parent_ == nullptr) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& sibs = parent_->children_;
    // Removed first, so the index counts places among the other siblings: moving A to 1 in [A, B,
    // C] gives [B, A, C]. Negative indices clamp to the front and large ones to the end.
    sibs.erase(std::find(sibs.begin(), sibs.end(), this));
    size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, sibs.size());
    sibs.insert(sibs.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this node, so a transform counts as its own child; SetParent relies on that to
    // refuse parenting a node to itself.
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // Each step looks only at direct children and takes the first match among duplicates.
    // "Arm/Hand" finds child Arm, then its child Hand; an empty path returns this transform.
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (next == nullptr) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

// Changes only the links and the hierarchy version. Local values and the cached pose still
// describe the old parent, so a caller that keeps the node must mark it afterwards, as SetParent
// does.
void Transform::DetachFromParent_() {
    if (parent_ == nullptr) return;
    auto& sibs = parent_->children_;
    sibs.erase(std::find(sibs.begin(), sibs.end(), this));
    parent_ = nullptr;
    ++hierarchyVersion_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make upward walks such as root() loop forever.
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Debug::LogError("[Transform] cannot parent ", name(), " under its own descendant ",
                        newParent->name());
        return;
    }
    // Read before the links change, since all three go through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent_();
    parent_ = newParent;
    if (newParent != nullptr) newParent->children_.push_back(this);
    ++hierarchyVersion_;

    // The fields are written directly, not through the setters, which would skip marking when the
    // values happen to match; a new parent needs the mark below even when every local value stays
    // the same.
    if (worldPositionStays) {
        if (newParent == nullptr) {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        } else {
            localPosition_ = newParent->InverseTransformPoint(worldPos);
            localRotation_ =
                Quaternion::Normalize(Quaternion::Inverse(newParent->rotation()) * worldRot);
            Vector3 ps = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes a local 3.
            localScale_ = Vector3(SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y),
                                  SafeDiv(worldScale.z, ps.z));
        }
    }
    ++globalVersion_;
    MarkWorldDirty_();
    // This can move the subtree to the parent's scene and switch components on or off, running
    // their hooks, so links and pose must be final by now.
    if (World* w = World::current()) w->OnParentChanged(gameObject());
    OnTransformParentChanged_(worldPositionStays);
}

void Transform::DetachChildren() {
    // SetParent removes the child from children_, which is what ends the loop; going from the back
    // means no remaining entry shifts.
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
