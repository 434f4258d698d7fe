// `sniper prefs dump|get|reset`: look at or set aside the saved progress of a data folder.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "engine/platform/DataFolder.h"
#include "engine/storage/PrefsStore.h"

namespace {

using engine::PrefsStore;

// Exit codes: 0 done, 1 no such key, 2 the store cannot be used (damaged, in use, unreadable).
enum class Store { Present, Absent, Unreadable };

// A folder the user may not look into is not an empty one: saying "no saved progress" there
// would tell a player their progress is gone when it is only out of reach.
Store LookForStore(const std::filesystem::path& folder) {
    std::error_code ec;
    const bool there = std::filesystem::exists(folder / PrefsStore::kFileName, ec);
    if (ec) {
        std::fprintf(stderr,
                     "sniper: cannot look into %s: %s. Any saved progress there is untouched; "
                     "give your user read permission, or choose another data folder "
                     "(--data-dir or SNIPER_DATA_DIR).\n",
                     folder.c_str(), ec.message().c_str());
        return Store::Unreadable;
    }
    if (there) return Store::Present;
    std::printf("no saved progress in %s\n", folder.c_str());
    return Store::Absent;
}

int Dump(const app::GlobalOptions& options) {
    const auto folder = engine::ResolveDataFolder(options.dataDir);
    if (const Store store = LookForStore(folder); store != Store::Present)
        return store == Store::Absent ? 0 : 2;
    auto opened = PrefsStore::OpenForReading(folder);
    if (!opened.ok()) {
        std::fprintf(stderr, "sniper: %s\n", opened.error.message().c_str());
        return 2;
    }
    const auto entries = opened.store->Entries();
    for (const auto& e : entries) {
        // The key is quoted as JSON: keys may hold spaces, tabs or quotes.
        engine::PrefsEntry key;
        key.type = engine::PrefType::String;
        key.stringValue = e.key;
        std::printf("%s\t%s\t%s\n", key.ValueText().c_str(), engine::PrefTypeName(e.type),
                    e.ValueText().c_str());
    }
    std::fprintf(stderr, "%zu keys in %s\n", entries.size(), opened.store->file().c_str());
    return 0;
}

int Get(const app::GlobalOptions& options, const std::string& key) {
    const auto folder = engine::ResolveDataFolder(options.dataDir);
    if (const Store store = LookForStore(folder); store != Store::Present)
        return store == Store::Absent ? 1 : 2;
    auto opened = PrefsStore::OpenForReading(folder);
    if (!opened.ok()) {
        std::fprintf(stderr, "sniper: %s\n", opened.error.message().c_str());
        return 2;
    }
    for (const auto& e : opened.store->Entries()) {
        if (e.key != key) continue;
        // Strings print raw here, for scripts; `dump` shows them quoted.
        const std::string text = e.type == engine::PrefType::String ? e.stringValue : e.ValueText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    std::fprintf(stderr, "sniper: no key \"%s\" in %s\n", key.c_str(),
                 opened.store->file().c_str());
    return 1;
}

int Reset(const app::GlobalOptions& options) {
    const auto folder = engine::ResolveDataFolder(options.dataDir);
    // A sound store moved aside is a backup the player may want back; only a damaged one is
    // "broken". Opening it is how to tell; it is closed again before the move.
    std::string_view label = "backup";
    {
        std::error_code ec;
        if (std::filesystem::exists(folder / PrefsStore::kFileName, ec)) {
            auto opened = PrefsStore::Open(folder);
            if (!opened.ok() && opened.error.kind == engine::PrefsError::Kind::Damaged)
                label = "broken";
        }
    }
    auto moved = PrefsStore::MoveAside(folder, label);
    if (!moved.ok()) {
        std::fprintf(stderr, "sniper: %s\n", moved.error.message().c_str());
        return 2;
    }
    if (!moved.moved) {
        std::printf("no saved progress in %s; nothing to reset\n", folder.c_str());
        return 0;
    }
    for (const auto& f : moved.files)
        std::printf("moved aside: %s\n", f.c_str());
    std::printf("the next start begins with fresh progress\n");
    return 0;
}

app::Registrar reg("prefs", [](CLI::App& root, const app::GlobalOptions& options,
                               std::function<int()>& run) {
    auto* prefs = root.add_subcommand(
        "prefs", "inspect or set aside the saved progress (the key-value store)");
    prefs->require_subcommand(1);
    prefs->add_subcommand("dump", "print every key with its type and value, keys sorted")
        ->callback([&options, &run] { run = [&options] { return Dump(options); }; });
    auto* get = prefs->add_subcommand("get", "print the value of one key");
    auto key = std::make_shared<std::string>();
    get->add_option("KEY", *key, "the key, as `prefs dump` prints it without quotes")
        ->type_name("KEY")
        ->required();
    get->callback([&options, &run, key] { run = [&options, key] { return Get(options, *key); }; });
    prefs
        ->add_subcommand("reset",
                         "move the store aside as a dated backup so the next start begins fresh")
        ->callback([&options, &run] { run = [&options] { return Reset(options); }; });
});

}  // namespace
