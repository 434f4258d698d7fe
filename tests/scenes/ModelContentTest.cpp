// `sniper content check` on the models: a copy of the shipped content with one model file
// spoilt is refused with the file and the reason, as an author would see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/scenes/SniperCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using scenes_testing::Result;
using scenes_testing::RunSniper;
// The folder of the shipped content comes from the build as a macro. It is only ever copied from
// here, so no case changes the shipped files themselves.
const fs::path kContent = SNIPER_CONTENT_SOURCE;

TEST(ModelContent, ContentCheckNamesASpoiltModelFileAndWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"truncated",
         [](const fs::path& root) {
             // Half the bytes leave the document cut off partway, which reads differently from the
             // foreign case below: that one is refused as no glTF file at all.
             fs::resize_file(root / "models/boss.gltf",
                             fs::file_size(root / "models/boss.gltf") / 2);
         },
         "models/boss.gltf: $: does not read as glTF 2.0"},
        {"foreign",
         [](const fs::path& root) {
             fs::copy_file(root / "audio/ClickBack.ogg", root / "models/crate.gltf",
                           fs::copy_options::overwrite_existing);
         },
         "models/crate.gltf: $: is not a glTF file"},
        {"missing", [](const fs::path& root) { fs::remove(root / "models/car.gltf"); },
         "models/models.json: $.files.car: no model file at models/car.gltf"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and copy, so one spoilt model can't add its error to the
        // next case's output.
        testing_support::TempFolder folder("sniper-models");
        const fs::path root = folder / "content";
        fs::copy(kContent, root, fs::copy_options::recursive);
        c.spoil(root);
        // The single quotes keep a path with spaces one shell word. A crash would give 128 plus
        // the signal, not the 1 expected here.
        const Result run = RunSniper("content check --dir '" + root.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
    }
}

}  // namespace
