/*
 * Reads a JSON object with two optional sections, checks it, and copies the values into a facade
 * when one is given. A load walks the document twice through ReadServicesContent: first with a
 * null facade, so that problems only collect in the error list, then with the real facade if
 * nothing was added to that list. Both walks share ReadDefaults, a template that fills either a
 * Scratch or the facade. The calling order goes to the static AdsOrderScriptable::Authored()
 * instead, which CreateServicesRoot reads once while building, so a load has to come before that
 * call to affect it.
 */
#include "services/ServicesContent.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentValidators.h"
#include "services/AdsOrderScriptable.h"
#include "services/CustomAdsScript.h"

namespace NorvaneMediation {

using engine::content::JsonReader;

namespace {

// Precondition: the key exists, because nlohmann's const operator[] does not allow a missing one;
// callers test Has first. The check is on the JSON type, so 3 passes while 3.0 is reported as a
// wrong type. On failure `out` keeps its value.
bool WholeNumber(const JsonReader& r, std::string_view key, int64_t& out) {
    const nlohmann::json& v = r.json()[std::string(key)];
    if (!v.is_number_integer()) {
        r.ErrorAt(key, std::string("wrong type: expected a whole number, found ") + v.type_name());
        return false;
    }
    out = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
    return true;
}

// Same precondition as WholeNumber, but integers pass too: 20 is read as 20.0.
bool Number(const JsonReader& r, std::string_view key, double& out) {
    const nlohmann::json& v = r.json()[std::string(key)];
    if (!v.is_number()) {
        r.ErrorAt(key, std::string("wrong type: expected a number, found ") + v.type_name());
        return false;
    }
    out = v.get<double>();
    return true;
}

// Where validation alone writes: the facade's remote-value fields, nothing else.
struct Scratch {
    // ReadDefaults names these fields on both Scratch and CustomAdsScript, so names must match.
    // The types matter as well: its lambdas take bool&, double&, long& and int&, and a field of
    // another type would not bind.
    bool REVIEW_BOOL = false, SHOW_VERBOSE = false, DIRECT_IN_GAME = false, MEMORY_ADVISOR = true,
         AD_ON_NEXT_BTN = false, FILLER_FREE_FIRST = false, BULLET_PERKS = false,
         MAIN_MENU_TUT = false, CHEST_AND_KEY_SHOW = false, WIN_SCREEN_AD_SHOW = false,
         CASH_SHOP_TYPE_REWARDED = false, SHOW_ACHIEVEMENT = false, SHOW_DAILY_REWARD = false;
    double START_AD_TIME = -1.0, AD_TIME = 20.0;
    long AD_TYPE = 1, ADS_LOADING_STRATEGY = 0;
    int PLAY_BTN_MOD = 0, RATE_US_LEVEL = 0, WIN_SCREEN_SPECIAL_CASE = 0;
    std::string MEMORY_ADVISOR_VALUES;
};

// Declared here because ReadServicesContent calls it before its definition, which sits in the
// second unnamed namespace block; within one source file both blocks are the same namespace.
template <class Fields>
void ReadDefaults(const JsonReader& d, Fields& f);

}  // namespace

// The two sections are checked independently: a bad entry in the order does not stop the defaults
// from being checked, so one walk can report problems in both. Only a root or `remoteDefaults` of
// the wrong type ends the walk early, since lookups by key need an object.
void ReadServicesContent(const JsonReader& root, CustomAdsScript* facade) {
    if (!root.isObject()) {
        root.Error(std::string("wrong type: expected an object, found ") + root.json().type_name());
        return;
    }
    root.OnlyFields({"remoteDefaults", "adsCallingOrder"});
    if (root.Has("adsCallingOrder")) {
        std::vector<std::string> order;
        root.ForEach("adsCallingOrder", [&order](const JsonReader& e, size_t) {
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string.
            const std::string name = e.json().is_string() ? e.json().get<std::string>() : "";
            const auto& known = AdsOrderScriptable::RequestNames();
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                std::string list;
                for (std::string_view k : known)
                    list += (list.empty() ? "" : ", ") + std::string(k);
                e.Error("unknown value: expected one of: " + list);
                return;
            }
            // File order is kept, and a name listed twice is stored twice.
            order.push_back(name);
        });
        // Assigned even when the array is empty, which is not the same as leaving the key out:
        // without the key, Authored() keeps what it had. On a validating walk the list is simply
        // dropped.
        if (facade != nullptr) AdsOrderScriptable::Authored() = order;
    }
    if (!root.Has("remoteDefaults")) return;
    const JsonReader d = root.Child("remoteDefaults");
    if (!d.isObject()) {
        d.Error(std::string("wrong type: expected an object, found ") + d.json().type_name());
        return;
    }
    // A new key has to be added here, in ReadDefaults, in Scratch and in the facade.
    d.OnlyFields({"Reviewbool",
                  "ShowVerbose",
                  "StartAdTime",
                  "AdTime",
                  "AdType",
                  "DirectInGame",
                  "MemoryAdvisor",
                  "MemoryAdvisorValues",
                  "AdsLoadingStrategy",
                  "PlayBtnMod",
                  "AdOnNextBtn",
                  "FillerFreeFirst",
                  "BulletPerks",
                  "MainMenuTut",
                  "RateUsLevel",
                  "ChestAndKeyShow",
                  "WinScreenSpecialCase",
                  "WinScreenAdShow",
                  "CashShopTypeRewarded",
                  "ShowAchievement",
                  "ShowDailyReward"});
    if (facade != nullptr) {
        ReadDefaults(d, *facade);
    } else {
        // Discarded at the end of the block, so the only lasting result of this branch is the
        // reported errors.
        Scratch scratch;
        ReadDefaults(d, scratch);
    }
}

