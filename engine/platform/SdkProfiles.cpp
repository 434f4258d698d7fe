/*
 * Fills the typed SDK profiles from a JSON simulation profile. ReadSdkProfiles hands each section
 * that is present to its own reader, and the ads section goes down through the networks to the
 * single formats. Each section reader first requires an object, then names the fields it knows,
 * then overwrites the matching members in place, so an absent key leaves the value the profile
 * already had. Problems are reported through the JsonReader and do not stop the remaining sections
 * from being read.
 */
#include "engine/platform/SdkProfiles.h"

namespace engine {

using content::JsonReader;

namespace {

// The upper limit for every duration read through Seconds: ten million seconds, about 115 days.
constexpr float kMaxSeconds = 1.0e7f;

// Reports the wrong type at the reader's own path and returns false, so the caller leaves before
// touching its profile and the whole section keeps its values.
bool RequireObject(const JsonReader& r) {
    if (r.isObject()) return true;
    r.Error(std::string("wrong type: expected an object, found ") + r.json().type_name());
    return false;
}

// Callers pass the member's current value as the fallback, which is how an absent duration keeps
// its default. A present one is read with the range 0 to kMaxSeconds.
double Seconds(const JsonReader& r, std::string_view key, double fallback) {
    return r.Has(key) ? r.Float(key, 0.0f, kMaxSeconds) : fallback;
}

void ReadConsent(const JsonReader& c, ConsentProfile& p) {
    if (!RequireObject(c)) return;
    c.OnlyFields({"update", "updateError", "updateSeconds", "formAvailable", "formRequired",
                  "loadSeconds", "loadError", "userSecondsOnForm", "showError", "purposeConsents",
                  "gdprApplies"});
    // The result is the position in the list, so "success" must stay first: index 0 means the
    // update succeeds.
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
    // Enum is given no fallback, so the Has test is what keeps the default when the key is absent.
    // The other enumerated fields follow the same pattern.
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
                // Strings, numbers and booleans are stored as they are, with their JSON type. A
                // null, list or object is reported under its own key and left out, while the other
                // values still go in. Keys already in p.values are overwritten, and those not
                // named here stay.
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

void ReadReview(const JsonReader& r, ReviewProfile& p) {
    if (!RequireObject(r)) return;
    r.OnlyFields({"request", "requestSeconds", "launch", "launchSeconds"});
    if (r.Has("request")) p.request = r.Enum("request", {"ready", "notReady", "fails"});
    p.requestSeconds = Seconds(r, "requestSeconds", p.requestSeconds);
    if (r.Has("launch")) p.launch = r.Enum("launch", {"succeeds", "fails", "noOperation"});
    p.launchSeconds = Seconds(r, "launchSeconds", p.launchSeconds);
}

// Reads one format for either kind of advertisement. The banner flag selects the accepted fields:
// banners have refreshSeconds, the others have show and watchSeconds. It also decides whether
// "hide" may be listed under throws.
void ReadAdFormat(const JsonReader& f, AdFormatProfile& p, bool banner) {
    if (!RequireObject(f)) return;
    if (banner)
        f.OnlyFields({"fill", "errorCode", "loadSeconds", "paidValue", "currency", "refreshSeconds",
                      "throws"});
    else
        f.OnlyFields({"fill", "errorCode", "loadSeconds", "show", "watchSeconds", "paidValue",
                      "currency", "throws"});
    if (f.Has("throws")) {
        const JsonReader t = f.Child("throws");
        const char* expected = banner ? "expected a list of \"show\" and \"hide\""
                                      : "expected a list holding \"show\"";
        if (!t.isArray()) {
            t.Error(std::string("wrong type: ") + expected);
        } else {
            // Entries are checked one by one, so a bad one is reported at its own position and the
            // good ones are kept. They are added to what p.throws already holds, and an empty list
            // is accepted and adds nothing.
            for (size_t i = 0; i < t.json().size(); ++i) {
                const JsonReader e = t.Element(i);
                // Comparing the JSON value with a text is false for any other type, so the
                // conversion to a string below runs only on strings.
                if (e.json() == "show" || (banner && e.json() == "hide"))
                    p.throws.push_back(e.json().get<std::string>());
                else
                    e.Error(std::string("wrong value: ") + expected);
            }
        }
    }
    // Must be read before fill, because a fill of false takes its code from here. With errorCode 7
    // and fill false the outcome list becomes {7}; in the other order it would get the earlier
    // code, 3 by default.
    if (f.Has("errorCode")) p.errorCode = f.Int("errorCode", 1, 1000000);
    if (f.Has("fill")) {
        const JsonReader fill = f.Child("fill");
        const nlohmann::json& j = fill.json();
        // The form of the value decides its meaning. True gives {0}, a load that fills, and false
        // gives the error code. A JSON boolean is not a number, so 1 is read below as a chance of
        // 1 and not as true.
        if (j.is_boolean()) {
            p.fill = {j.get<bool>() ? 0 : p.errorCode};
        } else if (j.is_number()) {
            const double chance = j.get<double>();
            // The ends are allowed: 0 and 1 are both valid chances. A valid chance sets fillChance
            // and leaves the outcome list alone; one out of range is reported and changes neither.
            if (chance < 0.0 || chance > 1.0)
                fill.Error("value out of range: a chance of a fill from 0 to 1");
            else
                p.fillChance = chance;
        } else if (j.is_array() && !j.empty()) {
            // The list replaces the default outcome instead of extending it, so it is emptied
            // first. ["fill", 3, "fill"] becomes {0, 3, 0}: a fill, a failure with code 3, then a
            // fill again.
            p.fill.clear();
            for (size_t i = 0; i < j.size(); ++i) {
                const JsonReader e = fill.Element(i);
                if (e.json().is_string() && e.json().get<std::string>() == "fill")
                    p.fill.push_back(0);
                else if (e.json().is_number_integer() && e.json().get<int64_t>() >= 1 &&
                         e.json().get<int64_t>() <= 1000000)
                    p.fill.push_back(e.json().get<int>());
                else
                    e.Error("wrong type: expected \"fill\" or an error code from 1 to 1000000");
            }
        } else {
            fill.Error(
                "wrong type: expected true, false, a chance from 0 to 1 or a non-empty list of "
                "\"fill\" and error codes");
        }
    }
    p.loadSeconds = Seconds(f, "loadSeconds", p.loadSeconds);
    if (f.Has("show")) {
        const JsonReader show = f.Child("show");
        // Shared by the single-text and list forms below, so both accept the same three outcomes.
        auto outcome = [](const JsonReader& e) {
            return e.json().is_string() && (e.json() == "watched" || e.json() == "closedEarly" ||
                                            e.json() == "failsToShow");
        };
        const char* expected = "expected \"watched\", \"closedEarly\" or \"failsToShow\"";
        // A single text is shorthand for a list of one. When it is not a known outcome it is
        // reported and the list in the profile stays as it was.
        if (show.json().is_string()) {
            if (outcome(show))
                p.show = {show.json().get<std::string>()};
            else
                show.Error(std::string("wrong value: ") + expected);
        } else if (show.isArray() && !show.json().empty()) {
            // Cleared so that the authored outcomes replace the default "watched" rather than
            // follow it.
            p.show.clear();
            for (size_t i = 0; i < show.json().size(); ++i) {
                const JsonReader e = show.Element(i);
                if (outcome(e))
                    p.show.push_back(e.json().get<std::string>());
                else
                    e.Error(std::string("wrong value: ") + expected);
            }
        } else {
            show.Error(std::string("wrong type: ") + expected + " or a non-empty list of them");
        }
    }
    p.watchSeconds = Seconds(f, "watchSeconds", p.watchSeconds);
    if (f.Has("paidValue")) p.paidValue = f.Float("paidValue", 0.0f, 1000.0f);
    if (f.Has("currency")) {
        p.currency = f.String("currency");
        // The length is checked only when the raw value is a string, so a wrong type does not also
        // draw a complaint about its length. "EURO" has four characters and is reported, but it
        // has already been stored in the profile.
        if (f.json()["currency"].is_string() && p.currency.size() != 3)
            f.ErrorAt("currency", "value out of range: a three-letter currency code");
    }
    p.refreshSeconds = Seconds(f, "refreshSeconds", p.refreshSeconds);
}

// Reads one network and its formats. hasAppOpen is false for the mediation network, where appOpen
// is left out of the known fields and is not read even if present.
void ReadAdNetwork(const JsonReader& n, AdNetworkProfile& p, bool hasAppOpen) {
    if (!RequireObject(n)) return;
    if (hasAppOpen)
        n.OnlyFields({"init", "initSeconds", "offlineErrorCode", "appOpen", "banner",
                      "squareBanner", "interstitial", "rewarded"});
    else
        n.OnlyFields({"init", "initSeconds", "offlineErrorCode", "banner", "squareBanner",
                      "interstitial", "rewarded"});
    if (n.Has("init")) p.init = n.Enum("init", {"completes", "throws", "never"});
    // Negative codes are allowed here, unlike a format's errorCode, which starts at 1: the
    // mediation network's default is -1009.
    if (n.Has("offlineErrorCode"))
        p.offlineErrorCode = n.Int("offlineErrorCode", -1000000, 1000000);
    p.initSeconds = Seconds(n, "initSeconds", p.initSeconds);
    if (hasAppOpen && n.Has("appOpen")) ReadAdFormat(n.Child("appOpen"), p.appOpen, false);
    // Both banner formats pass true, which gives them the banner field set; the full-screen
    // formats pass false.
    if (n.Has("banner")) ReadAdFormat(n.Child("banner"), p.banner, true);
    if (n.Has("squareBanner")) ReadAdFormat(n.Child("squareBanner"), p.squareBanner, true);
    if (n.Has("interstitial")) ReadAdFormat(n.Child("interstitial"), p.interstitial, false);
    if (n.Has("rewarded")) ReadAdFormat(n.Child("rewarded"), p.rewarded, false);
}

void ReadAds(const JsonReader& a, AdsProfile& p) {
    if (!RequireObject(a)) return;
    a.OnlyFields({"network", "mediation"});
    if (a.Has("network")) ReadAdNetwork(a.Child("network"), p.network, true);
    // The profile is changed in place, so a mediation section without offlineErrorCode keeps its
    // own -1009 and not the 2 of the first network.
    if (a.Has("mediation")) ReadAdNetwork(a.Child("mediation"), p.mediation, false);
}

}  // namespace

// Pass in a profile that already holds its defaults: sections absent from the root are not
// touched, and nothing is reset here. A root that is not an object returns without a report from
// this function, unlike a section of the wrong type.
void ReadSdkProfiles(const JsonReader& root, SdkProfiles& out) {
    if (!root.isObject()) return;
    if (root.Has("ads")) ReadAds(root.Child("ads"), out.ads);
    if (root.Has("consent")) ReadConsent(root.Child("consent"), out.consent);
    if (root.Has("remoteConfig")) ReadRemoteConfig(root.Child("remoteConfig"), out.remoteConfig);
    if (root.Has("notifications"))
        ReadNotifications(root.Child("notifications"), out.notifications);
    if (root.Has("review")) ReadReview(root.Child("review"), out.review);
}

}  // namespace engine
