/*
 * Takes the user through the consent form and turns the stored answer into a personalised-ads flag
 * for the analytics manager. The path runs from the status request to loading the form, showing it
 * and reading the answer, with each SDK answer queued to the main thread before it is handled. A
 * timer runs beside it, and two flags settle between them: IsTimedOut stops the later steps, and
 * DialogueWasLoadedAndShown disarms the timer once a form is on screen. The outcome is kept in
 * GDPRInitialization on the services root.
 */
#include "services/GDPRConsentHandler.h"

#include <cctype>
#include <exception>
#include <stdexcept>

#include "engine/platform/Platform.h"
#include "sdk/Sdks.h"
#include "services/AnalyticsManager.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation {

namespace {

constexpr size_t kPurposeCount = 11;

PluginsInitializerScript* States() {
    SDKManager* root = SDKManager::Instance.get();
    return root ? root->pluginsInitializerScript.get() : nullptr;
}

InitializationProcess State() {
    PluginsInitializerScript* s = States();
    return s ? s->GDPRInitialization : InitializationProcess::None;
}

void SetStateTo(InitializationProcess state) {
    if (PluginsInitializerScript* s = States()) s->GDPRInitialization = state;
}

// Positions count from 1, and at throws std::out_of_range on a string that is too short. The loop
// stops at the first position that is not '1', so "0" gives false without a throw, while "1"
// throws when position 2 is read.
bool AllOne(const std::string& p, std::initializer_list<size_t> positions) {
    for (size_t position : positions)
        if (p.at(position - 1) != '1') return false;
    return true;
}

}  // namespace

void GDPRConsentHandler::Awake() {
    if (!Instance) Instance = this;
}

void GDPRConsentHandler::SetState(int state) {
    SetStateTo(static_cast<InitializationProcess>(state));
}

// The stricter list must be tested first, since a string that meets it also meets the shorter one.
// 11110010110 gives '1'; 11000010110 lacks positions 3 and 4 and gives '0'; 01110010110 fails both
// and keeps current.
char GDPRConsentHandler::DerivePersonalised(const std::string& p, char current) {
    if (AllOne(p, {1, 2, 3, 4, 7, 9, 10})) return '1';
    if (AllOne(p, {1, 2, 7, 9, 10})) return '0';
    return current;
}

void GDPRConsentHandler::StartGDPRConsentInitialization() {
    // Both flags are cleared so that an earlier run's timeout does not stop this one.
    IsTimedOut = false;
    DialogueWasLoadedAndShown = false;
    if (engine::Platform::network().internetReachability() ==
        engine::NetworkReachability::NotReachable) {
        SetStateTo(InitializationProcess::Failed);
        return;
    }
    GetGDPRStatus();
}

void GDPRConsentHandler::GetGDPRStatus() {
    Print::Message(Print::GDPRTag, "Getting Status...");
    SetStateTo(InitializationProcess::InProgress);

    engine::Ref<GDPRConsentHandler> self = this;
    SDKManager* root = SDKManager::Instance.get();
    // The timer is started before the request so that a request that gets no answer still ends as
    // Failed.
    if (root != nullptr)
        root->StartRequestTimeOut("GDPRConsentDialogue", static_cast<int>(kTimeOutSeconds), [self] {
            GDPRConsentHandler* h = self.get();
            // A run that has ended, or a form already on screen, is left alone, so a user who
            // reads slowly is not timed out.
            if (h == nullptr || State() != InitializationProcess::InProgress ||
                h->DialogueWasLoadedAndShown)
                return;
            h->IsTimedOut = true;
            SetStateTo(InitializationProcess::Failed);
            Print::Message(Print::GDPRTag, "IsTimedOut");
        });

    auto onUpdated = [self](std::optional<sdk::FormError> error) {
        ThreadDispatcher::Enqueue([self, error] {
            if (GDPRConsentHandler* h = self.get()) h->OnConsentInfoUpdated(error);
        });
    };
    sdk::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    if (root != nullptr && root->InTestingMode) {
        std::string id = engine::Platform::device().deviceUniqueIdentifier();
        for (char& c : id)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Print::Message(Print::GDPRTag, "ID", id);
        request.debugSettings.debugGeography = sdk::DebugGeography::EEA;
        request.debugSettings.TestDeviceHashedIds = {id};
        sdk::Sdks::consent().Update(request, onUpdated);
    } else if (!IsTimedOut) {
        sdk::Sdks::consent().Update(request, onUpdated);
        Print::Message(Print::GDPRTag, "Update");
    }
}

