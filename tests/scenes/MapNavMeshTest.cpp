// The shipped maps' navigation meshes, built with our polygon step, are byte for byte the ones
// Recast's own step makes: the seeded runs and every cached mesh depend on it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/ContentError.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/internal/NavTileBytes.h"
#include "scenes/GameContent.h"
#include "scenes/MapGeometry.h"

namespace {

using engine::nav_internal::BuildTileBytes;
using engine::nav_internal::PolygonStep;

TEST(MapNavMesh, EveryShippedMapGetsRecastsOwnMesh) {
    engine::content::ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    const std::vector<engine::NavMeshBuilder::Input> inputs =
        scenes::MapNavInputs(*GameContent::Current());
    ASSERT_EQ(inputs.size(), 3u);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto& in = inputs[i];
        const std::vector<unsigned char> recasts =
            BuildTileBytes(in.vertices, in.triangles, in.settings, PolygonStep::Recasts);
        const std::vector<unsigned char> ours =
            BuildTileBytes(in.vertices, in.triangles, in.settings, PolygonStep::Ours);
        ASSERT_FALSE(recasts.empty()) << GameContent::kMapFiles[i];
        EXPECT_TRUE(ours == recasts) << GameContent::kMapFiles[i] << ": " << ours.size()
                                     << " bytes against Recast's " << recasts.size();
    }
}

}  // namespace
