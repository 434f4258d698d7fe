#include "engine/nav/internal/PolyMeshBuild.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::nav_internal {

namespace {

constexpr int kMaxVerts = DT_VERTS_PER_POLYGON;
constexpr uint16_t kNone = RC_MESH_NULL_IDX;
using Polygon = std::array<uint16_t, kMaxVerts>;

int VertexCount(const Polygon& p, int nvp) {
    for (int i = 0; i < nvp; ++i)
        if (p[i] == kNone) return i;
    return nvp;
}

// c strictly on the left of a→b, seen from above, in the mesh's voxel coordinates.
bool StrictlyLeft(const uint16_t* a, const uint16_t* b, const uint16_t* c) {
    const int cross = (int(b[0]) - int(a[0])) * (int(c[2]) - int(a[2])) -
                      (int(c[0]) - int(a[0])) * (int(b[2]) - int(a[2]));
    return cross < 0;
}

// How much joining p (the lower index) and q is worth: the squared length of the edge they share,
// or -1 when the two have no edge in common, would have too many corners or would not be convex.
// Where two polygons share more than one edge, it is the last of p's that counts, with the
// first of q's that matches it: Recast's rule, which picks the same merges.
int MergeValue(const Polygon& p, const Polygon& q, const uint16_t* verts, int nvp, int& ep,
               int& eq) {
    const int np = VertexCount(p, nvp), nq = VertexCount(q, nvp);
    if (np + nq - 2 > nvp) return -1;
    ep = -1;
    eq = -1;
    for (int i = 0; i < np; ++i) {
        const uint16_t p0 = std::min(p[i], p[(i + 1) % np]), p1 = std::max(p[i], p[(i + 1) % np]);
        for (int j = 0; j < nq; ++j) {
            const uint16_t q0 = q[j], q1 = q[(j + 1) % nq];
            if (std::min(q0, q1) == p0 && std::max(q0, q1) == p1) {
                ep = i;
                eq = j;
                break;
            }
        }
    }
    if (ep < 0) return -1;
    auto at = [verts](uint16_t v) { return verts + 3 * v; };
    if (!StrictlyLeft(at(p[(ep + np - 1) % np]), at(p[ep]), at(q[(eq + 2) % nq]))) return -1;
    if (!StrictlyLeft(at(q[(eq + nq - 1) % nq]), at(q[eq]), at(p[(ep + 2) % np]))) return -1;
    const uint16_t* a = at(p[ep]);
    const uint16_t* b = at(p[(ep + 1) % np]);
    const int dx = int(a[0]) - int(b[0]), dz = int(a[2]) - int(b[2]);
    return dx * dx + dz * dz;
}

// p becomes p and q joined along p's edge ep (q's eq): p's corners from the end of that edge
// round to its start, then q's.
void Join(Polygon& p, const Polygon& q, int ep, int eq, int nvp) {
    const int np = VertexCount(p, nvp), nq = VertexCount(q, nvp);
    Polygon joined;
    joined.fill(kNone);
    int n = 0;
    for (int i = 0; i < np - 1; ++i)
        joined[n++] = p[(ep + 1 + i) % np];
    for (int i = 0; i < nq - 1; ++i)
        joined[n++] = q[(eq + 1 + i) % nq];
    p = joined;
}

// Merges one contour's triangles into convex polygons as Recast does: again and again the pair
// worth most (the first by index among equals) is joined, the joined polygon keeps the lower
// index and the last polygon moves into the higher one's place. Only polygons that share a
// corner can share an edge, so each polygon's mergeable pairs are found through its corners.
// polysAt has a list per vertex of the mesh, empty before and after.
class ContourMerge {
public:
    ContourMerge(std::vector<Polygon>& polys, const uint16_t* verts, int nvp,
                 std::vector<std::vector<int>>& polysAt)
        : polys_(polys), verts_(verts), nvp_(nvp), polysAt_(polysAt) {}
    ~ContourMerge() {
        for (const Polygon& p : polys_)
            for (int k = 0; k < VertexCount(p, nvp_); ++k)
                At(p[k]).clear();
    }

    void Run() {
        for (int p = 0; p < Count(); ++p)
            for (int k = 0; k < VertexCount(polys_[p], nvp_); ++k)
                At(polys_[p][k]).push_back(p);
        for (int p = 0; p < Count(); ++p)
            AddPairsOf(p, [p](int other) { return other > p; });
        for (;;) {
            const Pair* best = nullptr;
            for (const Pair& pair : pairs_)
                if (best == nullptr || pair.value > best->value ||
                    (pair.value == best->value &&
                     std::pair(pair.a, pair.b) < std::pair(best->a, best->b)))
                    best = &pair;
            if (best == nullptr) return;
            JoinPair(best->a, best->b);
        }
    }

private:
    struct Pair {
        int a, b;  // a < b
        int value;
    };

    int Count() const { return static_cast<int>(polys_.size()); }

    std::vector<int>& At(uint16_t vertex) { return polysAt_[vertex]; }

    // The pairs of p worth merging with every polygon sharing a corner that `take` accepts.
    template <typename Take>
    void AddPairsOf(int p, Take take) {
        seen_.clear();
        for (int k = 0; k < VertexCount(polys_[p], nvp_); ++k) {
            for (int other : At(polys_[p][k])) {
                if (other == p || !take(other) ||
                    std::find(seen_.begin(), seen_.end(), other) != seen_.end())
                    continue;
                seen_.push_back(other);
                const int a = std::min(p, other), b = std::max(p, other);
                int ea = 0, eb = 0;
                const int value = MergeValue(polys_[a], polys_[b], verts_, nvp_, ea, eb);
                if (value > 0) pairs_.push_back({a, b, value});
            }
        }
    }