void GDPRConsentHandler::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
    Print::Message(Print::GDPRTag, "OnConsentInfoUpdated");
    if (error) {
        SetStateTo(InitializationProcess::Failed);
        Print::Message(Print::GDPRTag, error->Message);
        return;
    }
    if (IsTimedOut) return;
    if (sdk::Sdks::consent().IsConsentFormAvailable()) {
        Print::Message(Print::GDPRTag, "Consent Form Is Available");
        LoadConsentForm();
    } else {
        SetStateTo(InitializationProcess::Failed);
        Print::Message(Print::GDPRTag, "Consent Form Is Not Available");
    }
}

void GDPRConsentHandler::LoadConsentForm() {
    Print::Message(Print::GDPRTag, "LoadConsentForm");
    if (IsTimedOut) return;
    engine::Ref<GDPRConsentHandler> self = this;
    sdk::Sdks::consent().LoadForm(
        [self](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
            ThreadDispatcher::Enqueue([self, form, error] {
                if (GDPRConsentHandler* h = self.get()) h->OnLoadConsentForm(form, error);
            });
        });
}

void GDPRConsentHandler::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form,
                                           std::optional<sdk::FormError> error) {
    Print::Message(Print::GDPRTag, "OnLoadConsentForm");
    if (error) {
        SetStateTo(InitializationProcess::Failed);
        Print::Message(Print::GDPRTag, error->Message);
        return;
    }
    if (IsTimedOut) return;
    _consentForm = std::move(form);
    const sdk::ConsentStatus status = sdk::Sdks::consent().consentStatus();
    if (status == sdk::ConsentStatus::Required && _consentForm) {
        Print::Message(Print::GDPRTag, "Show");
        // Set before Show so the timer cannot fail the run while the form is open.
        DialogueWasLoadedAndShown = true;
        engine::Ref<GDPRConsentHandler> self = this;
        _consentForm->Show([self](std::optional<sdk::FormError> dismissError) {
            ThreadDispatcher::Enqueue([self, dismissError] {
                if (GDPRConsentHandler* h = self.get()) h->OnShowForm(dismissError);
            });
        });
    } else {
        Print::Message(Print::GDPRTag, "Consent Status", sdk::ConsentStatusName(status));
        DialogueWasLoadedAndShown = false;
        // A status other than Required counts as success with no form shown. The reload after a
        // dismissal also ends here.
        SetStateTo(InitializationProcess::Successfull);
    }
}

void GDPRConsentHandler::OnShowForm(std::optional<sdk::FormError> error) {
    if (error) {
        SetStateTo(InitializationProcess::Failed);
        Print::Message(Print::GDPRTag, error->Message);
        return;
    }
    // Set before the answer is parsed, so a malformed string is reported as an error event but
    // leaves the state at Successfull.
    SetStateTo(InitializationProcess::Successfull);
    Print::Message(Print::GDPRTag, "Consent Status",
                   sdk::ConsentStatusName(sdk::Sdks::consent().consentStatus()));
    try {
        engine::AppPreferences& prefs = engine::Platform::preferences();
        const std::string P = prefs.GetString("IABTCF_PurposeConsents", "");
        const int G = prefs.GetInt("IABTCF_gdprApplies", 0);
        Print::Message(Print::GDPRTag, "purposeConsents", P, "Length", P.size());
        Print::Message(Print::GDPRTag, "GdprApplies", G);
        // Positions the stored string does not reach stay '0': 1111001011 becomes 11110010110. A
        // twelfth character makes at throw.
        std::string padded(kPurposeCount, '0');
        if (!P.empty()) {
            for (size_t i = 0; i < P.size(); ++i) {
                padded.at(i) = P[i];
                Print::Message(Print::GDPRTag, "purposeConsents values", i, P[i]);
            }
            // Derived from P and not from the padded copy, and before the fields are assigned, so
            // a string that is too short for the test throws and leaves the earlier answer in
            // place.
            const char derived = DerivePersonalised(P, ispersonlizd);
            purposeConsentsDefault = padded;
            ispersonlizd = derived;
            purposeOneString = purposeConsentsDefault.front();
            if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
                analytics->SetConsentParameters(G, ispersonlizd);
        } else {
            // An empty string stores eleven zeros, keeps the flag and sends nothing to the
            // analytics manager.
            purposeConsentsDefault = padded;
        }
        Print::Message(Print::GDPRTag, "purposeConsents", P, "GdprApplies", G);
        Print::Message(Print::GDPRTag, "ispersonalized ads", ispersonlizd);
    } catch (const std::exception& e) {
        // A string longer than the purposes there are, or too short for those tested.
        AnalyticsManager::SendErrorsEvent(std::string("On OnShowForm : ") + e.what());
    }
    // If the status is still Required after the dismissal, this load leads to the form being shown
    // again.
    if (!IsTimedOut) LoadConsentForm();
}

void GDPRConsentHandler::ResetConsentInformation() {
    sdk::Sdks::consent().Reset();
}

}  // namespace NorvaneMediation
