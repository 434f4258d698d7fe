/*
 * Picks the folders for saved data and for the cache from an option, environment variables and the
 * user's home, and creates a folder when asked, giving the reason for a failure as text.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {
// A variable set to an empty string counts as unset, so the next choice applies.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}

fs::path HomeFolder() {
    if (const char* h = Env("HOME")) return fs::path(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return fs::path(pw->pw_dir);
    // Neither HOME nor the user's password entry gave a folder; callers test for the empty path.
    return {};
}
}  // namespace

fs::path ResolveDataFolder(std::string_view option) {
    if (!option.empty()) return fs::path(option);
    if (const char* dir = Env("SNIPER_DATA_DIR")) return fs::path(dir);
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "sniper";
    fs::path home = HomeFolder();
    if (home.empty()) home = fs::current_path();
    return home / ".local" / "share" / "sniper";
}

fs::path ResolveCacheFolder() {
    if (const char* xdg = Env("XDG_CACHE_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "sniper";
    // Unlike saved progress, a cache is never worth a folder in the working directory.
    const fs::path home = HomeFolder();
    return home.empty() ? fs::path() : home / ".cache" / "sniper";
}

bool EnsureDataFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so the error code
    // and a second look decide.
    if (!ec && fs::is_directory(folder, ec)) return true;
    error = folder.string() + ": cannot create the data folder: " +
            (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

}  // namespace engine
