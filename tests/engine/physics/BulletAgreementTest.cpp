// Our ray queries walk the broadphase trees themselves and test exact shapes. This compares them
// on a seeded scene with Bullet's own rayTest and with a double-precision reference that follows
// our rules (a collider the ray starts inside is not hit, mesh triangles are one-sided). Every
// ray where Bullet and we differ must fall in a known class, and in each class ours must be the
// reference's answer.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

struct V {
    double x = 0, y = 0, z = 0;
    V() = default;
    V(double a, double b, double c) : x(a), y(b), z(c) {}
    explicit V(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    V operator+(V o) const { return {x + o.x, y + o.y, z + o.z}; }
    V operator-(V o) const { return {x - o.x, y - o.y, z - o.z}; }
    V operator*(double s) const { return {x * s, y * s, z * s}; }
};
double Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V Cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

enum class Kind { Box, Sphere, Capsule, Mesh };

// One collider as the reference sees it, in world space.
struct Shape {
    Kind kind = Kind::Box;
    V center;
    V axis[3];
    double half[3] = {0, 0, 0};  // box: half extents
    double radius = 0;           // sphere, capsule
    double halfSegment = 0;      // capsule: half the distance between the cap centres
    int capsuleAxis = 1;
    std::vector<std::array<V, 3>> triangles;  // mesh, front face by (b - a) x (c - a)
    engine::Collider* collider = nullptr;
};

constexpr double kMiss = 1e300;

// First entry t >= 0 of the ray into a sphere, or kMiss; the origin is outside.
double RaySphere(V o, V d, V c, double r) {
    const V oc = o - c;
    const double b = Dot(oc, d);
    const double cc = Dot(oc, oc) - r * r;
    const double disc = b * b - cc;
    if (disc < 0) return kMiss;
    const double t = -b - std::sqrt(disc);
    return t >= 0 ? t : kMiss;
}

double SegmentDistance(V p, V a, V b) {
    const V ab = b - a;
    const double t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0, 1.0);
    const V q = a + ab * t - p;
    return std::sqrt(Dot(q, q));
}

// The reference hit distance of one shape grown by `grow` metres (negative shrinks it), under
// our rules. Inside a solid shape: no hit; mesh triangles one-sided unless `backfaces`.
double Reference(const Shape& s, V o, V d, double maxT, double grow, bool backfaces) {
    double t = kMiss;
    switch (s.kind) {
        case Kind::Sphere: {
            const double r = s.radius + grow;
            const V oc = o - s.center;
            if (Dot(oc, oc) < r * r) return kMiss;
            t = RaySphere(o, d, s.center, r);
            break;
        }
        case Kind::Box: {
            double tmin = -kMiss, tmax = kMiss;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                const double oi = Dot(o - s.center, s.axis[i]);
                const double di = Dot(d, s.axis[i]);
                const double h = s.half[i] + grow;
                if (std::fabs(oi) >= h) inside = false;
                if (std::fabs(di) < 1e-15) {
                    if (std::fabs(oi) > h) return kMiss;
                    continue;
                }
                double t1 = (-h - oi) / di, t2 = (h - oi) / di;
                if (t1 > t2) std::swap(t1, t2);
                tmin = std::max(tmin, t1);
                tmax = std::min(tmax, t2);
            }
            if (inside || tmin > tmax || tmin < 0) return kMiss;
            t = tmin;
            break;
        }
        case Kind::Capsule: {
            const double r = s.radius + grow;
            const V a = s.center - s.axis[s.capsuleAxis] * s.halfSegment;
            const V b = s.center + s.axis[s.capsuleAxis] * s.halfSegment;
            if (SegmentDistance(o, a, b) < r) return kMiss;
            t = std::min(RaySphere(o, d, a, r), RaySphere(o, d, b, r));
            // The cylinder between the caps.
            const V ax = s.axis[s.capsuleAxis];
            const V oa = o - a;
            const V dp = d - ax * Dot(d, ax);
            const V op = oa - ax * Dot(oa, ax);
            const double qa = Dot(dp, dp), qb = Dot(op, dp), qc = Dot(op, op) - r * r;
            const double disc = qb * qb - qa * qc;
            if (qa > 1e-15 && disc >= 0) {
                const double tc = (-qb - std::sqrt(disc)) / qa;
                const double y = Dot(oa + d * tc, ax);
                if (tc >= 0 && y >= 0 && y <= 2 * s.halfSegment) t = std::min(t, tc);
            }
            break;
        }
        case Kind::Mesh:
            for (const auto& tri : s.triangles) {
                // Grown triangles make no sense; a mesh is thin, grazing is about its edges.
                const V e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
                const V n = Cross(e1, e2);
                if (!backfaces && Dot(n, d) >= 0) continue;  // seen from behind
                const V p = Cross(d, e2);
                const double det = Dot(e1, p);
                const V s0 = o - tri[0];
                const double u = Dot(s0, p) / det;
                const V q = Cross(s0, e1);
                const double v = Dot(d, q) / det;
                const double eps = grow / std::sqrt(Dot(n, n)) * 2.0;  // edge slack
                if (u < -eps || v < -eps || u + v > 1 + eps) continue;
                const double tt = Dot(e2, q) / det;
                if (tt >= 0) t = std::min(t, tt);
            }
            break;
    }
    return t <= maxT ? t : kMiss;
}

