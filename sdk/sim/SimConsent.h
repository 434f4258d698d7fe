#pragma once

#include <memory>

#include "engine/platform/SdkProfiles.h"
#include "sdk/ConsentSdk.h"
#include "sdk/sim/SimDelivery.h"

namespace engine {
class EventLog;
}

namespace sdk::sim {

// The consent service as the profile's "consent" section says: the update's outcome and
// latency, whether a form exists and is required, and how long the user looks at it. The
// dismissed form writes the consent framework's strings into the application preferences.
class SimConsent final : public ConsentSdk {
public:
    SimConsent(engine::ConsentProfile profile, engine::EventLog* log);

    void Update(const ConsentRequestParameters& request, FormErrorCallback onUpdated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus consentStatus() const override { return status_; }
    void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>
                      onLoaded) override;
    void Reset() override;

    bool formOnScreen() const { return formOnScreen_; }

private:
    class Form;
    void Write(const char* event, const nlohmann::json& fields = nlohmann::json::object());

    engine::ConsentProfile profile_;
    engine::EventLog* log_;
    std::shared_ptr<SimWorker> worker_;
    // Changed only on the main thread, before the worker runs the callback.
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    bool formOnScreen_ = false;
};

}  // namespace sdk::sim
