/*
 * Takes the data path from the first source that yields one, and makes the folder in a separate
 * step that reports failure as text. Callers resolve first, then pass the result on.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {
const char* Env(const char* name) {
    // A variable set to nothing counts as unset, so the next source gets its turn.
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}
}  // namespace

fs::path ResolveDataFolder(std::string_view option) {
    if (!option.empty()) return fs::path(option);
    if (const char* dir = Env("SNIPER_DATA_DIR")) return fs::path(dir);
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "sniper";
    fs::path home;
    if (const char* h = Env("HOME"))
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        home = pw->pw_dir;
    else
        home = fs::current_path();
    return home / ".local" / "share" / "sniper";
}

bool EnsureDataFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The directory itself is checked because create_directories also returns false for a folder
    // that already exists.
    if (!ec && fs::is_directory(folder, ec)) return true;
    error = folder.string() + ": cannot create the data folder: " +
            (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

}  // namespace engine