// Whether the point lies inside a solid shape (meshes are open surfaces).
bool Contains(const Shape& s, V p) {
    switch (s.kind) {
        case Kind::Sphere:
            return Dot(p - s.center, p - s.center) < s.radius * s.radius;
        case Kind::Box:
            for (int i = 0; i < 3; ++i)
                if (std::fabs(Dot(p - s.center, s.axis[i])) >= s.half[i]) return false;
            return true;
        case Kind::Capsule:
            return SegmentDistance(p, s.center - s.axis[s.capsuleAxis] * s.halfSegment,
                                   s.center + s.axis[s.capsuleAxis] * s.halfSegment) < s.radius;
        case Kind::Mesh:
            return false;
    }
    return false;
}

struct Answer {
    engine::Collider* collider = nullptr;
    double distance = kMiss;
};

uint32_t Seeded(std::mt19937& g) {
    return static_cast<uint32_t>(g());
}
double Uniform(std::mt19937& g, double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(Seeded(g) >> 8) / 16777216.0);
}

class RayAgreement : public PhysicsTest {
protected:
    void Build(uint32_t seed);
    void AddBullet(const Shape& s, std::unique_ptr<btCollisionShape> shape);
    Answer Bullet(V o, V d, double maxT, bool backfaces) const;
    void CompareRays(bool backfaces);

    // Made after the engine's physics, which routes Bullet's allocator through operator new:
    // what Bullet allocates here must be freed the same way.
    struct BulletSide {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btCollisionWorld world{&dispatcher, &broadphase, &config};
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btCollisionObject>> objects;
        std::vector<std::unique_ptr<btTriangleMesh>> meshes;
        ~BulletSide() {
            for (auto& o : objects)
                world.removeCollisionObject(o.get());
        }
    };

    std::vector<Shape> shapes;
    std::unique_ptr<BulletSide> bullet_;
};

void RayAgreement::AddBullet(const Shape& s, std::unique_ptr<btCollisionShape> shape) {
    auto obj = std::make_unique<btCollisionObject>();
    const Quaternion q = s.collider->transform()->rotation();
    const Vector3 p = s.collider->transform()->position();
    obj->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
    obj->setCollisionShape(shape.get());
    obj->setUserIndex(static_cast<int>(shapes.size()) - 1);
    bullet_->world.addCollisionObject(obj.get());
    bullet_->shapes.push_back(std::move(shape));
    bullet_->objects.push_back(std::move(obj));
}