    void Forget(int p) {
        for (int k = 0; k < VertexCount(polys_[p], nvp_); ++k) {
            std::vector<int>& list = At(polys_[p][k]);
            list.erase(std::remove(list.begin(), list.end(), p), list.end());
        }
    }

    void Remember(int p) {
        for (int k = 0; k < VertexCount(polys_[p], nvp_); ++k) {
            std::vector<int>& list = At(polys_[p][k]);
            if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
        }
    }

    void JoinPair(int a, int b) {
        const int last = Count() - 1;
        int ea = 0, eb = 0;
        (void)MergeValue(polys_[a], polys_[b], verts_, nvp_, ea, eb);
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                    [&](const Pair& q) {
                                        return q.a == a || q.b == a || q.a == b || q.b == b ||
                                               q.b == last;
                                    }),
                     pairs_.end());
        Forget(a);
        Forget(b);
        Join(polys_[a], polys_[b], ea, eb, nvp_);
        Remember(a);
        if (b != last) {
            Forget(last);
            polys_[b] = polys_[last];
            Remember(b);
        }
        polys_.pop_back();
        AddPairsOf(a, [](int) { return true; });
        if (b < Count()) AddPairsOf(b, [a](int other) { return other != a; });
    }

    std::vector<Polygon>& polys_;
    const uint16_t* verts_;
    int nvp_;
    std::vector<std::vector<int>>& polysAt_;
    std::vector<Pair> pairs_;
    std::vector<int> seen_;
};

// Lets rcMergePolyMeshes read arrays it does not own.
struct BorrowedPolyMesh : rcPolyMesh {
    ~BorrowedPolyMesh() {
        verts = nullptr;
        polys = nullptr;
        regs = nullptr;
        flags = nullptr;
        areas = nullptr;
    }
};

}  // namespace

bool BuildPolyMesh(rcContext& ctx, rcContourSet& cset, int nvp, rcPolyMesh& mesh) {
    if (nvp <= 3 || nvp > kMaxVerts || cset.borderSize > 0)
        return rcBuildPolyMesh(&ctx, cset, nvp, mesh);
    int triangleCount = 0;
    for (int i = 0; i < cset.nconts; ++i) {
        const rcContour& c = cset.conts[i];
        if (c.nverts < 3) continue;
        triangleCount += c.nverts - 2;
        // Vertices on a tile's border are removed after merging, which is not done here.
        for (int j = 0; j < c.nverts; ++j)
            if (c.verts[j * 4 + 3] & RC_BORDER_VERTEX)
                return rcBuildPolyMesh(&ctx, cset, nvp, mesh);
    }
    rcPolyMesh triangles;
    if (!rcBuildPolyMesh(&ctx, cset, 3, triangles)) return false;
    // A contour Recast could not triangulate whole gives fewer triangles than its corners less
    // two, and which contour it was is not known here.
    if (triangles.npolys != triangleCount) return rcBuildPolyMesh(&ctx, cset, nvp, mesh);

    std::vector<uint16_t> polys, regs, flags;
    std::vector<unsigned char> areas;
    std::vector<Polygon> contour;
    std::vector<std::vector<int>> polysAt(static_cast<size_t>(triangles.nverts));
    int first = 0;
    for (int i = 0; i < cset.nconts; ++i) {
        if (cset.conts[i].nverts < 3) continue;
        const int n = cset.conts[i].nverts - 2;
        contour.assign(static_cast<size_t>(n), Polygon{});
        for (int t = 0; t < n; ++t) {
            contour[static_cast<size_t>(t)].fill(kNone);
            for (int k = 0; k < 3; ++k)
                contour[static_cast<size_t>(t)][static_cast<size_t>(k)] =
                    triangles.polys[(first + t) * 2 * 3 + k];
        }
        ContourMerge(contour, triangles.verts, nvp, polysAt).Run();
        for (const Polygon& p : contour) {
            polys.insert(polys.end(), p.begin(), p.begin() + nvp);
            polys.insert(polys.end(), static_cast<size_t>(nvp), kNone);
            regs.push_back(triangles.regs[first]);
            areas.push_back(triangles.areas[first]);
        }
        first += n;
    }
    flags.assign(regs.size(), 0);

    BorrowedPolyMesh merged;
    merged.verts = triangles.verts;
    merged.nverts = triangles.nverts;
    merged.polys = polys.data();
    merged.regs = regs.data();
    merged.flags = flags.data();
    merged.areas = areas.data();
    merged.npolys = static_cast<int>(regs.size());
    merged.maxpolys = merged.npolys;
    merged.nvp = nvp;
    rcVcopy(merged.bmin, triangles.bmin);
    rcVcopy(merged.bmax, triangles.bmax);
    merged.cs = triangles.cs;
    merged.ch = triangles.ch;
    rcPolyMesh* list[] = {&merged};
    if (!rcMergePolyMeshes(&ctx, list, 1, mesh)) return false;
    // What rcBuildPolyMesh would have left in these.
    mesh.maxpolys = triangles.maxpolys;
    mesh.borderSize = triangles.borderSize;
    mesh.maxEdgeError = triangles.maxEdgeError;
    return true;
}

}  // namespace engine::nav_internal
