#include "engine/platform/SdkProfiles.h"

namespace engine {

using content::JsonReader;

namespace {

constexpr float kMaxSeconds = 1.0e7f;

bool RequireObject(const JsonReader& r) {
    if (r.isObject()) return true;
    r.Error(std::string("wrong type: expected an object, found ") + r.json().type_name());
    return false;
}

double Seconds(const JsonReader& r, std::string_view key, double fallback) {
    return r.Has(key) ? r.Float(key, 0.0f, kMaxSeconds) : fallback;
}

void ReadConsent(const JsonReader& c, ConsentProfile& p) {
    if (!RequireObject(c)) return;
    c.OnlyFields({"update", "updateError", "updateSeconds", "formAvailable", "formRequired",
                  "loadSeconds", "loadError", "userSecondsOnForm", "showError", "purposeConsents",
                  "gdprApplies"});
    if (c.Has("update")) p.updateSucceeds = c.EnumIndex("update", {"success", "error"}) == 0;
    p.updateError = c.OptString("updateError", p.updateError);
    p.updateSeconds = Seconds(c, "updateSeconds", p.updateSeconds);
    p.formAvailable = c.OptBool("formAvailable", p.formAvailable);
    p.formRequired = c.OptBool("formRequired", p.formRequired);
    p.loadSeconds = Seconds(c, "loadSeconds", p.loadSeconds);
    p.loadError = c.OptString("loadError", p.loadError);
    p.userSecondsOnForm = Seconds(c, "userSecondsOnForm", p.userSecondsOnForm);
    p.showError = c.OptString("showError", p.showError);
    // Any text is allowed on purpose: the game must cope with odd strings the form writes.
    p.purposeConsents = c.OptString("purposeConsents", p.purposeConsents);
    if (c.Has("gdprApplies")) p.gdprApplies = c.Int("gdprApplies", 0, 1);
}

void ReadRemoteConfig(const JsonReader& r, RemoteConfigProfile& p) {
    if (!RequireObject(r)) return;
    r.OnlyFields({"dependencyStatus", "dependencySeconds", "fetch", "fetchSeconds",
                  "throttledForSeconds", "activates", "values"});
    if (r.Has("dependencyStatus"))
        p.dependencyStatus =
            r.Enum("dependencyStatus",
                   {"available", "unavailableDisabled", "unavailableInvalid", "unavailableMissing",
                    "unavailablePermission", "unavailableUpdaterequired", "unavailableUpdating",
                    "unavailableOther"});
    p.dependencySeconds = Seconds(r, "dependencySeconds", p.dependencySeconds);
    if (r.Has("fetch")) p.fetch = r.Enum("fetch", {"success", "throttled", "error", "pending"});
    p.fetchSeconds = Seconds(r, "fetchSeconds", p.fetchSeconds);
    p.throttledForSeconds = Seconds(r, "throttledForSeconds", p.throttledForSeconds);
    p.activates = r.OptBool("activates", p.activates);
    if (r.Has("values")) {
        const JsonReader v = r.Child("values");
        if (RequireObject(v)) {
            for (auto it = v.json().begin(); it != v.json().end(); ++it) {
                if (it->is_string() || it->is_number() || it->is_boolean())
                    p.values[it.key()] = *it;
                else
                    v.ErrorAt(it.key(),
                              std::string("wrong type: expected a string, number or boolean, "
                                          "found ") +
                                  it->type_name());
            }
        }
    }
}

void ReadNotifications(const JsonReader& n, NotificationsProfile& p) {
    if (!RequireObject(n)) return;
    n.OnlyFields({"permission", "answerSeconds", "channelEnabled"});
    if (n.Has("permission"))
        p.permission = n.Enum("permission", {"allowed", "denied", "deniedAndDontAskAgain"});
    p.answerSeconds = Seconds(n, "answerSeconds", p.answerSeconds);
    p.channelEnabled = n.OptBool("channelEnabled", p.channelEnabled);
}

}  // namespace

void ReadSdkProfiles(const JsonReader& root, SdkProfiles& out) {
    if (!root.isObject()) return;
    if (root.Has("consent")) ReadConsent(root.Child("consent"), out.consent);
    if (root.Has("remoteConfig")) ReadRemoteConfig(root.Child("remoteConfig"), out.remoteConfig);
    if (root.Has("notifications"))
        ReadNotifications(root.Child("notifications"), out.notifications);
}

}  // namespace engine