void RayAgreement::Build(uint32_t seed) {
    ASSERT_NE(engine::PhysicsWorld::Get(), nullptr);
    bullet_ = std::make_unique<BulletSide>();
    std::mt19937 g(seed);
    auto place = [&](const char* kind, Vector3 at) {
        engine::GameObject* go = world.Create(kind + std::to_string(shapes.size()));
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Quaternion::Euler(static_cast<float>(Uniform(g, 0, 360)),
                                                       static_cast<float>(Uniform(g, 0, 360)),
                                                       static_cast<float>(Uniform(g, 0, 360))));
        return go;
    };
    auto frame = [](Shape& s) {
        const engine::Transform* t = s.collider->transform();
        s.center = V(t->position());
        const Quaternion q = t->rotation();
        s.axis[0] = V(q * Vector3::right);
        s.axis[1] = V(q * Vector3::up);
        s.axis[2] = V(q * Vector3::forward);
    };
    auto spot = [&] {
        return Vector3(static_cast<float>(Uniform(g, -8, 8)), static_cast<float>(Uniform(g, -8, 8)),
                       static_cast<float>(Uniform(g, -8, 8)));
    };
    auto addBox = [&](engine::GameObject* go, Vector3 size) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        Shape s;
        s.kind = Kind::Box;
        s.collider = box;
        frame(s);
        for (int k = 0; k < 3; ++k)
            s.half[k] = size[k] * 0.5;
        shapes.push_back(s);
        AddBullet(s, std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    };
    for (int i = 0; i < 14; ++i) {
        engine::GameObject* go = place("box", spot());
        const Vector3 size(static_cast<float>(Uniform(g, 0.2, 3)),
                           static_cast<float>(Uniform(g, 0.2, 3)),
                           static_cast<float>(Uniform(g, 0.2, 3)));
        addBox(go, size);
        const Vector3 at = go->transform()->position();
        const Quaternion turn = go->transform()->rotation();
        if (i < 3) {
            // An exact copy: every ray that meets one meets the other at the same distance.
            engine::GameObject* copy = world.Create("copy" + std::to_string(shapes.size()));
            copy->transform()->SetPositionAndRotation(at, turn);
            addBox(copy, size);
        }
        if (i < 4) {
            // A twin sharing the box's +x face.
            engine::GameObject* twin = world.Create("twin" + std::to_string(shapes.size()));
            twin->transform()->SetPositionAndRotation(at + turn * Vector3(size.x, 0, 0), turn);
            addBox(twin, size);
        }
    }
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* go = place("sphere", spot());
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        const float r = static_cast<float>(Uniform(g, 0.2, 2));
        sphere->SetRadius(r);
        Shape s;
        s.kind = Kind::Sphere;
        s.collider = sphere;
        frame(s);
        s.radius = r;
        shapes.push_back(s);
        AddBullet(s, std::make_unique<btSphereShape>(r));
    }
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* go = place("capsule", spot());
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        const float r = static_cast<float>(Uniform(g, 0.2, 1));
        const float height = 2 * r + static_cast<float>(Uniform(g, 0.2, 3));
        const int axis = static_cast<int>(Seeded(g) % 3);
        capsule->SetRadius(r);
        capsule->SetHeight(height);
        capsule->SetDirection(axis);
        Shape s;
        s.kind = Kind::Capsule;
        s.collider = capsule;
        frame(s);
        s.radius = r;
        s.halfSegment = height * 0.5 - r;
        s.capsuleAxis = axis;
        shapes.push_back(s);
        const float segment = height - 2 * r;
        std::unique_ptr<btCollisionShape> shape;
        if (axis == 0) {
            shape = std::make_unique<btCapsuleShapeX>(r, segment);
        } else if (axis == 2) {
            shape = std::make_unique<btCapsuleShapeZ>(r, segment);
        } else {
            shape = std::make_unique<btCapsuleShape>(r, segment);
        }
        AddBullet(s, std::move(shape));
    }
    for (int i = 0; i < 4; ++i) {
        // Open quads, seen from either side by the rays.
        engine::GameObject* go = place("quad", spot());
        auto* mesh = go->AddComponent<engine::MeshCollider>();
        const float h = static_cast<float>(Uniform(g, 1, 4));
        const std::vector<Vector3> vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        const std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(mesh->SetMesh(vertices, triangles));
        Shape s;
        s.kind = Kind::Mesh;
        s.collider = mesh;
        frame(s);
        auto tm = std::make_unique<btTriangleMesh>();
        for (size_t k = 0; k < triangles.size(); k += 3) {
            std::array<V, 3> tri;
            btVector3 local[3];
            for (int j = 0; j < 3; ++j) {
                const Vector3 v =
                    vertices[static_cast<size_t>(triangles[k + static_cast<size_t>(j)])];
                tri[j] = s.center + s.axis[0] * v.x + s.axis[1] * v.y + s.axis[2] * v.z;
                local[j] = btVector3(v.x, v.y, v.z);
            }
            s.triangles.push_back(tri);
            tm->addTriangle(local[0], local[1], local[2]);
        }
        shapes.push_back(s);
        AddBullet(shapes.back(), std::make_unique<btBvhTriangleMeshShape>(tm.get(), true));
        bullet_->meshes.push_back(std::move(tm));
    }
    bullet_->world.updateAabbs();
}