namespace {

// A key that is absent leaves its field alone, so the facade keeps its own starting value for it.
template <class Fields>
void ReadDefaults(const JsonReader& d, Fields& f) {
    auto flag = [&](const char* key, bool& field) {
        if (d.Has(key)) field = d.Bool(key);
    };
    // Times: -1 may mean "never" where the field says so, nothing below that.
    auto number = [&](const char* key, double& field, double lowest) {
        double v = 0;
        if (!d.Has(key) || !Number(d, key, v)) return;
        // StartAdTime has a lowest of -1, so -1 and 0 are stored and -2 is reported; AdTime has a
        // lowest of 0, so -1 is already an error. A rejected value leaves the field unchanged. The
        // message knows just the limits -1 and 0, so a caller with another limit needs new
        // wording.
        if (v < lowest)
            d.ErrorAt(key, "value out of range: " + d.json()[key].dump() + " is below " +
                               (lowest < 0 ? "-1" : "0"));
        else
            field = v;
    };
    auto whole = [&](const char* key, long& field) {
        int64_t v = 0;
        if (d.Has(key) && WholeNumber(d, key, v)) field = static_cast<long>(v);
    };
    auto count = [&](const char* key, int& field) {
        if (d.Has(key)) field = d.Int(key);
    };
    flag("Reviewbool", f.REVIEW_BOOL);
    flag("ShowVerbose", f.SHOW_VERBOSE);
    number("StartAdTime", f.START_AD_TIME, -1.0);
    number("AdTime", f.AD_TIME, 0.0);
    whole("AdType", f.AD_TYPE);
    flag("DirectInGame", f.DIRECT_IN_GAME);
    flag("MemoryAdvisor", f.MEMORY_ADVISOR);
    if (d.Has("MemoryAdvisorValues")) f.MEMORY_ADVISOR_VALUES = d.String("MemoryAdvisorValues");
    whole("AdsLoadingStrategy", f.ADS_LOADING_STRATEGY);
    count("PlayBtnMod", f.PLAY_BTN_MOD);
    flag("AdOnNextBtn", f.AD_ON_NEXT_BTN);
    flag("FillerFreeFirst", f.FILLER_FREE_FIRST);
    flag("BulletPerks", f.BULLET_PERKS);
    flag("MainMenuTut", f.MAIN_MENU_TUT);
    count("RateUsLevel", f.RATE_US_LEVEL);
    flag("ChestAndKeyShow", f.CHEST_AND_KEY_SHOW);
    count("WinScreenSpecialCase", f.WIN_SCREEN_SPECIAL_CASE);
    flag("WinScreenAdShow", f.WIN_SCREEN_AD_SHOW);
    flag("CashShopTypeRewarded", f.CASH_SHOP_TYPE_REWARDED);
    flag("ShowAchievement", f.SHOW_ACHIEVEMENT);
    flag("ShowDailyReward", f.SHOW_DAILY_REWARD);
}

}  // namespace

bool LoadServicesContent(CustomAdsScript& facade, engine::content::ContentErrors& errors) {
    const std::filesystem::path file = engine::content::ContentPath(kServicesContentFile);
    // A missing file counts as success and leaves the facade with the values it has.
    if (!std::filesystem::exists(file)) return true;
    // The list may already hold errors from elsewhere, so the test below compares counts instead
    // of asking for an empty list: 2 before and 2 after goes on to the second walk, 2 before and 3
    // after fails.
    const size_t before = errors.size();
    auto doc = engine::content::ReadJsonFile(file, errors, kServicesContentFile);
    if (!doc) return false;
    // Read into a copy first, so a broken file leaves the facade's values as they were.
    ReadServicesContent(JsonReader(*doc, errors, kServicesContentFile), nullptr);
    if (errors.size() != before) return false;
    ReadServicesContent(JsonReader(*doc, errors, kServicesContentFile), &facade);
    return true;
}

// The null facade means that a content check changes neither a facade nor the authored order.
void RegisterServicesContentValidator() {
    engine::content::ContentValidators::Register(
        kServicesContentFile, [](const JsonReader& root) { ReadServicesContent(root, nullptr); });
}

}  // namespace NorvaneMediation
