/*
 * Checks the disk cache of navigation meshes by building the same small level again and again and
 * seeing where each mesh came from. The evidence is the change in the builder's count of Recast
 * builds, the files in the cache folder, the captured log and the corners of one path across the
 * level. The builder's memory cache, disk folder and build count are static, shared by every test,
 * so the fixture sets and resets the folder, memory is cleared before a measured start, and counts
 * are compared with a value read beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/nav/NavFixture.h"
#include "tests/support/TempFolder.h"

namespace nav_test {
namespace {

using engine::NavMesh;
using engine::NavMeshBuilder;
using engine::NavMeshPath;
using engine::Vector3;
namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class NavMeshDiskCacheTest : public NavTest {
protected:
    NavMeshDiskCacheTest() {
        NavMeshBuilder::SetDiskCacheFolder(folder.path() / "navmesh");
        Floor();
        // The crate covers -3 to 3 in x and z and rises from 0 to 2, so it blocks the straight
        // line that Corners asks for and the path has to turn.
        Block("crate", Vector3(0, 1, 0), Vector3(6, 2, 6));
    }
    // The folder setting outlives the fixture, so it is reset here, while the temporary folder
    // still exists: members are destroyed only after this body has run.
    ~NavMeshDiskCacheTest() override { NavMeshBuilder::SetDiskCacheFolder({}); }

    // A build as a new start of the game makes it: nothing in memory.
    std::unique_ptr<NavMesh> Start() {
        NavMeshBuilder::ClearCache_();
        return NavMeshBuilder::BuildFromColliders(level, engine::Physics::AllLayers);
    }
    // Throws if the cache folder does not exist, so call it after a build that has written there.
    // The order of the entries is unspecified.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder.path() / "navmesh"))
            files.push_back(entry.path());
        return files;
    }
    static std::vector<Vector3> Corners(const NavMesh& mesh) {
        NavMeshPath path;
        mesh.CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), NavMesh::AllAreas, path);
        return path.corners;
    }

    // Constructed before the constructor's body runs, which already needs its path.
    testing_support::TempFolder folder{"navcache"};
};

TEST_F(NavMeshDiskCacheTest, ANewStartReadsTheMeshInsteadOfBuildingIt) {
    const int builds = NavMeshBuilder::RecastBuilds_();
    std::unique_ptr<NavMesh> built = Start();
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 1);

    // Capturing begins after the first build, so only warnings from the read count.
    testing_support::LogCapture log;
    std::unique_ptr<NavMesh> read = Start();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 1) << "read from the file, not rebuilt";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(read->polygonCount(), built->polygonCount());
    EXPECT_EQ(Corners(*read), Corners(*built));

    // Other geometry is another file; the first stays.
    Block("crate2", Vector3(10, 1, 10), Vector3(2, 2, 2));
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 2);
}

// A file that cannot be trusted is reported, never used: the mesh is built again, the same as
// ever, and the file written anew, so the start after that reads it again.
TEST_F(NavMeshDiskCacheTest, ADamagedOrStaleFileIsRebuilt) {
    struct Case {
        const char* name;
        std::function<void(std::vector<char>&)> damage;
        const char* reason;
    };
    // Each damage is meant to trip one particular check. Flipping a bit near the end keeps the
    // length, leaving only the checksum to notice, while halving the file must still leave a whole
    // header, or the reason would be the one expected for 20 bytes.
    const Case cases[] = {
        {"byte flipped in the mesh", [](std::vector<char>& b) { b[b.size() - 7] ^= 0x20; },
         "checksum mismatch"},
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }, "wrong length"},
        {"header only half there", [](std::vector<char>& b) { b.resize(20); }, "truncated header"},
        {"trailing bytes", [](std::vector<char>& b) { b.push_back('x'); }, "wrong length"},
        {"older format", [](std::vector<char>& b) { b[8] = 0; }, "another version"},
        {"not ours", [](std::vector<char>& b) { b[0] = 'X'; }, "another version"},
        {"other geometry's header", [](std::vector<char>& b) { b[16] ^= 1; }, "other geometry"},
        {"empty", [](std::vector<char>& b) { b.clear(); }, "truncated header"},
    };
    std::unique_ptr<NavMesh> reference = Start();
    ASSERT_NE(reference, nullptr);
    const fs::path file = Files().at(0);
    const std::vector<char> good = ReadAll(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good bytes each time, so damages do not add up.
        std::vector<char> bytes = good;
        c.damage(bytes);
        WriteAll(file, bytes);
        const int builds = NavMeshBuilder::RecastBuilds_();
        {
            // A capture per case keeps an earlier case's warning from satisfying this one.
            testing_support::LogCapture log;
            std::unique_ptr<NavMesh> mesh = Start();
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(log.Contains(c.reason, engine::LogLevel::Warning));
            EXPECT_TRUE(log.Contains(file.string(), engine::LogLevel::Warning));
            EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 1);
            EXPECT_EQ(Corners(*mesh), Corners(*reference));
        }
        // Comparing every byte requires that building and writing the same geometry give identical
        // output.
        EXPECT_EQ(ReadAll(file), good) << "written anew";
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 1);
    }
}

TEST_F(NavMeshDiskCacheTest, AFolderThatCannotBeWrittenOnlyCostsABuild) {
    // A plain file where the cache folder should be: nothing can be created below it.
    NavMeshBuilder::SetDiskCacheFolder(folder.path() / "blocked");
    WriteAll(folder.path() / "blocked", {'x'});
    testing_support::LogCapture log;
    const int builds = NavMeshBuilder::RecastBuilds_();
    ASSERT_NE(Start(), nullptr);
    // Start clears the memory cache and no file could be written, so the second start has to build
    // too.
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 2);
    EXPECT_TRUE(log.Contains("cannot write the navigation mesh cache", engine::LogLevel::Warning));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A map loaded while its mesh is still being built in the background takes that build, and
// bad input given to the background is left to the Build that needs it (which says why).
TEST_F(NavMeshDiskCacheTest, APrefetchedMeshIsBuiltOnceAndBadInputIsLeftToBuild) {
    NavMeshBuilder::ClearCache_();
    NavMeshBuilder::Input in;
    NavMeshBuilder::CollectColliderGeometry(level, engine::Physics::AllLayers, in.vertices,
                                            in.triangles);
    NavMeshBuilder::Input bad;
    bad.vertices = {Vector3(0, 0, 0)};
    // With a single vertex only index 0 is valid, so 7 is out of range.
    bad.triangles = {0, 0, 7};
    const int builds = NavMeshBuilder::RecastBuilds_();
    // The same input is queued twice: duplicates must share one build and one file.
    NavMeshBuilder::Prefetch({in, in, bad});
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(in.vertices, in.triangles, in.settings);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(NavMeshBuilder::RecastBuilds_(), builds + 1) << "built once, by the background";
    EXPECT_EQ(Files().size(), 1u);

    testing_support::LogCapture log;
    EXPECT_EQ(NavMeshBuilder::Build(bad.vertices, bad.triangles, bad.settings), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace nav_test
