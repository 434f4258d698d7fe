#pragma once

#include <string>
#include <string_view>

namespace engine {

// The application preferences the platform and outside SDKs keep (the consent framework's
// "IABTCF_..." keys among them). Read-only for the game: only the platform and the SDKs write
// them. Main thread only.
class AppPreferences {
public:
    virtual ~AppPreferences() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // A number is read as its decimal text.
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    // A string holding a whole number is read as that number; anything else is the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    // For the SDKs that keep their answers here (the consent form writes its strings).
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
};

}  // namespace engine
