/*
 * Plays through a consent flow whose outcomes and delays come from a profile. The usual order is
 * Update, then IsConsentFormAvailable, then LoadForm, then Show on the form it delivers. Each of
 * the three requests posts up to two steps through SimDelivery: the first changes state on the
 * main thread, the second calls the game back on the consent worker's thread. The callback
 * therefore sees the new state already in place. Forms hold a reference to their SimConsent and
 * share its worker, profile and status.
 */
#include "sdk/sim/SimConsent.h"

#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"

namespace sdk::sim {

namespace {
engine::EventLog& LogOf(engine::EventLog* log) {
    return log != nullptr ? *log : engine::EventLog::current();
}
}  // namespace

// Holds no state of its own; everything it changes belongs to the owner, which must outlive the
// form and its posted steps.
class SimConsent::Form final : public ConsentForm {
public:
    explicit Form(SimConsent& owner) : owner_(owner) {}
    // Marks the form as on screen at once and posts the dismissal for userSecondsOnForm later.
    // With 3 seconds, formOnScreen() stays true from this call until the first update at or after
    // 3 seconds.
    void Show(FormErrorCallback onDismissed) override {
        SimConsent& o = owner_;
        o.formOnScreen_ = true;
        o.Write("form_shown");
        SimDelivery::Post(
            o.worker_, o.profile_.userSecondsOnForm,
            [&o] {
                // Cleared before the error check, so the form leaves the screen on failure as
                // well.
                o.formOnScreen_ = false;
                // On an error neither the preferences nor the status change, so an earlier answer
                // survives.
                if (!o.profile_.showError.empty()) {
                    o.Write("form_dismissed", {{"error", o.profile_.showError}});
                    return;
                }
                engine::AppPreferences& prefs = engine::Platform::preferences();
                // The preferences are written before the status and the callback, so code reacting
                // to the dismissal can already read them.
                prefs.SetString("IABTCF_PurposeConsents", o.profile_.purposeConsents);
                prefs.SetInt("IABTCF_gdprApplies", o.profile_.gdprApplies);
                o.status_ = ConsentStatus::Obtained;
                o.Write("form_dismissed", {{"purposeConsents", o.profile_.purposeConsents},
                                           {"gdprApplies", o.profile_.gdprApplies}});
            },
            [&o, cb = std::move(onDismissed)] {
                if (o.profile_.showError.empty())
                    cb(std::nullopt);
                else
                    cb(FormError{o.profile_.showError});
            });
    }

private:
    SimConsent& owner_;
};

SimConsent::SimConsent(engine::ConsentProfile profile, engine::EventLog* log)
    : profile_(std::move(profile)), log_(log), worker_(std::make_shared<SimWorker>("consent")) {}

void SimConsent::Write(const char* event, const nlohmann::json& fields) {
    LogOf(log_).Write("consent", event, fields);
}

// Logs the request at once, while the outcome is applied only after updateSeconds. The request's
// parameters are logged but do not affect the outcome, which is the profile's alone.
void SimConsent::Update(const ConsentRequestParameters& request, FormErrorCallback onUpdated) {
    const char* geography = request.debugSettings.debugGeography == DebugGeography::EEA ? "EEA"
                            : request.debugSettings.debugGeography == DebugGeography::NotEEA
                                ? "NotEEA"
                                : "Disabled";
    Write("update_requested", {{"underAgeOfConsent", request.TagForUnderAgeOfConsent},
                               {"debugGeography", geography},
                               {"testDevices", request.debugSettings.TestDeviceHashedIds}});
    SimDelivery::Post(
        worker_, profile_.updateSeconds,
        [this] {
            // A failed update leaves updated_ and status_ as they were, so the result of an
            // earlier successful one still holds.
            if (!profile_.updateSucceeds) return;
            updated_ = true;
            // Consent already obtained is not downgraded by a later update. With formRequired
            // true, Unknown becomes Required, but Obtained stays Obtained until Reset.
            if (status_ != ConsentStatus::Obtained)
                status_ =
                    profile_.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        },
        [this, cb = std::move(onUpdated)] {
            if (profile_.updateSucceeds)
                cb(std::nullopt);
            else
                cb(FormError{profile_.updateError});
        });
}

bool SimConsent::IsConsentFormAvailable() const {
    return updated_ && profile_.formAvailable;
}

// Has no main-thread step because loading changes no state. The callback gets either a form and no
// error, or a null form and the error, decided by whether loadError is empty.
void SimConsent::LoadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    Write("form_load_requested");
    SimDelivery::Post(worker_, profile_.loadSeconds, nullptr, [this, cb = std::move(onLoaded)] {
        if (!profile_.loadError.empty())
            cb(nullptr, FormError{profile_.loadError});
        else
            cb(std::make_shared<Form>(*this), std::nullopt);
    });
}

// Makes the form unavailable until another update succeeds. The preferences written by a dismissed
// form are left alone.
void SimConsent::Reset() {
    status_ = ConsentStatus::Unknown;
    updated_ = false;
    Write("reset");
}

}  // namespace sdk::sim
