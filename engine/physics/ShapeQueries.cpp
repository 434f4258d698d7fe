// Exact world-space tests of rays and spheres against the four collider shapes. Primitive
// shapes are solved in closed form (faster and tighter than Bullet's iterative convex casts);
// meshes go through Bullet's triangle tree.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine::physics_internal {

namespace {

Vector3 Abs(Vector3 v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

float MaxComponent(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// World box around a rotated one: on each world axis the three half sizes add up by how far their
// box axis leans that way. Half sizes (2,1,1) turned 45 degrees about y reach about 2.12 in x and
// z and 1 in y. The half sizes must not be negative.
void BoxAabb(const Vector3 axis[3], Vector3 center, Vector3 half, Vector3& mn, Vector3& mx) {
    Vector3 ext;
    for (int i = 0; i < 3; ++i)
        ext[i] = std::fabs(axis[0][i]) * half.x + std::fabs(axis[1][i]) * half.y +
                 std::fabs(axis[2][i]) * half.z;
    mn = center - ext;
    mx = center + ext;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // A segment of no length is treated as the point a, which avoids a division by zero.
    if (len2 <= 1e-12f) return a;
    // The clamp keeps the result between the ends: from a=(0,0,0) to b=(4,0,0), the point (5,1,0)
    // gives 20/16 = 1.25, cut to 1, so b is returned.
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// The ends are the centres of the round caps, not the tips. They coincide when half.y is 0, and
// the capsule is then a ball.
void CapsuleEnds(const ColliderGeometry& g, Vector3& p0, Vector3& p1) {
    const Vector3 a = g.axis[g.capsuleAxis] * g.half.y;
    p0 = g.center - a;
    p1 = g.center + a;
}

// Ray against a sphere the origin is outside of.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    // Solves t*t + 2*b*t + cc = 0, which holds only for a unit d. From (-5,0,0) along +x at a unit
    // sphere in the origin, b is -5, cc is 24 and disc is 1, so t is 4.
    const Vector3 oc = o - c;
    const float b = Vector3::Dot(oc, d);
    const float cc = Vector3::Dot(oc, oc) - r * r;
    // The origin is outside and the ray points away from the centre, so it cannot reach the
    // sphere.
    if (b > 0.0f && cc > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry point; the clamp keeps t from going negative when the origin
    // sits on the surface or rounding puts it just inside.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Ericson, Real-Time Collision Detection 5.1.5.
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Checks the corners and edges in turn and returns at the first region that holds p; what
    // remains projects onto the face.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // p lies behind a along both edges that leave it, so no other point of the triangle is nearer.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of c, b and a. One that is not positive puts p on or
    // beyond the edge opposite that corner.
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    // The two differences add up to the squared length of bc, which turns the first into the
    // fraction from b to c.
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // For a=(0,0,0), b=(4,0,0), c=(0,4,0) and p=(1,1,5), va is 128 and vb and vc are 64 each. The
    // weights of b and c are then 0.25, giving (1,1,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// ToMeshLocal divides by each scale component, so one flattened axis is enough to rule a mesh out.
bool ScaleInvertible(Vector3 s) {
    return std::fabs(s.x) > 1e-9f && std::fabs(s.y) > 1e-9f && std::fabs(s.z) > 1e-9f;
}

// Undoes FromMeshLocal: the dot products remove the rotation and the divisions remove the scale,
// sign included. An offset of 6 along axis[0] with scale.x 2 becomes 3. Needs invertible scale,
// which g.valid guarantees for meshes.
Vector3 ToMeshLocal(const ColliderGeometry& g, Vector3 p) {
    const Vector3 d = p - g.center;
    return Vector3(Vector3::Dot(d, g.axis[0]) / g.scale.x, Vector3::Dot(d, g.axis[1]) / g.scale.y,
                   Vector3::Dot(d, g.axis[2]) / g.scale.z);
}

Vector3 FromMeshLocal(const ColliderGeometry& g, const btVector3& v) {
    return g.center + g.axis[0] * (v.x() * g.scale.x) + g.axis[1] * (v.y() * g.scale.y) +
           g.axis[2] * (v.z() * g.scale.z);
}

// Collects the nearest hit while Bullet walks the triangle tree, with fractions running from 0 at
// the ray's start to 1 at its end.
struct ClosestTriangleRay final : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btScalar reportHit(const btVector3& normal, btScalar fraction, int,
                       int triangleIndex) override {
        if (fraction < best) {
            best = fraction;
            bestNormal = normal;
            bestTriangle = triangleIndex;
        }
        // Bullet takes the returned value as the new end of the ray, so triangles behind this hit
        // are passed over.
        return fraction;
    }
    btScalar best = 1.0f;
    btVector3 bestNormal{0, 1, 0};
    // Stays at -1 when nothing is hit, which RayTest reads as a miss.
    int bestTriangle = -1;
};

// Measures in world space, because under uneven scale a distance taken in the mesh's own frame
// would be wrong.
struct SphereTriangles final : btTriangleCallback {
    SphereTriangles(const ColliderGeometry& geometry, Vector3 c, float r)
        : g(geometry), center(c), r2(r * r) {}
    void processTriangle(btVector3* tri, int, int) override {
        // The callback has no way to end Bullet's walk, so after the first touch the remaining
        // triangles are just skipped.
        if (found) return;
        const Vector3 a = FromMeshLocal(g, tri[0]), b = FromMeshLocal(g, tri[1]),
                      c = FromMeshLocal(g, tri[2]);
        if ((ClosestOnTriangle(center, a, b, c) - center).sqrMagnitude() <= r2) found = true;
    }
    // Held by reference, so the geometry has to outlive the callback.
    const ColliderGeometry& g;
    Vector3 center;
    float r2;
    bool found = false;
};

}  // namespace

// Turns a collider's settings and its transform into the world-space form that the tests below
// read. The meaning of g.half depends on the shape: half sizes for a box, the radius in all three
// for a sphere, radius and half segment for a capsule.
void ComputeGeometry(const ColliderState& cs, ColliderGeometry& g) {
    const Transform* t = cs.owner->transform();
    const Matrix4x4& m = t->localToWorldMatrix();
    const Quaternion r = t->rotation();
    const Vector3 s = t->lossyScale();
    // Mirroring flips signs in the scale, but sizes and radii have to stay positive.
    const Vector3 as = Abs(s);
    g.rotation = r;
    // The axes come from the rotation alone, so they stay unit length and perpendicular; the tests
    // rely on that to project with plain dot products.
    g.axis[0] = r * Vector3::right;
    g.axis[1] = r * Vector3::up;
    g.axis[2] = r * Vector3::forward;
    // Only the mesh case can clear this.
    g.valid = true;
    g.scale = Vector3::one;
    switch (cs.shape) {
        case ColliderShape::Box: {
            const auto* box = static_cast<const BoxCollider*>(cs.owner);
            g.center = m.MultiplyPoint3x4(box->center());
            // Size (2,4,1) under scale (1,-0.5,3) gives half sizes (1, 1, 1.5) and a volume of 12.
            g.half = Vector3::Scale(Abs(box->size()), as) * 0.5f;
            g.volume = 8.0f * g.half.x * g.half.y * g.half.z;
            BoxAabb(g.axis, g.center, g.half, g.aabbMin, g.aabbMax);
            break;
        }
        case ColliderShape::Sphere: {
            const auto* sphere = static_cast<const SphereCollider*>(cs.owner);
            g.center = m.MultiplyPoint3x4(sphere->center());
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5
            // with scale (1,3,2) becomes 1.5.
            const float radius = std::fabs(sphere->radius()) * MaxComponent(as);
            g.half = Vector3(radius, radius, radius);
            g.volume = 4.18879f * radius * radius * radius;
            g.aabbMin = g.center - g.half;
            g.aabbMax = g.center + g.half;
            break;
        }
        case ColliderShape::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(cs.owner);
            // The direction is used as an index into the axes and the scale, so a value out of
            // range is pulled to the nearest valid axis.
            const int axis = std::clamp(capsule->direction(), 0, 2);
            g.capsuleAxis = axis;
            g.center = m.MultiplyPoint3x4(capsule->center());
            // The modulo picks the two axes across the capsule: for axis 1 these are 2 and 0.
            const float radial = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
            const float radius = std::fabs(capsule->radius()) * radial;
            const float height = std::fabs(capsule->height()) * as[axis];
            // The height includes both caps, so height 2 with radius 0.5 leaves a half segment of
            // 0.5. A height below twice the radius leaves 0, and the shape becomes a ball.
            const float halfSegment = std::max(0.0f, height * 0.5f - radius);
            g.half = Vector3(radius, halfSegment, 0.0f);
            // A cylinder between the cap centres plus the two half spheres, which make one whole
            // sphere.
            g.volume = 3.14159265f * radius * radius * (2.0f * halfSegment) +
                       4.18879f * radius * radius * radius;
            Vector3 p0, p1;
            CapsuleEnds(g, p0, p1);
            const Vector3 rr(radius, radius, radius);
            g.aabbMin = Vector3::Min(p0, p1) - rr;
            g.aabbMax = Vector3::Max(p0, p1) + rr;
            break;
        }
        case ColliderShape::Mesh: {
            g.center = t->position();
            // The sign is kept here, since mapping into a mirrored mesh's frame depends on it.
            g.scale = s;
            g.valid = cs.mesh != nullptr && cs.mesh->bvh != nullptr && ScaleInvertible(s);
            g.volume = 0.0f;
            if (!g.valid) {
                // An unusable mesh shrinks to a point box, and the queries below turn it away
                // through g.valid.
                g.aabbMin = g.aabbMax = g.center;
                break;
            }
            // The middle of the mesh's bounds need not be its pivot, so it is mapped with the
            // signed scale while the half sizes use the absolute one. Bounds from 0 to 4 in x
            // under scale -1 give centre -2 and half size 2, covering -4 to 0.
            const Vector3 localCenter = (cs.mesh->localMin + cs.mesh->localMax) * 0.5f;
            const Vector3 localHalf = (cs.mesh->localMax - cs.mesh->localMin) * 0.5f;
            const Vector3 worldCenter = g.center + g.axis[0] * (localCenter.x * s.x) +
                                        g.axis[1] * (localCenter.y * s.y) +
                                        g.axis[2] * (localCenter.z * s.z);
            BoxAabb(g.axis, worldCenter, Vector3::Scale(localHalf, as), g.aabbMin, g.aabbMax);
            break;
        }
    }
}

// Recomputes only if the transform's version or the collider's parameter serial has changed since
// the last call. RayTest, SphereTest and ClosestPoint read cs.geom as it stands, so call this
// before them. The returned reference is to the cache itself, which a later call can overwrite.
const ColliderGeometry& EnsureGeometry(ColliderState& cs) {
    const uint64_t version = cs.owner->transform()->worldVersion();
    if (version != cs.geomVersion || cs.paramSerial != cs.geomSerial) {
        ComputeGeometry(cs, cs.geom);
        cs.geomVersion = version;
        cs.geomSerial = cs.paramSerial;
    }
    return cs.geom;
}

// Needs a unit d, so that t is a world distance. A ray starting inside a sphere, box or capsule
// misses it, and backfaces matters only for meshes. On a miss, out is left untouched.
bool RayTest(const ColliderState& cs, Vector3 o, Vector3 d, float maxT, bool backfaces,
             RayResult& out) {
    const ColliderGeometry& g = cs.geom;
    if (!g.valid) return false;
    switch (cs.shape) {
        case ColliderShape::Sphere: {
            const float r = g.half.x;
            if ((o - g.center).sqrMagnitude() < r * r) return false;
            float t;
            if (!RaySphere(o, d, g.center, r, t) || t > maxT) return false;
            out.t = t;
            out.normal = (o + d * t - g.center).normalized();
            return true;
        }
        case ColliderShape::Box: {
            const Vector3 rel = o - g.center;
            // The box is the overlap of three slabs: tmin is the latest entry into a slab and tmax
            // the earliest exit. With half size 1, a ray from -5 straight along an axis enters at
            // 4 and leaves at 6.
            float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
            int hitAxis = -1;
            float hitSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                const float oi = Vector3::Dot(rel, g.axis[i]);
                const float di = Vector3::Dot(d, g.axis[i]);
                const float h = g.half[i];
                // A ray parallel to the slab never crosses its faces: it is either between them
                // all the way or misses the box. Skipping it also avoids dividing by zero.
                if (std::fabs(di) < 1e-12f) {
                    if (oi < -h || oi > h) return false;
                    continue;
                }
                const float inv = 1.0f / di;
                float t1 = (-h - oi) * inv, t2 = (h - oi) * inv;
                // A ray going up the axis enters through the low face, whose normal points down
                // the axis. The swap below means it travels the other way and enters through the
                // high face.
                float sign = -1.0f;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1.0f;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    hitAxis = i;
                    hitSign = sign;
                }
                tmax = std::min(tmax, t2);
                // The ray has left one slab before entering another, so it passes the box by.
                if (tmin > tmax) return false;
            }
            // Negative entry: the origin is inside, or the box lies behind it.
            if (hitAxis < 0 || tmin < 0.0f || tmin > maxT) return false;
            out.t = tmin;
            out.normal = g.axis[hitAxis] * hitSign;
            return true;
        }
        case ColliderShape::Capsule: {
            const float r = g.half.x;
            Vector3 p0, p1;
            CapsuleEnds(g, p0, p1);
            if ((ClosestOnSegment(o, p0, p1) - o).sqrMagnitude() < r * r) return false;
            // The capsule is the union of a cylinder and two spheres; from outside all three,
            // the first entry into the union is the first entry into any of them.
            float best = Mathf::Infinity;
            Vector3 bestNormal;
            const Vector3 ba = p1 - p0, oa = o - p0;
            const float baba = Vector3::Dot(ba, ba);
            // Without a segment there is no cylinder, and the first end sphere alone is the shape.
            if (baba > 1e-12f) {
                const float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa);
                // Terms of the quadratic for an endless cylinder, all multiplied by baba to avoid
                // dividing. a falls to 0 as the ray becomes parallel to the axis; from outside,
                // such a ray can only enter through an end sphere.
                const float a = baba - bard * bard;
                const float b = baba * Vector3::Dot(d, oa) - baoa * bard;
                const float c = baba * Vector3::Dot(oa, oa) - baoa * baoa - r * r * baba;
                const float h = b * b - a * c;
                if (a > 1e-9f && h >= 0.0f) {
                    const float t = (-b - std::sqrt(h)) / a;
                    // Position along the segment times its squared length: 0 at p0 and baba at p1.
                    // With length 2, a y of 2 out of 4 is the middle. Hits beyond the ends are
                    // left to the spheres.
                    const float y = baoa + t * bard;
                    if (t >= 0.0f && y > 0.0f && y < baba) {
                        best = t;
                        const Vector3 p = o + d * t;
                        // The normal points from the nearest point on the axis to the hit.
                        bestNormal = (p - (p0 + ba * (y / baba))).normalized();
                    }
                }
            }
            float t;
            if (RaySphere(o, d, p0, r, t) && t < best) {
                best = t;
                bestNormal = (o + d * t - p0).normalized();
            }
            // When both ends coincide, this sphere would only repeat the first.
            if (baba > 1e-12f && RaySphere(o, d, p1, r, t) && t < best) {
                best = t;
                bestNormal = (o + d * t - p1).normalized();
            }
            // best is still infinite if nothing was hit, so with a finite maxT this one test
            // covers both a miss and a hit out of range.
            if (best > maxT) return false;
            out.t = best;
            out.normal = bestNormal;
            return true;
        }
        case ColliderShape::Mesh: {
            // Both ends are mapped as points, so a fraction along the local ray is the same
            // fraction along the world ray whatever the scale. A hit at 0.25 with maxT 20 is 5
            // units away.
            const Vector3 from = ToMeshLocal(g, o);
            const Vector3 to = ToMeshLocal(g, o + d * maxT);
            ClosestTriangleRay cb(ToBt(from), ToBt(to),
                                  backfaces ? btTriangleRaycastCallback::kF_None
                                            : btTriangleRaycastCallback::kF_FilterBackfaces);
            cs.mesh->bvh->performRaycast(&cb, ToBt(from), ToBt(to));
            if (cb.bestTriangle < 0) return false;
            out.t = cb.best * maxT;
            const Vector3 n = FromBt(cb.bestNormal);
            // Normals transform with the inverse scale.
            out.normal = (g.axis[0] * (n.x / g.scale.x) + g.axis[1] * (n.y / g.scale.y) +
                          g.axis[2] * (n.z / g.scale.z))
                             .normalized();
            // Set only for meshes; the other shapes leave the field as the caller had it.
            out.triangle = cb.bestTriangle;
            return true;
        }
    }
    return false;
}

