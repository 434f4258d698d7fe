#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The consent service: whether a consent form is needed, loading and showing it. Completions
// may arrive on any thread.
struct FormError {
    std::string Message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

using FormErrorCallback = std::function<void(std::optional<FormError>)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Completes when the user dismisses the form.
    virtual void Show(FormErrorCallback onDismissed) = 0;
};

class ConsentSdk {
public:
    virtual ~ConsentSdk() = default;
    virtual void Update(const ConsentRequestParameters& request, FormErrorCallback onUpdated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void LoadForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
    virtual void Reset() = 0;
};

}  // namespace sdk
