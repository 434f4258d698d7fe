#include "scenes/ContentValidation.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GameEnums.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/model/ModelFile.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/ModelTable.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/SpriteTable.h"
#include "scenes/GameContent.h"
#include "scenes/MapFile.h"
#include "scenes/MapGeometry.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"

namespace scenes {

namespace {
// A clip's length is its place in the simulated clock: a file that plays longer or shorter than
// the table says would be cut off or leave a gap. Vorbis pads to its block size, hence the slack.
constexpr double kLengthSlack = 0.05;

// Every clip of the table must name a sound file that decodes and lasts its stated length. The
// game itself decodes only when it has a sound device, so this is where a broken file shows.
void CheckClipFiles(engine::content::ContentErrors& errors) {
    const char* table = engine::kAudioClipTablePath;
    auto json = engine::content::ReadJsonFile(engine::content::ContentPath(table), errors, table);
    if (!json || !json->is_object()) return;
    engine::content::ContentErrors local;
    for (const engine::AudioClipPtr& clip : engine::ReadAudioClipTable(*json, table, local)) {
        const std::string path = "$." + clip->name;
        if (clip->file.empty()) {
            errors.Add(table, path, "clip \"" + clip->name + "\" names no sound file");
            continue;
        }
        const std::filesystem::path file = engine::content::ContentPath(clip->file);
        if (!std::filesystem::exists(file)) {
            errors.Add(clip->file, "$", "sound file of clip \"" + clip->name + "\" is missing");
            continue;
        }
        std::string reason;
        engine::AudioPcmPtr pcm = engine::DecodeOggVorbis(file, reason);
        if (!pcm) {
            errors.Add(clip->file, "$", "sound file of clip \"" + clip->name + "\" " + reason);
            continue;
        }
        const double seconds = static_cast<double>(pcm->frames()) / pcm->sampleRate;
        if (std::fabs(seconds - clip->length) > kLengthSlack) {
            char text[160];
            std::snprintf(text, sizeof text, "lasts %.3f s but clip \"%s\" is %.3f s long", seconds,
                          clip->name.c_str(), static_cast<double>(clip->length));
            errors.Add(clip->file, "$", text);
        }
    }
}

// FNV-1a, 64 bits: enough to tell one folder's state from another's, and quick over the few
// megabytes of the content.
struct Fnv64 {
    uint64_t value = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }
};

// What a pass of the check depends on: every file of the content folder, names and bytes, and
// the program that checked it (another build may check more, or build its scenes otherwise).
// Empty when the folder cannot be read whole, which only a full check can then judge.
std::string ContentFingerprint(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) return {};
    std::sort(files.begin(), files.end());
    Fnv64 hash;
    hash.Add(fs::absolute(root, ec).lexically_normal().string());
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    hash.Add(program.string());
    const auto programSize = fs::file_size(program, ec);
    const auto programTime = fs::last_write_time(program, ec).time_since_epoch().count();
    if (ec) return {};
    hash.Add(&programSize, sizeof programSize);
    hash.Add(&programTime, sizeof programTime);
    std::vector<char> buffer(1 << 16);
    for (const fs::path& file : files) {
        hash.Add(file.lexically_relative(root).generic_string());
        std::ifstream in(file, std::ios::binary);
        if (!in) return {};
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0)
            hash.Add(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.value));
    return hex;
}

// A stamp per checked state; a few are kept, one per content folder and build a developer
// switches between.
constexpr size_t kStampsKept = 32;

std::filesystem::path StampFolder() {
    const std::filesystem::path cache = engine::ResolveCacheFolder();
    return cache.empty() ? cache : cache / "content-check";
}

bool HasStamp(const std::string& fingerprint) {
    std::error_code ec;
    const std::filesystem::path folder = StampFolder();
    return !fingerprint.empty() && !folder.empty() &&
           std::filesystem::is_regular_file(folder / fingerprint, ec);
}

// A cache that cannot be written only costs the next start a full check, so failures pass
// silently.
void WriteStamp(const std::string& fingerprint, const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path folder = StampFolder();
    if (fingerprint.empty() || folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return;
    // Written aside and renamed, so a start running beside this one never reads half a stamp.
    const fs::path temp = folder / (fingerprint + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << root.string() << "\n";
        if (!out) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, folder / fingerprint, ec);
    if (ec) fs::remove(temp, ec);
    std::vector<std::pair<fs::file_time_type, fs::path>> stamps;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) stamps.emplace_back(it->last_write_time(ec), it->path());
    if (stamps.size() <= kStampsKept) return;
    std::sort(stamps.begin(), stamps.end());
    for (size_t i = 0; i + kStampsKept < stamps.size(); ++i)
        fs::remove(stamps[i].second, ec);
}
}  // namespace

void CheckGameContent(engine::content::ContentErrors& errors) {
    GameContent::Load(errors);
    // The maps' navigation meshes are most of a whole check and independent of each other and
    // of the rest: they build side by side while the other files are checked, and the scene
    // builds take them from the cache.
    if (const GameContent* content = GameContent::Current(); content != nullptr && errors.ok())
        engine::NavMeshBuilder::Prefetch(MapNavInputs(*content));
    CheckClipFiles(errors);
    engine::SpriteTable::CheckPictures("ui/sprites.json", errors);
    engine::CheckModelFiles(engine::ModelTable::Default(), errors);
}

void CheckContent(engine::content::ContentErrors& errors) {
    CheckGameContent(errors);
    // What the scene builders look up in the content (widget paths in the layouts above all)
    // can only be seen by building the scenes, as the game will.
    if (errors.ok()) CheckSceneBuilds(errors);
}

bool LoadCheckedContent(engine::content::ContentErrors& errors) {
    const std::filesystem::path root = engine::content::ContentRoot();
    const std::string fingerprint = ContentFingerprint(root);
    if (HasStamp(fingerprint)) return GameContent::Load(errors);
    engine::content::ContentErrors found;
    CheckContent(found);
    if (!found.ok()) {
        errors.Append(found);
        return false;
    }
    WriteStamp(fingerprint, root);
    return true;
}

void CheckSceneBuilds(engine::content::ContentErrors& errors) {
    const GameContent* content = GameContent::Current();
    if (content == nullptr) return;  // the content's own errors say why
    // The failures are collected below; the log would only repeat them.
    const engine::LogLevel level = engine::Debug::minimumLevel();
    engine::Debug::SetMinimumLevel(engine::LogLevel::Off);
    engine::PlayerPrefs::UseFreshMemoryStore();
    // Waits for the meshes CheckGameContent began (and builds any it did not).
    engine::NavMeshBuilder::BuildAll(MapNavInputs(*content));
    {
        engine::World world;
        RegisterScenes();
        SceneWiring::CollectInto(&errors);
        std::vector<SceneNames> scenes = {SceneNames::Splash, SceneNames::MainMenu,
                                          SceneNames::Controller};
        const SceneNames maps[] = {SceneNames::MapCity, SceneNames::MapFactory,
                                   SceneNames::MapTown};
        for (size_t i = 0; i < 3; ++i)
            if (content->maps[i]) scenes.push_back(maps[i]);
        for (SceneNames scene : scenes) {
            engine::SceneManager::LoadScene(ToInt(scene));
            world.Step();
        }
        SceneWiring::CollectInto(nullptr);
        world.Shutdown();
    }
    engine::Debug::SetMinimumLevel(level);
}

}  // namespace scenes
