/*
 * Checks that poses, parent links and version numbers of a small transform tree stay consistent as
 * its nodes are moved, turned, scaled or given a new parent. A test builds the tree through Make,
 * changes a node, then often reads another one below it, so that what is tested is how the change
 * travels down. Expected positions follow from scaling a local offset, turning it, then adding the
 * parent's position. Version numbers must rise when a world pose changes and stay put when a
 * setter repeats what is there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Compares axis by axis within a tolerance, since turns by 90° leave small float errors.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class Transforms : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so no objects carry over.
    // Transform::globalVersion is static, which is why it is compared with an earlier reading and
    // not with a fixed number.
    TestWorld world;
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return world.Create(name, parent)->transform();
    }
};

TEST_F(Transforms, WorldPoseComposesThroughTheHierarchy) {
    Transform* p = Make("P");
    p->SetPosition(Vector3(10, 0, 0));
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale(Vector3(2, 2, 2));
    Transform* c = Make("C", p);
    c->SetLocalPosition(Vector3(0, 0, 1));
    // Forward of a parent turned 90° about y is +x; scaled by 2.
    ExpectNear(c->position(), Vector3(12, 0, 0));
    ExpectNear(c->forward(), Vector3(1, 0, 0));
    ExpectNear(c->lossyScale(), Vector3(2, 2, 2));
    ExpectNear(p->InverseTransformPoint(c->position()), Vector3(0, 0, 1));
    ExpectNear(p->TransformPoint(Vector3(0, 0, 1)), Vector3(12, 0, 0));

    p->SetPosition(Vector3(0, 5, 0));  // children follow a moved parent
    ExpectNear(c->position(), Vector3(2, 5, 0));
}

TEST_F(Transforms, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* p = Make("P");
    p->SetPosition(Vector3(1, 2, 3));
    p->SetRotation(Quaternion::Euler(0, 45, 0));
    Transform* a = Make("A");
    a->SetPosition(Vector3(5, 5, 5));
    // The object had no turn of its own, so keeping its world pose under a parent turned 45° means
    // taking on a local turn of -45°.
    a->SetParent(p, true);
    ExpectNear(a->position(), Vector3(5, 5, 5));
    EXPECT_LT(Quaternion::Angle(a->rotation(), Quaternion::identity), 1e-3f);

    Transform* b = Make("B");
    b->SetPosition(Vector3(0, 0, 1));
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), Vector3(0, 0, 1));
    ExpectNear(b->position(), p->TransformPoint(Vector3(0, 0, 1)));

    // Without the flag the world pose is kept: the local position under p is not (5, 5, 5), so
    // keeping local values would move the object.
    a->SetParent(nullptr);
    ExpectNear(a->position(), Vector3(5, 5, 5));
    EXPECT_EQ(p->childCount(), 1);
}

TEST_F(Transforms, RefusesToParentUnderOwnDescendant) {
    testing_support::LogCapture log;
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    // Accepting this would close a loop in which a walk up the parents never ends. The refusal has
    // to leave both links as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(log.Contains("descendant", engine::LogLevel::Error));
}

TEST_F(Transforms, SiblingOrderAndFindByPath) {
    Transform* root = Make("Root");
    Transform* x = Make("X", root);
    Transform* y = Make("Y", root);
    Transform* z = Make("Z", y);
    EXPECT_EQ(root->GetChild(0), x);
    y->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    // This path starts below the node it is asked of, while the one for GameObject::Find starts
    // with the root's own name.
    EXPECT_EQ(root->Find("Y/Z"), z);
    EXPECT_EQ(root->Find("Y/Q"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Y/Z"), z->gameObject());
    EXPECT_TRUE(z->IsChildOf(root));
    EXPECT_EQ(z->root(), root);
}

TEST_F(Transforms, LookAtRotateAndTranslate) {
    Transform* t = Make("T");
    t->SetPosition(Vector3(0, 0, 0));
    t->LookAt(Vector3(10, 0, 0));
    ExpectNear(t->forward(), Vector3(1, 0, 0));
    t->Rotate(Vector3(0, -90, 0));
    ExpectNear(t->forward(), Vector3(0, 0, 1));
    t->Translate(Vector3(0, 0, 2));  // along its own forward
    ExpectNear(t->position(), Vector3(0, 0, 2));
    t->Translate(Vector3(1, 0, 0), engine::Space::World);
    ExpectNear(t->position(), Vector3(1, 0, 2));
}

TEST_F(Transforms, VersionsRiseForMovedSubtreeOnly) {
    Transform* p = Make("P");
    Transform* c = Make("C", p);
    Transform* other = Make("O");
    auto cv = c->worldVersion();
    auto ov = other->worldVersion();
    p->SetLocalPosition(Vector3(1, 0, 0));
    EXPECT_GT(c->worldVersion(), cv);
    EXPECT_EQ(other->worldVersion(), ov);

    // Setting what is already there moves nothing; the smallest change still counts.
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    p->SetLocalPositionAndRotation(Vector3(1, 0, 0), turn);
    cv = c->worldVersion();
    const auto pv = p->worldVersion();
    // The setters that follow repeat values already in place. p has no parent, so its world pose
    // equals its local one and the world setter changes nothing either.
    const auto global = Transform::globalVersion();
    p->SetLocalPosition(Vector3(1, 0, 0));
    p->SetLocalRotation(turn);
    p->SetLocalPositionAndRotation(Vector3(1, 0, 0), turn);
    p->SetLocalScale(Vector3(1, 1, 1));
    p->SetPositionAndRotation(Vector3(1, 0, 0), turn);
    EXPECT_EQ(p->worldVersion(), pv);
    EXPECT_EQ(c->worldVersion(), cv);
    EXPECT_EQ(Transform::globalVersion(), global);
    // The next float above 1, about 1.2e-7 away. A comparison with a tolerance would take it for
    // no change.
    p->SetLocalPosition(Vector3(std::nextafter(1.0f, 2.0f), 0, 0));
    EXPECT_GT(c->worldVersion(), cv);
    EXPECT_GT(Transform::globalVersion(), global);
    cv = c->worldVersion();
    p->SetLocalScale(Vector3(1, 1, 2));
    EXPECT_GT(c->worldVersion(), cv);
    ExpectNear(c->lossyScale(), Vector3(1, 1, 2));
}

// A subtree marked again before anyone read it is not walked again; whatever is read in
// between (a version, a pose, at any depth) must still see every later change.
TEST_F(Transforms, ChangesAfterAnyReadStillReachTheWholeSubtree) {
    Transform* root = Make("Root");
    Transform* mid = Make("Mid", root);
    Transform* leaf = Make("Leaf", mid);
    Transform* side = Make("Side", root);
    mid->SetLocalPosition(Vector3(0, 1, 0));
    leaf->SetLocalPosition(Vector3(0, 0, 1));

    // Read only the leaf's version: the next move of the root must raise it again.
    auto lv = leaf->worldVersion();
    root->SetLocalPosition(Vector3(1, 0, 0));
    mid->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // the leaf stays unread in between
    EXPECT_GT(leaf->worldVersion(), lv);
    lv = leaf->worldVersion();
    // If reading the version left the leaf marked as already changed, this move would stop short
    // of it.
    root->SetLocalPosition(Vector3(2, 0, 0));
    EXPECT_GT(leaf->worldVersion(), lv);

    // Read only a sibling's pose: the leaf's pose still follows every move above it.
    ExpectNear(side->position(), Vector3(2, 0, 0));
    root->SetLocalPosition(Vector3(3, 0, 0));
    mid->SetLocalPosition(Vector3(0, 2, 0));
    // Root (3, 0, 0) plus mid (0, 2, 0) plus the leaf's (0, 0, 1), which mid's 90° turn makes (1,
    // 0, 0).
    ExpectNear(leaf->position(), Vector3(4, 2, 0));
    root->SetLocalPosition(Vector3(5, 0, 0));
    ExpectNear(leaf->position(), Vector3(6, 2, 0));

    // A subtree read, moved to another parent, then changed from its new parent's side.
    Transform* other = Make("Other");
    other->SetLocalPosition(Vector3(0, 10, 0));
    const auto mv = mid->worldVersion();
    lv = leaf->worldVersion();
    mid->SetParent(other, false);
    EXPECT_GT(mid->worldVersion(), mv);
    EXPECT_GT(leaf->worldVersion(), lv);
    lv = leaf->worldVersion();
    other->SetLocalPosition(Vector3(0, 20, 0));
    EXPECT_GT(leaf->worldVersion(), lv);
    // Local values were kept in the move, so mid is still turned and at (0, 2, 0): (0, 20, 0) +
    // (0, 2, 0) + (1, 0, 0).
    ExpectNear(leaf->position(), Vector3(1, 22, 0));
}

}  // namespace