Answer RayAgreement::Bullet(V o, V d, double maxT, bool backfaces) const {
    const btVector3 from(static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z));
    const V e = o + d * maxT;
    const btVector3 to(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.z));
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    if (!backfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    bullet_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return {};
    const int index = cb.m_collisionObject->getUserIndex();
    return {shapes[static_cast<size_t>(index)].collider, cb.m_closestHitFraction * maxT};
}

TEST_F(RayAgreement, OursIsTheReferenceWhereverBulletDiffers) {
    Build(20240917u);
    // One-sided meshes (the default) and two-sided, over the same rays.
    for (bool backfaces : {false, true}) {
        SCOPED_TRACE(backfaces ? "back faces hit" : "back faces ignored");
        engine::Physics::queriesHitBackfaces = backfaces;
        CompareRays(backfaces);
    }
}

void RayAgreement::CompareRays(bool backfaces) {
    std::mt19937 g(77u);
    constexpr int kRays = 4096;
    constexpr double kMaxT = 40.0;
    constexpr double kSame = 1e-3;   // metres: the same hit
    constexpr double kGraze = 2e-3;  // growth in metres that flips our exact answer: a graze
    // Bullet's default convex cast iterates to a tolerance: it stops a few centimetres short
    // and reports rays that pass that close to a surface as hits.
    constexpr double kBulletTolerance = 0.05;
    int agree = 0, inside = 0, backface = 0, tie = 0, grazing = 0, imprecise = 0;
    int startsInside = 0, oursGrazes = 0;
    double worstShortfall = 0;
    for (int i = 0; i < kRays; ++i) {
        const V o(Uniform(g, -10, 10), Uniform(g, -10, 10), Uniform(g, -10, 10));
        V d(Uniform(g, -1, 1), Uniform(g, -1, 1), Uniform(g, -1, 1));
        const double len = std::sqrt(Dot(d, d));
        if (len < 1e-3) {
            --i;
            continue;
        }
        d = d * (1.0 / len);
        const Vector3 of(static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z));
        const Vector3 df(static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z));
        engine::RaycastHit hit;
        Answer ours;
        if (engine::Physics::Raycast(of, df, hit, static_cast<float>(kMaxT)))
            ours = {hit.collider.get(), hit.distance};

        // The reference: the nearest shape, the first made among equals.
        Answer ref;
        bool inSolid = false;
        for (const Shape& s : shapes) {
            inSolid = inSolid || Contains(s, o);
            const double t = Reference(s, o, d, kMaxT, 0.0, backfaces);
            if (t < ref.distance) ref = {s.collider, t};
        }
        startsInside += inSolid ? 1 : 0;
        auto shapeOf = [&](engine::Collider* c) -> const Shape* {
            for (const Shape& s : shapes)
                if (s.collider == c) return &s;
            return nullptr;
        };
        // Growing or shrinking either collider by `by` changes whether the ray meets it.
        auto grazes = [&](std::initializer_list<engine::Collider*> colliders, double by) {
            for (engine::Collider* c : colliders) {
                if (c == nullptr) continue;
                const Shape* s = shapeOf(c);
                if ((Reference(*s, o, d, kMaxT, by, backfaces) == kMiss) !=
                    (Reference(*s, o, d, kMaxT, -by, backfaces) == kMiss))
                    return true;
            }
            return false;
        };
        auto describe = [](const Answer& a) {
            return (a.collider != nullptr ? a.collider->name() : std::string("nothing")) + " at " +
                   std::to_string(a.distance);
        };

        // Ours is the reference, but where the ray touches a surface within float precision.
        const bool oursIsRef =
            ours.collider == ref.collider &&
            (ref.collider == nullptr || std::fabs(ours.distance - ref.distance) < kSame);
        if (!oursIsRef) {
            if (grazes({ours.collider, ref.collider}, kGraze)) {
                ++oursGrazes;
            } else {
                ADD_FAILURE() << "ray " << i << ": ours " << describe(ours) << ", reference "
                              << describe(ref);
            }
        }

        // Bullet as it comes (back faces included), and where it differs, why.
        const Answer bullet = Bullet(o, d, kMaxT, true);
        if (bullet.collider == ours.collider &&
            (ours.collider == nullptr || std::fabs(bullet.distance - ours.distance) < kSame)) {
            ++agree;
            continue;
        }
        const Answer oneSided = Bullet(o, d, kMaxT, false);
        const Shape* bulletShape = shapeOf(bullet.collider);
        if (bulletShape != nullptr && Contains(*bulletShape, o)) {
            ++inside;  // Bullet reports the solid the ray starts in
        } else if (oneSided.collider != bullet.collider || oneSided.distance != bullet.distance) {
            ++backface;  // Bullet hit a mesh triangle from behind
        } else if (bulletShape != nullptr && ours.collider != nullptr &&
                   bullet.collider != ours.collider &&
                   std::fabs(Reference(*bulletShape, o, d, kMaxT, 0.0, backfaces) - ours.distance) <
                       kSame) {
            ++tie;  // another collider at the same distance; ours takes the older one
            EXPECT_LT(ours.collider->GetInstanceID(), bullet.collider->GetInstanceID());
        } else if (bullet.collider == ours.collider &&
                   std::fabs(bullet.distance - ours.distance) < kBulletTolerance) {
            ++imprecise;  // the same collider, Bullet's cast stopped short
            worstShortfall = std::max(worstShortfall, std::fabs(bullet.distance - ours.distance));
        } else if (grazes({ours.collider, bullet.collider}, kBulletTolerance)) {
            ++grazing;  // a near miss Bullet counts as a hit, or the reverse
        } else {
            ADD_FAILURE() << "ray " << i << ": Bullet " << describe(bullet) << ", ours "
                          << describe(ours);
        }
    }
    std::printf(
        "[ rays, back faces %s ] %d of %d agree with Bullet (%d start inside a solid, %d graze "
        "ours); "
        "they differ on %d: %d Bullet hits the solid it starts in, %d back faces, %d ties, "
        "%d near misses within %.0f cm, %d hits up to %.1f cm short\n",
        backfaces ? "hit" : "ignored", agree, kRays, startsInside, oursGrazes, kRays - agree,
        inside, backface, tie, grazing, kBulletTolerance * 100, imprecise, worstShortfall * 100);
    EXPECT_EQ(kRays - agree, inside + backface + tie + grazing + imprecise);
    // The seeded set does reach each class.
    EXPECT_GT(startsInside, 0);
    EXPECT_GT(tie, 0);
    // Bullet hits back faces as it comes; with ours asked to, that difference is gone.
    if (backfaces) {
        EXPECT_EQ(backface, 0);
    } else {
        EXPECT_GT(backface, 0);
    }
}

}  // namespace
}  // namespace physics_test
