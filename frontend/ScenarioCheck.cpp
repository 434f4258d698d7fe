// The checks a scenario passes before anything of it runs, kept apart from the runner so that a
// fuzz program can check scenarios without the game around it.
#include "frontend/ScenarioCheck.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/ScenarioRunner.h"

namespace frontend {

namespace {
using nlohmann::json;

// CheckScenario refuses a top-level key that is not in this set, so a misspelt field fails the
// scenario instead of being ignored. The refusal's text spells the same list out by hand; a new
// field goes into both places.
const std::set<std::string> kTopFields = {"description", "seed",    "frameTime", "screen", "store",
                                          "remote",      "profile", "replay",    "until",  "steps"};
// The keys that say what a condition looks at. CheckCondition lets exactly one through, which is
// why ScenarioRun::Holds can take the first one it finds without asking about the rest.
const std::set<std::string> kConditionKeys = {"scene", "visible", "interactable", "text",
                                              "store", "session", "remote"};
// The keys above plus the comparisons and "not". A key added to kConditionKeys has to stand here
// too, or CheckCondition refuses it before it is counted.
const std::set<std::string> kConditionFields = {"scene",    "visible", "interactable", "text",
                                                "store",    "session", "remote",       "equals",
                                                "contains", "atLeast", "not"};

// Throws at the first rule broken, so each later check may rely on the earlier ones having passed.
// This is a plain function: the field and the reason are built even when ok is true, so both must
// be valid to evaluate on success as well.
void Require(bool ok, int step, const std::string& field, const std::string& reason) {
    if (!ok) throw BadScenario{step, field, reason};
}

// A run is bounded: no step may ask for more than a day of frames or seconds.
constexpr double kMostFrames = 60.0 * 60 * 60 * 24;
// At 60 frames a second this is the same length as kMostFrames: 86400 s times 60 is 5184000
// frames. A scenario with a shorter frameTime gets more frames out of the same seconds.
constexpr double kMostSeconds = 60.0 * 60 * 24;

// An absent field passes, so a caller that needs it calls Require first. Whether a number is whole
// goes by how it is written: 5 passes, while 5.0 and 5e0 are refused because the parser keeps them
// as floating point. Both ends of the range are allowed.
void CheckNumber(const json& step, int index, const char* field, bool whole, double min,
                 double max) {
    if (!step.contains(field)) return;
    const json& v = step[field];
    Require(v.is_number() && (!whole || v.is_number_integer()), index, field,
            whole ? "must be a whole number" : "must be a number");
    const double d = v.get<double>();
    Require(d >= min, index, field, "must be at least " + json(min).dump());
    Require(d <= max, index, field, "must be at most " + json(max).dump());
}

// `required` decides only about an absent field. One that is present has to be a non-empty string
// either way, so an optional path cannot be given as an empty one.
void CheckString(const json& step, int index, const char* field, bool required) {
    if (!step.contains(field)) {
        Require(!required, index, field, "is required");
        return;
    }
    Require(step[field].is_string() && !step[field].get<std::string>().empty(), index, field,
            "must be a non-empty string");
}

void CheckBool(const json& step, int index, const char* field) {
    if (step.contains(field))
        Require(step[field].is_boolean(), index, field, "must be true or false");
}

// The shape is settled before the loop reads the elements, since get<double>() throws on anything
// but a number or a boolean. For the screen's range of 16 to 8192, [1280, 720] passes and [1280,
// 8] is refused for its second element.
void CheckPair(const json& v, int index, const std::string& field, bool whole, double min,
               double max, const std::string& shape) {
    Require(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
                (!whole || (v[0].is_number_integer() && v[1].is_number_integer())),
            index, field, "must be " + shape);
    for (const json& e : v)
        Require(e.get<double>() >= min && e.get<double>() <= max, index, field,
                "each must lie between " + json(min).dump() + " and " + json(max).dump());
}

// Used for the "condition" of until and expect steps and for the "until" of a bot step. `field` is
// the path so far, so a problem inside is named as "condition.atLeast", say.
void CheckCondition(const json& c, int index, const std::string& field) {
    Require(c.is_object(), index, field, "must be an object");
    int keys = 0;
    for (auto it = c.begin(); it != c.end(); ++it) {
        Require(kConditionFields.count(it.key()) > 0, index, field + "." + it.key(),
                "is not a condition field (scene, visible, interactable, text, store, session, "
                "remote, equals, contains, atLeast, not)");
        // Counts the subjects: {"scene": ..., "visible": ...} ends at 2 and {"equals": 3} at 0,
        // and both are refused below.
        if (kConditionKeys.count(it.key())) {
            ++keys;
            Require(it->is_string(), index, field + "." + it.key(), "must be a string");
        }
    }
    Require(keys == 1, index, field,
            "must name exactly one of scene, visible, interactable, text, store, session, remote");
    if (c.contains("contains"))
        Require(c["contains"].is_string(), index, field + ".contains", "must be a string");
    if (c.contains("atLeast"))
        Require(c["atLeast"].is_number(), index, field + ".atLeast", "must be a number");
    if (c.contains("not"))
        Require(c["not"].is_boolean(), index, field + ".not", "must be a boolean");
    // Scene, visible and interactable answer yes or no by themselves; the other four yield a value
    // and need something to compare it with. "equals" may be of any JSON type, so only its
    // presence is asked for.
    if (c.contains("text") || c.contains("store") || c.contains("session") || c.contains("remote"))
        Require(c.contains("equals") || c.contains("contains") || c.contains("atLeast"), index,
                field, "needs equals, contains or atLeast");
}

void CheckFramesStep(const json& step, int n) {
    // CheckNumber lets an absent field pass, so the presence is asked for separately here, as in
    // the seconds step.
    Require(step.contains("count"), n, "count", "is required");
    CheckNumber(step, n, "count", true, 1, kMostFrames);
}

void CheckSecondsStep(const json& step, int n) {
    Require(step.contains("seconds"), n, "seconds", "is required");
    CheckNumber(step, n, "seconds", false, 0, kMostSeconds);
}

// Serves both until and expect. A timeout gets this far only for until: the field set of expect
// does not have it, and CheckScenario tests the set before calling here.
void CheckConditionStep(const json& step, int n) {
    Require(step.contains("condition"), n, "condition", "is required");
    CheckCondition(step["condition"], n, "condition");
    CheckNumber(step, n, "timeout", false, 0, kMostSeconds);
}

void CheckPathStep(const json& step, int n) {
    CheckString(step, n, "path", true);
}

// The path may be left out because the runner then chooses a fire control itself.
void CheckFireStep(const json& step, int n) {
    CheckString(step, n, "path", false);
    CheckNumber(step, n, "hold", true, 1, kMostFrames);
}

// Without a path the runner lets go of all that earlier press steps still hold.
void CheckReleaseStep(const json& step, int n) {
    CheckString(step, n, "path", false);
}

void CheckDragStep(const json& step, int n) {
    CheckString(step, n, "path", true);
    Require(step.contains("by"), n, "by", "is required: [dx, dy] in pixels");
    // Negative distances are allowed, as a drag may go either way along both axes.
    CheckPair(step["by"], n, "by", false, -100000, 100000, "[dx, dy] in pixels");
    CheckNumber(step, n, "frames", true, 1, 10000);
}

// All three are optional: the runner takes a missing axis as 0 and a missing frame count as 1.
void CheckLookStep(const json& step, int n) {
    CheckNumber(step, n, "x", false, -1000, 1000);
    CheckNumber(step, n, "y", false, -1000, 1000);
    CheckNumber(step, n, "frames", true, 1, kMostFrames);
}

void CheckAutoplayStep(const json& step, int n) {
    CheckNumber(step, n, "timeout", false, 1, kMostSeconds);
}

void CheckBotStep(const json& step, int n) {
    Require(step.contains("until"), n, "until", "is required: the condition the bot plays for");
    CheckCondition(step["until"], n, "until");
    CheckNumber(step, n, "timeout", false, 0, kMostSeconds);
}

void CheckDialogStep(const json& step, int n) {
    CheckString(step, n, "button", true);
}

void CheckSnapshotStep(const json& step, int n) {
    CheckString(step, n, "name", true);
}

void CheckRelaunchStep(const json& step, int n) {
    // At most 8784 hours, a leap year. The fraction may be used: 0.5 puts the clock half an hour
    // on.
    CheckNumber(step, n, "hours", false, 0, 24.0 * 366);
}

void CheckScreenshotStep(const json& step, int n) {
    CheckString(step, n, "file", true);
    CheckBool(step, n, "overlay");
}

// The fields each kind of step takes besides "do", and what is checked of them before anything
// runs. The runner has the same kinds, each with what it does.
struct StepCheck {
    // Holds the field names without "do", which CheckScenario lets through for every kind.
    std::set<std::string> fields;
    // Null for a kind that takes no fields, where the test against the set is all there is to
    // check.
    void (*check)(const json& step, int index) = nullptr;
};

// The keys have to match those of ScenarioRun::Kinds(). A kind that is only here passes the check
// and then makes the runner's at() throw; a kind that is only there is refused as unknown.
const std::map<std::string, StepCheck>& StepChecks() {
    static const std::map<std::string, StepCheck> kinds = {
        {"frames", {{"count"}, CheckFramesStep}},
        {"seconds", {{"seconds"}, CheckSecondsStep}},
        {"until", {{"condition", "timeout"}, CheckConditionStep}},
        {"expect", {{"condition"}, CheckConditionStep}},
        {"click", {{"path"}, CheckPathStep}},
        {"fire", {{"hold", "path"}, CheckFireStep}},
        {"press", {{"path"}, CheckPathStep}},
        {"release", {{"path"}, CheckReleaseStep}},
        {"drag", {{"path", "by", "frames"}, CheckDragStep}},
        {"look", {{"x", "y", "frames"}, CheckLookStep}},
        {"autoplay", {{"timeout"}, CheckAutoplayStep}},
        {"bot", {{"until", "timeout"}, CheckBotStep}},
        {"pause", {{}, nullptr}},
        {"resume", {{}, nullptr}},
        {"offline", {{}, nullptr}},
        {"online", {{}, nullptr}},
        {"dialog", {{"button"}, CheckDialogStep}},
        {"snapshot", {{"name"}, CheckSnapshotStep}},
        {"relaunch", {{"hours"}, CheckRelaunchStep}},
        {"screenshot", {{"file", "overlay"}, CheckScreenshotStep}},
    };
    return kinds;
}

// The names come out in alphabetical order, as the map keeps its keys sorted, and a new kind
// appears in the error text by itself.
std::string KindNames() {
    std::string names;
    for (const auto& [name, kind] : StepChecks())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

// How deep the document nests, counted without recursion: the checks and the report that follow
// walk it recursively, and a document nested thousands deep would overflow the stack there.
size_t NestingDepth(const json& doc) {
    size_t deepest = 0;
    std::vector<std::pair<const json*, size_t>> open = {{&doc, 1}};
    while (!open.empty()) {
        // A copy, not a reference: pop_back() ends the entry's life, and emplace_back() may move
        // the whole vector while the loop below still needs j and depth.
        const auto [j, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        if (j->is_structured())
            for (const json& child : *j)
                open.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// Real scenarios stay far below this. Only profile, remote and the value of an "equals" may nest
// freely, and they share the same limit.
constexpr size_t kMostNesting = 64;

}  // namespace

// The order matters. The depth comes first because what follows may walk the document recursively.
// Then the top-level keys, the values, and last the steps in their order, so the problem reported
// is the first in that sequence. On a const json, operator[] with a missing key is undefined,
// which is why a contains() stands before each lookup.
void CheckScenario(const json& s) {
    Require(NestingDepth(s) <= kMostNesting, -1, "",
            "nested deeper than " + std::to_string(kMostNesting) + " levels");
    Require(s.is_object(), -1, "", "a scenario is a JSON object");
    for (auto it = s.begin(); it != s.end(); ++it)
        Require(kTopFields.count(it.key()) > 0, -1, it.key(),
                "unknown field (description, seed, frameTime, screen, store, remote, profile, "
                "replay, until, steps)");
    // A number too large for int64_t, from 2^63 up, turns negative in the conversion, so the lower
    // bound refuses it.
    if (s.contains("seed"))
        Require(s["seed"].is_number_integer() && s["seed"].get<int64_t>() >= 0 &&
                    s["seed"].get<int64_t>() <= 0xffffffffll,
                -1, "seed", "must be a whole number from 0 to 4294967295");
    if (s.contains("frameTime"))
        Require(s["frameTime"].is_number() && s["frameTime"].get<double>() > 0 &&
                    s["frameTime"].get<double>() <= 1.0,
                -1, "frameTime", "must be a number of seconds above 0 and at most 1");
    if (s.contains("replay")) {
        Require(s["replay"].is_string() && !s["replay"].get<std::string>().empty(), -1, "replay",
                "must be the path of a recording");
        // The recording holds the start of the run; a second one would be ignored.
        for (const char* field : {"seed", "frameTime", "screen", "store", "remote", "profile"})
            Require(!s.contains(field), -1, field,
                    "cannot go with 'replay': the recording holds the run's start");
    }
    if (s.contains("until")) {
        Require(s.contains("replay"), -1, "until", "goes with 'replay' only");
        // The upper bound, 1073741824, fits an int, which is how the runner reads the field.
        // Negative numbers are refused because the runner uses -1 for "play to the end".
        Require(s["until"].is_number_integer() && s["until"].get<int64_t>() >= 0 &&
                    s["until"].get<int64_t>() <= (1 << 30),
                -1, "until", "must be a frame number of 0 or more");
    }
    if (s.contains("screen"))
        CheckPair(s["screen"], -1, "screen", true, 16, 8192, "[width, height] in pixels");
    if (s.contains("store")) {
        Require(s["store"].is_array(), -1, "store", "must be a list of {key, type, value}");
        for (size_t i = 0; i < s["store"].size(); ++i) {
            const json& e = s["store"][i];
            const std::string f = "store[" + std::to_string(i) + "]";
            // With the three keys known to be present, a size of 3 means there is no fourth, so an
            // unknown key in an entry is refused here too.
            Require(e.is_object() && e.contains("key") && e["key"].is_string() &&
                        e.contains("type") && e.contains("value") && e.size() == 3,
                    -1, f, "must be {\"key\": string, \"type\": int|float|string, \"value\": ...}");
            const std::string type = e["type"].is_string() ? e["type"].get<std::string>() : "";
            Require(type == "int" || type == "float" || type == "string", -1, f + ".type",
                    "must be \"int\", \"float\" or \"string\"");
            // A float entry may be written as 3, but an int entry may not be written as 3.0.
            const json& v = e["value"];
            Require(type == "int" ? v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                        v.get<int64_t>() <= INT32_MAX
                    : type == "float" ? v.is_number()
                                      : v.is_string(),
                    -1, f + ".value", "is not of type " + type);
        }
    }
    if (s.contains("remote")) Require(s["remote"].is_object(), -1, "remote", "must be an object");
    if (s.contains("profile"))
        Require(s["profile"].is_object(), -1, "profile", "must be a simulation profile object");
    // Needed beside "replay" as well: the steps run from where the recording leaves the game.
    Require(s.contains("steps") && s["steps"].is_array(), -1, "steps", "must be a list of steps");
    const json& steps = s["steps"];
    // A scenario with no steps would pass while checking nothing.
    Require(!steps.empty(), -1, "steps", "is empty: a scenario needs at least one step");
    for (size_t i = 0; i < steps.size(); ++i) {
        // Steps are numbered from 0 in errors, as in the runner's report.
        const int n = static_cast<int>(i);
        const json& step = steps[i];
        Require(step.is_object(), n, "", "a step is an object with a \"do\" field");
        Require(step.contains("do") && step["do"].is_string(), n, "do",
                "is required: the step's kind");
        const std::string kind = step["do"];
        // May be end(); it is followed only after the next Require has passed.
        const auto known = StepChecks().find(kind);
        Require(known != StepChecks().end(), n, "do",
                "unknown step kind '" + kind + "' (" + KindNames() + ")");
        for (auto it = step.begin(); it != step.end(); ++it)
            Require(it.key() == "do" || known->second.fields.count(it.key()) > 0, n, it.key(),
                    "is not a field of a '" + kind + "' step");
        if (known->second.check != nullptr) known->second.check(step, n);
    }
}

// Copies well-formed UTF-8 and writes each byte that is not part of it as \xNN. Texts go through
// here before they enter a report, since dumping a json string that is not UTF-8 throws. 'a',
// 0xc3, 'b' becomes a\xc3b: 0xc3 announces two bytes, but 'b' does not continue it.
std::string ScenarioRunner::Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        // The length the first byte announces. A continuation byte (0x80 to 0xbf) at this place,
        // or 0xf8 and up, gives 0 and is escaped.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 0;
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k)
            ok = (p[i + k] & 0xc0) == 0x80;
        // Overlong forms and surrogates are not UTF-8 either.
        if (ok && len == 2) ok = c >= 0xc2;
        if (ok && len == 3)
            ok = !(c == 0xe0 && p[i + 1] < 0xa0) && !(c == 0xed && p[i + 1] >= 0xa0);
        // Besides the overlong forms this stops at U+10FFFF, the last code point: f4 8f bf bf is
        // the highest sequence accepted.
        if (ok && len == 4)
            ok = !(c == 0xf0 && p[i + 1] < 0x90) && c <= 0xf4 && !(c == 0xf4 && p[i + 1] >= 0x90);
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            // Four characters and the terminator, so 8 bytes are enough. Only this one byte is
            // consumed; the next is judged afresh, so a good character right after a bad byte is
            // kept.
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
            ++i;
        }
    }
    return out;
}

}  // namespace frontend