// Touching counts as overlap. A sphere wholly inside a box, sphere or capsule overlaps it, but a
// mesh is only its triangles, so a sphere inside a closed mesh that reaches none of them does not.
// Like RayTest, it reads the cached geometry.
bool SphereTest(const ColliderState& cs, Vector3 c, float r) {
    const ColliderGeometry& g = cs.geom;
    if (!g.valid) return false;
    switch (cs.shape) {
        case ColliderShape::Sphere: {
            // Both sides are squared, which spares the square root.
            const float reach = r + g.half.x;
            return (c - g.center).sqrMagnitude() <= reach * reach;
        }
        case ColliderShape::Box: {
            const Vector3 rel = c - g.center;
            float d2 = 0.0f;
            for (int i = 0; i < 3; ++i) {
                const float p = Vector3::Dot(rel, g.axis[i]);
                // Only the part beyond a face adds distance. With half sizes 1 and a local centre
                // of (4, 0.5, 5) the excesses are 3, 0 and 4, so d2 is 25 and a radius of 5 just
                // touches.
                const float excess = std::fabs(p) - g.half[i];
                if (excess > 0.0f) d2 += excess * excess;
            }
            return d2 <= r * r;
        }
        case ColliderShape::Capsule: {
            Vector3 p0, p1;
            CapsuleEnds(g, p0, p1);
            // Adding the radii reduces the test to a point against the capsule's inner segment.
            const float reach = r + g.half.x;
            return (ClosestOnSegment(c, p0, p1) - c).sqrMagnitude() <= reach * reach;
        }
        case ColliderShape::Mesh: {
            // The world sphere is an axis-aligned ellipsoid in the mesh's unscaled frame.
            const Vector3 lc = ToMeshLocal(g, c);
            // Half sizes of the local box around that ellipsoid, kept positive under mirroring:
            // radius 1 with scale.x 2 reaches 0.5. The box only picks candidate triangles; the
            // callback decides with the true world sphere.
            const Vector3 ext(r / std::fabs(g.scale.x), r / std::fabs(g.scale.y),
                              r / std::fabs(g.scale.z));
            SphereTriangles cb(g, c, r);
            cs.mesh->bvh->processAllTriangles(&cb, ToBt(lc - ext), ToBt(lc + ext));
            return cb.found;
        }
    }
    return false;
}

