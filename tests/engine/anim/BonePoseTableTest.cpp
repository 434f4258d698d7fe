/*
 * Tests loading a bone pose table from JSON and sampling a clip from it. The helper writes each
 * text to a temporary file and loads that under a fixed display name. One test first loads a good
 * table and samples a key halfway, then feeds the same table object a row of damaged texts. Each
 * of those must give exactly one error and leave the table without rigs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/AnimatorHash.h"
#include "engine/anim/BonePoseTable.h"
#include "tests/support/TempFolder.h"

namespace {

bool Load(engine::BonePoseTable& table, const std::string& text,
          engine::content::ContentErrors& errors) {
    // Held in a local so that the folder is still there while LoadFile reads from it.
    testing_support::TempFolder folder("poses");
    const auto file = folder / "poses.json";
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before LoadFile opens it.
    std::ofstream(file) << text;
    return table.LoadFile(file, errors, "models/poses.json");
}

}  // namespace

// A table gives back its keys as authored; a damaged one is refused whole, naming the file, the
// place in it and why, and leaves nothing half read behind.
TEST(BonePoseTable, ReadsTheKeysAndRefusesADamagedTableWithTheReason) {
    // Shared by all the loads below. The good one leaves a rig in it, so the first damaged text
    // also shows that a failed load drops what the table held before.
    engine::BonePoseTable table;
    engine::content::ContentErrors errors;
    ASSERT_TRUE(Load(table,
                     R"({"bones": ["Hips", "Spine"], "models": {"models/a.gltf": {"Kick": {
                         "length": 0.5, "bones": {"Spine": {"t": [0, 0.5],
                         "r": [0, 0, 0, 1, 0.7071068, 0, 0, 0.7071068], "o": [0, 0, 0, 0, 0.1, 0]}}}}}})",
                     errors))
        << errors.ToString();
    engine::RigPosePtr rig = table.Find("models/a.gltf");
    ASSERT_NE(rig, nullptr);
    const engine::BonePoseClip* kick = rig->FindClip(engine::AnimatorHash("Kick"));
    ASSERT_NE(kick, nullptr);
    // Two bones are listed but only Spine has keys in this clip, so Hips gets no channel.
    ASSERT_EQ(kick->channels.size(), 1u);
    engine::Quaternion turn;
    engine::Vector3 move;
    // 0.25 lies midway between the keys at 0 and 0.5. The turn goes from none to 90 degrees about
    // x, which gives 45, and the y offset goes from 0 to 0.1, which gives 0.05.
    kick->Sample(kick->channels[0], 0.25f, turn, move);
    EXPECT_NEAR(engine::Quaternion::Angle(turn, engine::Quaternion::Euler(45, 0, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(move.y, 0.05f, 1e-6f);

    // `path` must match the reported path exactly, while `reason` is only a fragment of the
    // message. In "short turns", for example, two key times need eight numbers but `r` holds four,
    // so the path stops at `r` itself.
    struct Case {
        const char* what;
        const char* text;
        const char* path;
        const char* reason;
    } cases[] = {
        {"not a bone", R"({"bones": ["Spine"], "models": {"m": {"Kick": {"length": 1,
            "bones": {"Tail": {"t": [0], "r": [0, 0, 0, 1]}}}}}})",
         "$.models.m.Kick.bones.Tail", "not one of the posed bones"},
        {"keys out of order", R"({"bones": ["Spine"], "models": {"m": {"Kick": {"length": 1,
            "bones": {"Spine": {"t": [0.5, 0.2], "r": [0, 0, 0, 1, 0, 0, 0, 1]}}}}}})",
         "$.models.m.Kick.bones.Spine.t[1]", "increasing order"},
        {"short turns", R"({"bones": ["Spine"], "models": {"m": {"Kick": {"length": 1,
            "bones": {"Spine": {"t": [0, 1], "r": [0, 0, 0, 1]}}}}}})",
         "$.models.m.Kick.bones.Spine.r", "four numbers"},
        {"no turn", R"({"bones": ["Spine"], "models": {"m": {"Kick": {"length": 1,
            "bones": {"Spine": {"t": [0], "r": [0, 0, 0, 0]}}}}}})",
         "$.models.m.Kick.bones.Spine.r[0]", "unit quaternion"},
        {"no length", R"({"bones": ["Spine"], "models": {"m": {"Kick": {"bones": {}}}}})",
         "$.models.m.Kick.length", "above 0"},
        {"no bone list", R"({"models": {}})", "$.bones", "posed bone names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::content::ContentErrors bad;
        EXPECT_FALSE(Load(table, c.text, bad));
        // Stops the test on any other count, because the checks below read entry 0.
        ASSERT_EQ(bad.size(), 1u) << bad.ToString();
        EXPECT_EQ(bad.all()[0].file, "models/poses.json");
        EXPECT_EQ(bad.all()[0].path, c.path);
        EXPECT_NE(bad.all()[0].reason.find(c.reason), std::string::npos) << bad.all()[0].reason;
        EXPECT_TRUE(table.rigs().empty()) << "nothing half read is kept";
    }
}
