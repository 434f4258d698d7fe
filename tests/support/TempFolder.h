/*
 * Gives a test its own folder on disk for as long as the object lives.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the temp directory, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "sniper") {
        // mkdtemp overwrites the six X characters in place, so it needs a mutable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
