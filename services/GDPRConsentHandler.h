#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "sdk/ConsentSdk.h"

namespace NorvaneMediation {

// The consent step of start-up: asks whether a form is needed, shows it when consent is
// required and derives the two consent values from the strings the form leaves behind.
class GDPRConsentHandler : public engine::MonoBehaviour {
public:
    static inline engine::Ref<GDPRConsentHandler> Instance;
    static constexpr float kTimeOutSeconds = 8.0f;

    std::shared_ptr<sdk::ConsentForm> _consentForm;
    bool IsTimedOut = false;
    bool DialogueWasLoadedAndShown = false;
    std::string purposeConsentsDefault;  // 11 characters once a form was dismissed
    char purposeOneString = '\0';
    char ispersonlizd = '\0';  // '1' personalised, '0' not, '\0' not derived

    void StartGDPRConsentInitialization();
    void GetGDPRStatus();
    void OnConsentInfoUpdated(std::optional<sdk::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form,
                           std::optional<sdk::FormError> error);
    void OnShowForm(std::optional<sdk::FormError> error);
    void ResetConsentInformation();

    // The personalised-ads value a purpose-consent string gives, from `current` (what it was);
    // throws std::out_of_range for a string too short for the purposes tested.
    static char DerivePersonalised(const std::string& purposeConsents, char current);

protected:
    void Awake() override;

private:
    void SetState(int state);
};

}  // namespace NorvaneMediation
