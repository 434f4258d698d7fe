/*
 * Turns triangles, or the box and mesh colliders below a transform, into navigation meshes, and
 * keeps the results so that the same input is not built twice. An input is hashed into a key;
 * Build looks in a small memory cache, waits if another thread has claimed the key, and otherwise
 * claims it and calls BuildClaimed, which tries the disk cache before running Recast. BuildAll and
 * Prefetch fill the same cache from threads. The memory cache and the list of claimed keys share
 * one mutex, which is not held during a build.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/internal/NavMeshImpl.h"
#include "engine/nav/internal/NavTileBytes.h"
#include "engine/nav/internal/PolyMeshBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

namespace {

using nav_internal::NavMeshData;
using nav_internal::PolygonStep;

// Owns Recast's intermediate results for the length of one build.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // BuildData returns early from many steps, so the results are freed here. Pointers not yet
    // allocated are null, which the free functions accept.
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// FNV-1a: each byte is xored in before the multiplication. Taking the running hash `h` lets
// several buffers be chained into one key, as KeyOf does.
uint64_t Fnv(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t KeyOf(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
               const NavMeshBuildSettings& s) {
    uint64_t h = 14695981039346656037ull;
    h = Fnv(h, vertices.data(), vertices.size() * sizeof(Vector3));
    h = Fnv(h, triangles.data(), triangles.size() * sizeof(int));
    // Each field of NavMeshBuildSettings is listed, and a new one must be added here, or two
    // builds that differ only in it would share a mesh. The raw values are hashed: a voxel size of
    // 0 and an explicit 0.25 give different keys for a 0.5 m radius, though CellSize returns 0.25
    // for both.
    const float fields[] = {s.agentRadius,
                            s.agentHeight,
                            s.agentSlope,
                            s.agentClimb,
                            s.voxelSize,
                            s.voxelHeight,
                            s.minRegionArea,
                            s.maxEdgeLength,
                            static_cast<float>(s.partition),
                            s.buildHeightMesh ? 1.0f : 0.0f};
    return Fnv(h, fields, sizeof(fields));
}

// The counts are compared along with the key, so two inputs whose hashes happen to agree are still
// told apart when their sizes differ.
struct CacheEntry {
    uint64_t key;
    size_t vertexCount;
    size_t indexCount;
    std::shared_ptr<const NavMeshData> data;
};

// Most recent first. Maps are loaded again and again in a session (and in tests); their
// geometry does not change, so neither does their mesh.
// Guarded by CacheMutex(): BuildAll builds several meshes at once.
std::vector<CacheEntry>& Cache() {
    static std::vector<CacheEntry> cache;
    return cache;
}
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// A fifth mesh pushes out the one least recently used. Dropping an entry releases only the cache's
// own reference to the data.
constexpr size_t kCacheSize = 4;
// Counts calls of BuildData, including those that fail; meshes found in either cache do not raise
// it. Atomic because builds run on several threads.
std::atomic<int> g_recastBuilds = 0;

// Declared ahead of its definition because the BuildsInFlight constructor has to touch the folder
// before any thread exists.
std::filesystem::path& DiskCacheFolder();

// The keys of the meshes being built (guarded by CacheMutex()), so that a Build of a mesh
// another thread is building waits for that one; and the threads Prefetch started, joined
// before the cache goes away.
struct BuildsInFlight {
    std::vector<uint64_t> inFlight;
    std::condition_variable finished;
    std::vector<std::thread> prefetches;  // touched by the thread that calls Prefetch only

    BuildsInFlight() {
        // What the threads use is made first, so destroyed after they are joined.
        (void)Cache();
        (void)CacheMutex();
        (void)DiskCacheFolder();
    }
    ~BuildsInFlight() { JoinPrefetches(); }
    void JoinPrefetches() {
        // Destroying a thread that was not joined ends the program, and joining one twice throws,
        // so the list is joined and then emptied.
        for (std::thread& t : prefetches)
            t.join();
        prefetches.clear();
    }
};
BuildsInFlight& Builds() {
    static BuildsInFlight builds;
    return builds;
}

// With CacheMutex() held: the cached mesh of this geometry, made the most recent, or null.
std::shared_ptr<const NavMeshData> TakeCached(uint64_t key, size_t vertexCount, size_t indexCount) {
    auto& cache = Cache();
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i].key != key || cache[i].vertexCount != vertexCount ||
            cache[i].indexCount != indexCount)
            continue;
        // Copied before the erase, which would invalidate a reference into the vector. With
        // entries A, B, C, a hit on C leaves C, A, B.
        CacheEntry hit = cache[i];
        cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
        cache.insert(cache.begin(), hit);
        return hit.data;
    }
    return nullptr;
}

// Only the watershed needs the distance field, and it must be built first. The zero passed to each
// call is the border size: the mesh is a single tile with no neighbours to overlap. A partition
// value outside the enum fails the build.
bool BuildRegions(rcContext& ctx, NavMeshPartition partition, const rcConfig& cfg,
                  rcCompactHeightfield& chf) {
    switch (partition) {
        case NavMeshPartition::Watershed:
            return rcBuildDistanceField(&ctx, chf) &&
                   rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        case NavMeshPartition::Monotone:
            return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        case NavMeshPartition::Layers:
            return rcBuildLayerRegions(&ctx, chf, 0, cfg.minRegionArea);
    }
    return false;
}

// With the default 0.5 m radius and both voxel settings at 0, cells are 0.25 m wide and 0.125 m
// high. A zero radius without an explicit voxel size gives 0, which BuildData refuses.
float CellSize(const NavMeshBuildSettings& s) {
    return s.voxelSize > 0.0f ? s.voxelSize : s.agentRadius * 0.5f;
}
float CellHeight(const NavMeshBuildSettings& s) {
    return s.voxelHeight > 0.0f ? s.voxelHeight : CellSize(s) * 0.5f;
}

// The finished mesh from Detour tile data (allocated with dtAlloc; owned by the mesh from here
// on, or freed on failure), whether just built or read back from the disk cache.
std::shared_ptr<const NavMeshData> LoadTile(unsigned char* tile, int size,
                                            const std::vector<Vector3>& vertices,
                                            const std::vector<int>& triangles,
                                            const NavMeshBuildSettings& settings,
                                            const std::vector<unsigned char>& walkable) {
    auto data = std::make_shared<NavMeshData>();
    data->nav = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the bytes to Detour only when init succeeds. After a failure they
    // still belong to this function and are freed here, so a caller must not touch `tile` again
    // either way.
    if (data->nav == nullptr || dtStatusFailed(data->nav->init(tile, size, DT_TILE_FREE_DATA))) {
        dtFree(tile);
        return nullptr;
    }
    // The cast picks the const getTile, the overload Detour makes public. A mesh initialised from
    // one block of data has its only tile at index 0.
    const dtMeshTile* loaded = static_cast<const dtNavMesh*>(data->nav)->getTile(0);
    if (loaded == nullptr || loaded->header == nullptr) return nullptr;
    const dtMeshHeader& header = *loaded->header;
    data->settings = settings;
    data->polyCount = header.polyCount;
    data->bmin = Vector3(header.bmin[0], header.bmin[1], header.bmin[2]);
    data->bmax = Vector3(header.bmax[0], header.bmax[1], header.bmax[2]);
    // The voxel surface sits up to a cell height above the source plus the detail error.
    data->heightTolerance = settings.agentClimb + 3.0f * CellHeight(settings);
    // The height mesh comes from the source triangles and is not part of the tile bytes, so it is
    // made again even when the tile was read from disk. That is why the vertices and triangles are
    // needed here in both cases.
    if (settings.buildHeightMesh) {
        data->heights.Build(vertices, triangles, walkable);
        data->hasHeights = !data->heights.corners.empty();
    }
    return data;
}

// Which source triangles are walkable (for the height mesh), as the build marks them.
std::vector<unsigned char> WalkableTriangles(const std::vector<Vector3>& vertices,
                                             const std::vector<int>& triangles,
                                             const NavMeshBuildSettings& settings) {
    const int nt = static_cast<int>(triangles.size() / 3);
    // Zero means unwalkable, and Recast writes only the triangles within the slope limit, so the
    // array has to start cleared.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, settings.agentSlope, &vertices[0].x,
                            static_cast<int>(vertices.size()), triangles.data(), nt, areas.data());
    return areas;
}

// Builds the mesh; with `tile` given, also copies the Detour tile data into it for the disk
// cache.
std::shared_ptr<const NavMeshData> BuildData(const std::vector<Vector3>& vertices,
                                             const std::vector<int>& triangles,
                                             const NavMeshBuildSettings& settings,
                                             std::vector<unsigned char>* tile,
                                             PolygonStep step = PolygonStep::Ours) {
    ++g_recastBuilds;
    const float cs = CellSize(settings);
    const float ch = CellHeight(settings);
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // sizes.
    if (!(cs > 0.0f) || !(ch > 0.0f)) {
        Debug::LogError("[Nav] navmesh build: voxel size must be positive (agent radius ",
                        settings.agentRadius, ")");
        return nullptr;
    }
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(triangles.size() / 3);
    // Recast takes a flat float array, so the vertices are read as packed x, y, z triples. The
    // list must not be empty.
    const float* verts = &vertices[0].x;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent never fits or climbs
    // where the real one could not. With the default settings this gives 16, 3 and 2 cells; the
    // 0.4 m climb is 3.2 cells and becomes 3, or 0.375 m. Recast requires a height of at least 3
    // cells, hence the lower bound.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.agentClimb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cs)));
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are counted in cells: 2 m² at 0.25 m cells is 2 / 0.0625 = 32. Smaller islands
    // are dropped, and regions below 400 cells are merged into neighbours where the partition
    // supports it.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f * 20.0f);
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // A wall that lies exactly on a cell border blocks the cells on both sides, an extra cell of
    // clearance. Levels are laid out on whole and half metres, as the grid would be from the
    // level's own corner; half a cell of margin puts those walls inside cells instead.
    for (int axis : {0, 2}) {
        // With 0.25 m cells, a level from 0 to 10 becomes -0.125 to 10.125, which is 41 cells, and
        // a wall at 0 or 0.5 falls in the middle of a cell. The y bounds need no margin.
        cfg.bmin[axis] -= 0.5f * cs;
        cfg.bmax[axis] += 0.5f * cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        Debug::LogError("[Nav] navmesh build: no walkable surface in ", nt,
                        " triangles (they span nothing in x or z)");
        return nullptr;
    }
    // Recast's polygon mesh stores vertex positions as 16-bit cell coordinates, so a larger grid
    // would wrap around. At 0.25 m cells the limit of 65520 is about 16 km a side.
    if (cfg.width > 0xfff0 || cfg.height > 0xfff0) {
        Debug::LogError("[Nav] navmesh build: a grid of ", cfg.width, " x ", cfg.height,
                        " voxels is out of range; raise the voxel size");
        return nullptr;
    }

    rcContext ctx(false);
    RecastScratch r;
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    r.solid = rcAllocHeightfield();
    if (r.solid == nullptr || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin,
                                                   cfg.bmax, cfg.cs, cfg.ch)) {
        Debug::LogError("[Nav] navmesh build: out of memory for the height field");
        return nullptr;
    }
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb)) {
        Debug::LogError("[Nav] navmesh build: rasterisation failed");
        return nullptr;
    }
    // The order matters: the first filter makes low obstacles such as kerbs walkable again, and
    // the next two take away ledges and spans without headroom. Run later, the first could undo
    // the ledge filter.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

    r.chf = rcAllocCompactHeightfield();
    r.cset = rcAllocContourSet();
    r.pmesh = rcAllocPolyMesh();
    r.dmesh = rcAllocPolyMeshDetail();
    // Each step needs the result of the one before, and && stops at the first failure. Eroding by
    // the agent's radius comes before the regions are cut, so the polygons already keep that
    // distance from walls and a path can treat the agent as a point. `step` swaps only the polygon
    // step; both versions start from the same contours.
    const bool built =
        r.chf != nullptr && r.cset != nullptr && r.pmesh != nullptr && r.dmesh != nullptr &&
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf) &&
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) &&
        BuildRegions(ctx, settings.partition, cfg, *r.chf) &&
        rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset) &&
        (step == PolygonStep::Ours
             ? nav_internal::BuildPolyMesh(ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)
             : rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) &&
        rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                              cfg.detailSampleMaxError, *r.dmesh);
    if (!built) {
        Debug::LogError("[Nav] navmesh build: Recast failed (", nt, " triangles)");
        return nullptr;
    }
    // Recast counts an empty result as success, for example when all triangles are steeper than
    // the slope limit. It is caught here to give a clear reason before Detour refuses it.
    if (r.pmesh->npolys == 0) {
        Debug::LogError("[Nav] navmesh build: no walkable surface in ", nt, " triangles");
        return nullptr;
    }
    for (int i = 0; i < r.pmesh->npolys; ++i) {
        // Recast's walkable area is 63, which has no bit in a 32-bit area mask; area 0 has the
        // lowest. The flag is set because Detour's filters skip polygons that share no flag with
        // them.
        if (r.pmesh->areas[i] == RC_WALKABLE_AREA) r.pmesh->areas[i] = 0;
        r.pmesh->flags[i] = 1;
    }

    dtNavMeshCreateParams params;
    // Zeroing the rest leaves the tile at grid position 0, 0 and without off-mesh connections.
    std::memset(&params, 0, sizeof(params));
    params.verts = r.pmesh->verts;
    params.vertCount = r.pmesh->nverts;
    params.polys = r.pmesh->polys;
    params.polyAreas = r.pmesh->areas;
    params.polyFlags = r.pmesh->flags;
    params.polyCount = r.pmesh->npolys;
    params.nvp = r.pmesh->nvp;
    params.detailMeshes = r.dmesh->meshes;
    params.detailVerts = r.dmesh->verts;
    params.detailVertsCount = r.dmesh->nverts;
    params.detailTris = r.dmesh->tris;
    params.detailTriCount = r.dmesh->ntris;
    // Detour wants the agent in metres, so these come from the settings and not from the cell
    // counts in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    // The polygon vertices are stored as cell counts from the mesh's own minimum corner, so the
    // bounds and cell sizes given here must be those the mesh was made with.
    rcVcopy(params.bmin, r.pmesh->bmin);
    rcVcopy(params.bmax, r.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        Debug::LogError("[Nav] navmesh build: Detour refused the mesh (", r.pmesh->nverts,
                        " vertices, ", r.pmesh->npolys, " polygons)");
        return nullptr;
    }
    // The copy has to be taken before LoadTile: afterwards the bytes belong to Detour, which
    // writes its links into them, or have been freed.
    if (tile != nullptr) tile->assign(navData, navData + navDataSize);
    auto data = LoadTile(navData, navDataSize, vertices, triangles, settings, areas);
    if (!data) Debug::LogError("[Nav] navmesh build: Detour could not load the mesh");
    return data;
}

// ---- the disk cache: one file per map content and settings, in the data folder.

std::filesystem::path& DiskCacheFolder() {
    // An empty path, the initial value, means that there is no disk cache; BuildClaimed then
    // neither reads nor writes files.
    static std::filesystem::path folder;
    return folder;
}

// Bump when the builder makes a different mesh from the same input and settings, so files
// written by an older build are rebuilt rather than trusted.
constexpr uint32_t kDiskFormat = 1;
constexpr char kDiskMagic[8] = {'S', 'N', 'N', 'A', 'V', 'M', 'S', 'H'};

// Written and read as raw memory: 8 + 4 + 4 + 4 × 8 = 48 bytes without padding. Changing a field
// or their order makes old files unreadable, so it needs a new kDiskFormat.
struct DiskHeader {
    char magic[8];
    uint32_t format;
    uint32_t tileBytes;
    uint64_t key;
    uint64_t vertexCount;
    uint64_t indexCount;
    uint64_t tileChecksum;
};

std::filesystem::path DiskCacheFile(uint64_t key) {
    // The name takes 8 + 16 + 4 characters and the terminator, 29 of the 40. Padding the key to 16
    // digits gives names of one length.
    char name[40];
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return DiskCacheFolder() / name;
}

uint64_t Checksum(const void* bytes, size_t size) {
    return Fnv(14695981039346656037ull, bytes, size);
}

// The cached mesh for this input, or null when there is none or it cannot be trusted (a
// damaged, truncated or stale file, or one for other geometry); the caller then builds anew
// and writes it again.
std::shared_ptr<const NavMeshData> ReadDiskCache(uint64_t key, const std::vector<Vector3>& vertices,
                                                 const std::vector<int>& triangles,
                                                 const NavMeshBuildSettings& settings) {
    const std::filesystem::path file = DiskCacheFile(key);
    std::ifstream in(file, std::ios::binary);
    // No file is the normal case on a first start, so it is passed over without a warning.
    if (!in) return nullptr;
    DiskHeader header;
    std::vector<unsigned char> tile;
    const char* problem = nullptr;
    // The checks run from the cheapest on, and each relies on those before it: the size field is
    // looked at only once the format and the key match. The first mismatch sets `problem`, which
    // becomes the reason in the warning.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header))) {
        problem = "truncated header";
    } else if (std::memcmp(header.magic, kDiskMagic, sizeof(kDiskMagic)) != 0 ||
               header.format != kDiskFormat) {
        problem = "written by another version";
    } else if (header.key != key || header.vertexCount != vertices.size() ||
               header.indexCount != triangles.size()) {
        problem = "made for other geometry";
    } else if (header.tileBytes == 0 || header.tileBytes > (64u << 20)) {
        problem = "implausible size";
    } else {
        // The size was limited to 64 MiB above, so a damaged header cannot cause a huge
        // allocation. The peek after the read also rejects a file with bytes left over.
        tile.resize(header.tileBytes);
        if (!in.read(reinterpret_cast<char*>(tile.data()), header.tileBytes) ||
            in.peek() != std::ifstream::traits_type::eof())
            problem = "wrong length";
        else if (Checksum(tile.data(), tile.size()) != header.tileChecksum)
            problem = "checksum mismatch";
    }
    if (problem == nullptr) {
        // Detour releases the tile with dtFree, so it needs memory from dtAlloc and cannot be
        // given the vector's.
        auto* owned = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        if (owned != nullptr) {
            std::memcpy(owned, tile.data(), tile.size());
            auto data = LoadTile(owned, static_cast<int>(tile.size()), vertices, triangles,
                                 settings, WalkableTriangles(vertices, triangles, settings));
            if (data) return data;
        }
        problem = "Detour refused the tile";
    }
    Debug::LogWarning("[Nav] ", file.string(), ": cached navigation mesh not used (", problem,
                      "); building it again");
    return nullptr;
}

// Written to a temporary file and renamed, so a crash mid-write leaves no half file under the
// real name. A cache that cannot be written only costs the next start a build.
void WriteDiskCache(uint64_t key, const std::vector<Vector3>& vertices,
                    const std::vector<int>& triangles, const std::vector<unsigned char>& tile) {
    DiskHeader header;
    std::memcpy(header.magic, kDiskMagic, sizeof(kDiskMagic));
    header.format = kDiskFormat;
    header.tileBytes = static_cast<uint32_t>(tile.size());
    header.key = key;
    header.vertexCount = vertices.size();
    header.indexCount = triangles.size();
    header.tileChecksum = Checksum(tile.data(), tile.size());
    const std::filesystem::path file = DiskCacheFile(key);
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces an older file under that name.
    std::filesystem::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    // The error is not examined here: without the folder the stream fails to open, and the check
    // after the writes reports it.
    std::filesystem::create_directories(DiskCacheFolder(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(tile.data()),
                  static_cast<std::streamsize>(tile.size()));
        // Closed before the test, since buffered data may reach the disk only now and a full disk
        // would show up only then.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            Debug::LogWarning("[Nav] ", temp.string(),
                              ": cannot write the navigation mesh cache; it is built each start");
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Debug::LogWarning("[Nav] ", file.string(), ": cannot write the navigation mesh cache (",
                          ec.message(), ")");
    }
}

void AppendBox(const BoxCollider* box, std::vector<Vector3>& vertices,
               std::vector<int>& triangles) {
    const Matrix4x4& m = box->transform()->localToWorldMatrix();
    const Vector3 c = box->center();
    const Vector3 h = box->size() * 0.5f;
    // Geometry from all colliders shares one vertex list, so indices are offset by what is already
    // there; a second box starts at 8.
    const int base = static_cast<int>(vertices.size());
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                            c.z + ((i & 4) ? h.z : -h.z));
        vertices.push_back(m.MultiplyPoint3x4(local));
    }
    const Vector3 worldCenter = m.MultiplyPoint3x4(c);
    // Each row walks round its face, so entries 0 and 2 are opposite corners: their midpoint is
    // the face's centre, and both triangles share that diagonal. The rows do not wind alike; the
    // test below settles that.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        const Vector3 a = vertices[static_cast<size_t>(base + f[0])];
        const Vector3 b = vertices[static_cast<size_t>(base + f[1])];
        const Vector3 d = vertices[static_cast<size_t>(base + f[2])];
        // Wind each face so that it faces out, whatever mirroring the transform does.
        const Vector3 n = Vector3::Cross(b - a, d - a);
        const Vector3 faceCenter = (a + d) * 0.5f;
        // Recast takes a triangle as walkable by its upward normal, so a floor wound the wrong way
        // would be lost. For an untransformed unit box, the top row 2, 3, 7, 6 gives a normal of
        // -y while the face lies at +y; the dot product is negative and the triangles are flipped.
        const bool outward = Vector3::Dot(n, faceCenter - worldCenter) >= 0.0f;
        const int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        if (outward) {
            triangles.insert(triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        } else {
            triangles.insert(triangles.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
        }
    }
}

void AppendMesh(const MeshCollider* mesh, std::vector<Vector3>& vertices,
                std::vector<int>& triangles) {
    const Matrix4x4& m = mesh->transform()->localToWorldMatrix();
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : mesh->vertices())
        vertices.push_back(m.MultiplyPoint3x4(v));
    // A mirroring transform turns the winding over; turn it back.
    const Vector3 x = m.MultiplyVector(Vector3::right), y = m.MultiplyVector(Vector3::up),
                  z = m.MultiplyVector(Vector3::forward);
    // The triple product has the sign of the matrix's determinant: one negative scale axis makes
    // it negative, two cancel out. Swapping the last two indices of each triangle restores the
    // side it faces.
    const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f;
    const auto& tris = mesh->triangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        triangles.push_back(base + tris[i]);
        triangles.push_back(base + (mirrored ? tris[i + 2] : tris[i + 1]));
        triangles.push_back(base + (mirrored ? tris[i + 1] : tris[i + 2]));
    }
}

// Builds (or reads from the disk cache) the mesh whose key the caller put in flight, caches it
// and takes the key out of flight, whether or not the build succeeded.
std::shared_ptr<const NavMeshData> BuildClaimed(uint64_t key, const std::vector<Vector3>& vertices,
                                                const std::vector<int>& triangles,
                                                const NavMeshBuildSettings& settings) {
    // Runs without the lock, so other meshes can be looked up or built meanwhile. The tile bytes
    // are asked for only when there is a folder to write them to.
    const bool onDisk = !DiskCacheFolder().empty();
    std::shared_ptr<const NavMeshData> data =
        onDisk ? ReadDiskCache(key, vertices, triangles, settings) : nullptr;
    if (!data) {
        std::vector<unsigned char> tile;
        data = BuildData(vertices, triangles, settings, onDisk ? &tile : nullptr);
        if (data && onDisk) WriteDiskCache(key, vertices, triangles, tile);
    }
    // The mesh enters the cache and its key is released under one lock, so a waiting thread finds
    // either the mesh or a free key. After a failure nothing is cached, and the waiter claims the
    // key and tries for itself.
    std::lock_guard<std::mutex> lock(CacheMutex());
    if (data) {
        auto& cache = Cache();
        cache.insert(cache.begin(), CacheEntry{key, vertices.size(), triangles.size(), data});
        if (cache.size() > kCacheSize) cache.pop_back();
    }
    std::vector<uint64_t>& inFlight = Builds().inFlight;
    inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), key), inFlight.end());
    // All waiters are woken because they share one condition variable but may wait for different
    // keys.
    Builds().finished.notify_all();
    return data;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const std::vector<Vector3>& vertices,
                                               const std::vector<int>& triangles,
                                               const NavMeshBuildSettings& settings) {
    nav_internal::InstallAllocators();
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Debug::LogError("[Nav] navmesh build: ", triangles.size(),
                        " indices are not a list of triangles");
        return nullptr;
    }
    // Recast follows the indices unchecked, so a bad one would read outside the array. Passing
    // this loop also proves that there is at least one vertex, which BuildData relies on when it
    // takes the address of the first.
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            Debug::LogError("[Nav] navmesh build: index ", index, " is outside the ",
                            vertices.size(), " vertices");
            return nullptr;
        }
    }
    const uint64_t key = KeyOf(vertices, triangles, settings);
    std::shared_ptr<const NavMeshData> data;
    {
        std::unique_lock<std::mutex> lock(CacheMutex());
        // Each round checks the cache before the claims, and starts over after a wake-up, which
        // may be spurious or meant for another key. The loop ends with the mesh in hand or with
        // the key claimed by this thread.
        for (;;) {
            data = TakeCached(key, vertices.size(), triangles.size());
            if (data) break;
            std::vector<uint64_t>& inFlight = Builds().inFlight;
            if (std::find(inFlight.begin(), inFlight.end(), key) == inFlight.end()) {
                inFlight.push_back(key);
                break;
            }
            // Another thread builds this mesh: wait for it instead of building it again.
            Builds().finished.wait(lock);
        }
    }
    // Still null here means that this call claimed the key, so it must go through BuildClaimed,
    // which releases it.
    if (!data) data = BuildClaimed(key, vertices, triangles, settings);
    if (!data) return nullptr;
    // Each call returns a NavMesh of its own over the shared data, which may also be in the cache.
    return std::make_unique<NavMesh>(std::make_unique<nav_internal::NavMeshImpl>(data));
}

void NavMeshBuilder::BuildAll(const std::vector<Input>& inputs) {
    nav_internal::InstallAllocators();
    std::vector<std::thread> threads;
    threads.reserve(inputs.size());
    // The built meshes are discarded: the point is to leave their data in the cache for later
    // Build calls. The threads refer to `inputs` directly, which holds because they are joined
    // before returning. With more than kCacheSize different inputs, only the last to finish stay
    // in memory.
    for (const Input& in : inputs)
        threads.emplace_back([&in] { (void)Build(in.vertices, in.triangles, in.settings); });
    for (std::thread& t : threads)
        t.join();
}

void NavMeshBuilder::CollectColliderGeometry(const Transform* root, int layerMask,
                                             std::vector<Vector3>& vertices,
                                             std::vector<int>& triangles) {
    if (root == nullptr) return;
    std::vector<Collider*> colliders;
    root->gameObject()->GetComponentsInChildren(colliders, false);
    for (const Collider* c : colliders) {
        // As unsigned, a negative layer becomes a large number and fails the test against 32,
        // which also keeps the shift in range. A mask of 5 takes layers 0 and 2.
        const unsigned layer = static_cast<unsigned>(c->gameObject()->layer);
        if (!c->enabled() || c->isTrigger() || layer >= 32u ||
            ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0)
            continue;
        // Colliders of other kinds add nothing to the mesh.
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            AppendBox(box, vertices, triangles);
        } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
            AppendMesh(mesh, vertices, triangles);
        }
    }
}

std::unique_ptr<NavMesh> NavMeshBuilder::BuildFromColliders(const Transform* root, int layerMask,
                                                            const NavMeshBuildSettings& settings) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    CollectColliderGeometry(root, layerMask, vertices, triangles);
    // Checked before Build, which would complain only about an empty index list, so that the
    // message can name the root.
    if (triangles.empty()) {
        Debug::LogError("[Nav] navmesh build: no box or mesh colliders below ",
                        root != nullptr ? root->name() : std::string("(no root)"),
                        " on the given layers");
        return nullptr;
    }
    return Build(vertices, triangles, settings);
}

void NavMeshBuilder::SetDiskCacheFolder(const std::filesystem::path& folder) {
    Builds().JoinPrefetches();  // they read the folder
    DiskCacheFolder() = folder;
}

int NavMeshBuilder::RecastBuilds_() {
    return g_recastBuilds;
}

void NavMeshBuilder::Prefetch(std::vector<Input> inputs) {
    nav_internal::InstallAllocators();
    for (Input& in : inputs) {
        if (in.triangles.empty() || in.triangles.size() % 3 != 0) continue;  // Build says why
        const int vertexCount = static_cast<int>(in.vertices.size());
        if (std::any_of(in.triangles.begin(), in.triangles.end(),
                        [vertexCount](int i) { return i < 0 || i >= vertexCount; }))
            continue;
        // The key is computed before the input is moved into the thread below, which leaves `in`
        // empty.
        const uint64_t key = KeyOf(in.vertices, in.triangles, in.settings);
        {
            // Looking up and claiming happen under one lock, so two threads cannot both claim the
            // same mesh. The lookup leaves the cache order alone, unlike TakeCached.
            std::lock_guard<std::mutex> lock(CacheMutex());
            const auto& cache = Cache();
            const bool cached = std::any_of(cache.begin(), cache.end(), [&](const CacheEntry& e) {
                return e.key == key && e.vertexCount == in.vertices.size() &&
                       e.indexCount == in.triangles.size();
            });
            std::vector<uint64_t>& inFlight = Builds().inFlight;
            if (cached || std::find(inFlight.begin(), inFlight.end(), key) != inFlight.end())
                continue;
            inFlight.push_back(key);
        }
        // The thread owns its input, because Prefetch returns while it is still building. A Build
        // of the same mesh in the meantime finds the key claimed and waits for the result.
        Builds().prefetches.emplace_back([key, input = std::move(in)] {
            (void)BuildClaimed(key, input.vertices, input.triangles, input.settings);
        });
    }
}

void NavMeshBuilder::ClearCache_() {
    // Joined before locking: the threads need the mutex to finish, so waiting for them while
    // holding it would never end.
    Builds().JoinPrefetches();
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().clear();
}

namespace nav_internal {

// Goes straight to BuildData, past both caches, so each call runs the build with the chosen
// polygon step. The indices are not checked here and must lie within the vertices.
std::vector<unsigned char> BuildTileBytes(const std::vector<Vector3>& vertices,
                                          const std::vector<int>& triangles,
                                          const NavMeshBuildSettings& settings, PolygonStep step) {
    InstallAllocators();
    std::vector<unsigned char> tile;
    // The bytes are copied before Detour loads the tile, so a failed load can leave them filled;
    // clearing makes an empty result mean failure in each case.
    if (triangles.empty() || !BuildData(vertices, triangles, settings, &tile, step)) tile.clear();
    return tile;
}

}  // namespace nav_internal

}  // namespace engine
