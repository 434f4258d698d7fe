#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace platform_test {

// Temp folders of these tests carry their own prefix, to tell leftovers apart.
class TempFolder : public testing_support::TempFolder {
public:
    TempFolder() : testing_support::TempFolder("sniper-platform") {}
};

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

inline std::filesystem::path FixtureProfile(const std::string& name) {
    return std::filesystem::path(SNIPER_FIXTURES_DIR) / "content/profiles" / name;
}

}  // namespace platform_test