// A point already inside a solid comes back unchanged, so its distance is 0. The cached geometry
// has to be current.
Vector3 ClosestPoint(const ColliderState& cs, Vector3 p) {
    const ColliderGeometry& g = cs.geom;
    // An unusable mesh has no surface to measure, so its pivot stands in.
    if (!g.valid) return g.center;
    switch (cs.shape) {
        case ColliderShape::Sphere: {
            const Vector3 v = p - g.center;
            const float len = v.magnitude();
            if (len <= g.half.x) return p;
            // len is greater than the radius here, so it cannot be 0.
            return g.center + v * (g.half.x / len);
        }
        case ColliderShape::Box: {
            const Vector3 rel = p - g.center;
            Vector3 result = g.center;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                // Each coordinate is cut to the box in the box's own axes and then added back
                // along the same axis, building the nearest point in world space.
                float local = Vector3::Dot(rel, g.axis[i]);
                if (local > g.half[i]) {
                    local = g.half[i];
                    inside = false;
                } else if (local < -g.half[i]) {
                    local = -g.half[i];
                    inside = false;
                }
                result += g.axis[i] * local;
            }
            // Returns p itself rather than the rebuilt point, which could differ by rounding.
            return inside ? p : result;
        }
        case ColliderShape::Capsule: {
            Vector3 p0, p1;
            CapsuleEnds(g, p0, p1);
            const Vector3 q = ClosestOnSegment(p, p0, p1);
            const Vector3 v = p - q;
            const float len = v.magnitude();
            if (len <= g.half.x) return p;
            // Moves out from the nearest point of the segment by the radius, towards p.
            return q + v * (g.half.x / len);
        }
        case ColliderShape::Mesh:
            // For meshes this is the nearest point of the world bounding box, not of the
            // triangles. The distance to it is therefore never more than the distance to the mesh,
            // and 0 anywhere inside the box.
            return Vector3::Max(g.aabbMin, Vector3::Min(p, g.aabbMax));
    }
    return p;
}

}  // namespace engine::physics_internal
