/*
 * Builds animator controllers and legacy clips from a JSON document and checks them on the way.
 * LoadAnimationContent reads the file, ReadAnimationContent walks its two lists, and the smaller
 * readers fill one part each. Problems are recorded with their place in the document and reading
 * mostly goes on, so one pass can report many of them. Nothing reaches the global registries until
 * the whole file has been read without errors. Within a controller, parameters are read before
 * layers, and within a layer states before transitions, because the later parts refer to the
 * earlier ones by name.
 */
#include "engine/anim/AnimationContent.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

namespace engine {

using content::ContentErrors;
using content::JsonReader;

namespace {

// As the "from" of a transition, this name means every state of the layer, so no state may carry
// it.
constexpr const char* kAnyState = "Any State";

AnimatorControllerParameterType ReadParameterType(const JsonReader& r) {
    // The table and the word list run in parallel: "bool" is third in both. A new type must go at
    // the same place in each; the other tables here work the same way.
    static const AnimatorControllerParameterType kTypes[] = {
        AnimatorControllerParameterType::Float, AnimatorControllerParameterType::Int,
        AnimatorControllerParameterType::Bool, AnimatorControllerParameterType::Trigger};
    return kTypes[r.EnumIndex("type", {"float", "int", "bool", "trigger"})];
}

void ReadParameters(const JsonReader& r, AnimatorController& c) {
    // Set even when the list is empty. It turns on the parameter checks in ReadCondition and
    // ReadLayer; a controller without a "parameters" section is not checked for unknown names.
    c.declaresParameters = true;
    r.ForEach("parameters", [&c](const JsonReader& p, size_t) {
        if (!p.isObject()) {
            p.Error("expected a parameter object");
            return;
        }
        const std::string name = p.String("name");
        const AnimatorControllerParameterType type = ReadParameterType(p);
        if (p.Has("name") && name.empty()) p.ErrorAt("name", "empty parameter name");
        // This has to run before AddParameter, or each parameter would find itself.
        if (c.FindParameter(AnimatorHash(name)) != nullptr && !name.empty())
            p.ErrorAt("name", "duplicate parameter \"" + name + "\"");
        // The parameter is added even after an error, so that conditions naming it do not raise
        // further errors.
        AnimatorControllerParameter& q = c.AddParameter(name, type);
        if (!p.Has("default")) return;
        switch (type) {
            case AnimatorControllerParameterType::Float:
                q.defaultFloat = p.Float("default");
                break;
            case AnimatorControllerParameterType::Int:
                q.defaultInt = p.Int("default");
                break;
            case AnimatorControllerParameterType::Bool:
                q.defaultBool = p.Bool("default");
                break;
            case AnimatorControllerParameterType::Trigger:
                // Triggers are the one type for which a default is an error.
                p.ErrorAt("default", "a trigger has no default value");
                break;
        }
    });
}

void ReadBones(const JsonReader& r, AnimatorController& c) {
    const JsonReader bones = r.Child("bones");
    if (!bones.isObject()) {
        r.ErrorAt("bones", "expected an object of bone name to transform path");
        return;
    }
    // The keys are bone names, not a fixed set of fields, so the raw object is walked and each
    // value is then read through the reader.
    for (auto it = bones.json().begin(); it != bones.json().end(); ++it) {
        HumanBodyBones bone{};
        if (!TryParseHumanBodyBone(it.key(), bone)) {
            bones.ErrorAt(it.key(), "unknown bone \"" + it.key() + "\"");
            // One unknown bone does not stop the others from being checked.
            continue;
        }
        const std::string path = bones.String(it.key());
        // The string test keeps this message for a path that is really empty, not for a value of
        // another type.
        if (bones.Has(it.key()) && it->is_string() && path.empty())
            bones.ErrorAt(it.key(), "empty transform path");
        c.SetBone(bone, path);
    }
}

void ReadEvents(const JsonReader& s, AnimatorState& state) {
    s.ForEach(
        "events",
        [&state](const JsonReader& e, size_t) {
            if (!e.isObject()) {
                e.Error("expected an event object");
                return;
            }
            AnimationEvent ev;
            ev.time = e.Float("time");
            if (e.Has("time") && ev.time < 0.0f) e.ErrorAt("time", "event time must be >= 0");
            ev.functionName = e.String("function");
            if (e.Has("function") && ev.functionName.empty())
                e.ErrorAt("function", "empty function name");
            // The three arguments are optional and fall back to 0, 0 and an empty string.
            ev.intParameter = e.OptInt("int", 0);
            ev.floatParameter = e.OptFloat("float", 0.0f);
            ev.stringParameter = e.OptString("string", "");
            state.AddEvent(std::move(ev));
        },
        true);
}

// Returns the first match, or -1. Transitions store this index as their destination, so a layer's
// states must keep their order once transitions are read.
int StateIndex(const AnimatorControllerLayer& layer, const std::string& name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

void ReadCondition(const JsonReader& cr, const AnimatorController& c, AnimatorStateTransition& t) {
    if (!cr.isObject()) {
        cr.Error("expected a condition object");
        return;
    }
    static const AnimatorConditionMode kModes[] = {
        AnimatorConditionMode::If,      AnimatorConditionMode::IfNot,
        AnimatorConditionMode::Greater, AnimatorConditionMode::Less,
        AnimatorConditionMode::Equals,  AnimatorConditionMode::NotEqual};
    const std::string param = cr.String("parameter");
    // A condition without a mode means If, which suits a bool or a trigger.
    const AnimatorConditionMode mode =
        cr.Has("mode")
            ? kModes[cr.EnumIndex("mode", {"if", "ifNot", "greater", "less", "equals", "notEqual"})]
            : AnimatorConditionMode::If;
    const float threshold = cr.OptFloat("threshold", 0.0f);
    // Added before the checks below, so that a faulty condition does not also make ReadTransitions
    // complain that the transition has none.
    t.AddCondition(mode, param, threshold);
    if (!c.declaresParameters || param.empty()) return;
    const AnimatorControllerParameter* p = c.FindParameter(AnimatorHash(param));
    if (p == nullptr) {
        cr.ErrorAt("parameter", "unknown parameter \"" + param + "\"");
        return;
    }
    using T = AnimatorControllerParameterType;
    // Bools take if and ifNot, triggers only if, floats only greater and less, and ints greater,
    // less, equals and notEqual. So "equals" on a float parameter is reported.
    bool fits = true;
    switch (mode) {
        case AnimatorConditionMode::If:
            fits = p->type == T::Bool || p->type == T::Trigger;
            break;
        case AnimatorConditionMode::IfNot:
            fits = p->type == T::Bool;
            break;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            fits = p->type == T::Float || p->type == T::Int;
            break;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            fits = p->type == T::Int;
            break;
    }
    if (!fits) cr.ErrorAt("mode", "mode does not suit parameter \"" + param + "\"");
}

void ReadTransitions(const JsonReader& lr, const AnimatorController& c,
                     AnimatorControllerLayer& layer) {
    lr.ForEach(
        "transitions",
        [&](const JsonReader& tr, size_t) {
            if (!tr.isObject()) {
                tr.Error("expected a transition object");
                return;
            }
            const std::string from = tr.String("from");
            const std::string to = tr.String("to");
            const bool fromAny = from == kAnyState;
            // Here -1 means either Any State or an unknown name, so fromAny is tested along with
            // it below.
            const int fromIndex = fromAny ? -1 : StateIndex(layer, from);
            const int toIndex = StateIndex(layer, to);
            if (tr.Has("from") && !fromAny && fromIndex < 0)
                tr.ErrorAt("from", "unknown state \"" + from + "\"");
            if (tr.Has("to") && toIndex < 0) tr.ErrorAt("to", "unknown state \"" + to + "\"");
            AnimatorStateTransition t;
            t.destinationState = toIndex;
            // Giving an exit time is enough to turn it on: "exitTime": 0.9 alone makes hasExitTime
            // true, while an explicit false still wins.
            t.hasExitTime = tr.OptBool("hasExitTime", tr.Has("exitTime"));
            t.exitTime = tr.OptFloat("exitTime", t.exitTime);
            if (t.exitTime < 0.0f) tr.ErrorAt("exitTime", "exit time must be >= 0");
            t.duration = tr.OptFloat("duration", 0.0f);
            if (t.duration < 0.0f) tr.ErrorAt("duration", "duration must be >= 0");
            t.offset = tr.OptFloat("offset", 0.0f);
            t.canTransitionToSelf = tr.OptBool("canTransitionToSelf", false);
            tr.ForEach(
                "conditions", [&](const JsonReader& cr, size_t) { ReadCondition(cr, c, t); }, true);
            // Can only be judged once the conditions have been read.
            if (t.conditions.empty() && !t.hasExitTime)
                tr.Error(
                    "a transition needs a condition or an exit time, else it fires every frame");
            // Dropped only now, so that its other errors are still reported. Without this return,
            // an unknown source would index the states with -1.
            if (toIndex < 0 || (!fromAny && fromIndex < 0)) return;
            if (fromAny) {
                // Any State transitions are kept once on the layer instead of being copied into
                // its states.
                layer.anyStateTransitions.push_back(std::move(t));
            } else {
                layer.states[static_cast<size_t>(fromIndex)].transitions.push_back(std::move(t));
            }
        },
        true);
}

void ReadLayer(const JsonReader& lr, size_t index, AnimatorController& c) {
    if (!lr.isObject()) {
        lr.Error("expected a layer object");
        return;
    }
    // The first layer in the file has its IK pass on unless told otherwise. The index AddLayer
    // returns is used from here on, since a skipped entry makes it differ from the position in the
    // file.
    const int li = c.AddLayer(lr.String("name"), lr.OptFloat("weight", 1.0f),
                              lr.OptBool("ikPass", index == 0));
    // This reference holds while the layer is read, because no other layer is added until it is
    // done.
    AnimatorControllerLayer& layer = c.layers[static_cast<size_t>(li)];
    if (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f)
        lr.ErrorAt("weight", "weight must be in [0, 1]");
    lr.ForEach("states", [&](const JsonReader& sr, size_t) {
        if (!sr.isObject()) {
            sr.Error("expected a state object");
            return;
        }
        const std::string name = sr.String("name");
        if (sr.Has("name") && name.empty()) sr.ErrorAt("name", "empty state name");
        // ReadTransitions would take this name for the wildcard, so transitions could not start
        // from such a state alone.
        if (name == kAnyState) sr.ErrorAt("name", "\"Any State\" is reserved");
        // Lookup by name finds only the first match, so a second state of the same name could not
        // be reached by a transition.
        if (!name.empty() && StateIndex(layer, name) >= 0)
            sr.ErrorAt("name", "duplicate state \"" + name + "\"");
        const float length = sr.Float("length");
        if (sr.Has("length") && !(length > 0.0f)) sr.ErrorAt("length", "length must be > 0");
        // A state with errors is still added, so transitions that name it resolve and do not add
        // misleading errors.
        const int si =
            c.AddState(li, name, length, sr.OptBool("loop", false), sr.OptFloat("speed", 1.0f));
        AnimatorState& state = layer.states[static_cast<size_t>(si)];
        if (sr.Has("speedParameter")) {
            state.speedParameter = sr.String("speedParameter");
            state.speedParameterHash = AnimatorHash(state.speedParameter);
            const AnimatorControllerParameter* p = c.FindParameter(state.speedParameterHash);
            // The float check relies on ReadParameters having run, and is skipped when the
            // controller declares no parameters.
            if (c.declaresParameters &&
                (p == nullptr || p->type != AnimatorControllerParameterType::Float))
                sr.ErrorAt("speedParameter", "no float parameter \"" + state.speedParameter + "\"");
        }
        ReadEvents(sr, state);
    });
    // Looked up after the states are read, so it may name any of them. When left out, the layer
    // keeps the default it already has.
    if (lr.Has("defaultState")) {
        const std::string def = lr.String("defaultState");
        layer.defaultState = StateIndex(layer, def);
        if (layer.defaultState < 0) lr.ErrorAt("defaultState", "unknown state \"" + def + "\"");
    }
    // Comes last so that a transition may point to a state listed later than its source.
    ReadTransitions(lr, c, layer);
}

AnimatorControllerPtr ReadController(const JsonReader& r) {
    if (!r.isObject()) {
        r.Error("expected a controller object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = r.String("name");
    if (r.Has("name") && c->name.empty()) r.ErrorAt("name", "empty controller name");
    // This order is fixed here, so the sections may appear in any order in the file.
    if (r.Has("parameters")) ReadParameters(r, *c);
    if (r.Has("bones")) ReadBones(r, *c);
    r.ForEach("layers", [&c](const JsonReader& lr, size_t i) { ReadLayer(lr, i, *c); });
    // Also reported when the list held entries but none of them was an object. The controller is
    // returned all the same; only a non-object gives null.
    if (r.Has("layers") && c->layers.empty()) r.ErrorAt("layers", "a controller needs a layer");
    return c;
}

WrapMode ReadWrapMode(const JsonReader& r) {
    static const WrapMode kModes[] = {WrapMode::Default, WrapMode::Once, WrapMode::Loop,
                                      WrapMode::PingPong, WrapMode::ClampForever};
    if (!r.Has("wrapMode")) return WrapMode::Default;
    return kModes[r.EnumIndex("wrapMode", {"default", "once", "loop", "pingPong", "clampForever"})];
}

AnimationClipPtr ReadClip(const JsonReader& r) {
    if (!r.isObject()) {
        r.Error("expected a clip object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = r.String("name");
    if (r.Has("name") && clip->name.empty()) r.ErrorAt("name", "empty clip name");
    clip->length = r.Float("length");
    if (r.Has("length") && !(clip->length > 0.0f)) {
        r.ErrorAt("length", "length must be > 0");
        // Keeps the clip's length above 0 even though the error is already recorded.
        clip->length = 1.0f;
    }
    clip->wrapMode = ReadWrapMode(r);
    r.ForEach(
        "curves",
        [&clip](const JsonReader& cr, size_t) {
            if (!cr.isObject()) {
                cr.Error("expected a curve object");
                return;
            }
            static const AnimatedProperty kProps[] = {AnimatedProperty::LocalPosition,
                                                      AnimatedProperty::LocalScale,
                                                      AnimatedProperty::LocalEulerAngles};
            AnimationCurve3 curve;
            curve.path = cr.OptString("path", "");
            curve.property = kProps[cr.EnumIndex(
                "property", {"localPosition", "localScale", "localEulerAngles"})];
            cr.ForEach("keys", [&curve](const JsonReader& kr, size_t) {
                Keyframe3 k;
                k.time = kr.Float("time");
                k.value = kr.Vec3("value");
                // AnimationCurve3::Evaluate walks the keys forwards and needs them sorted. Equal
                // times pass: 0, 1, 1 is accepted and makes a jump, while 0, 2, 1 is reported at
                // the third key.
                if (!curve.keys.empty() && k.time < curve.keys.back().time)
                    kr.ErrorAt("time", "keys must be in time order");
                curve.keys.push_back(k);
            });
            if (cr.Has("keys") && curve.keys.empty()) cr.ErrorAt("keys", "a curve needs a key");
            clip->curves.push_back(std::move(curve));
        },
        true);
    return clip;
}

}  // namespace

// Registers nothing and may return partly read content, so the caller must look at the errors
// before using it.
AnimationContent ReadAnimationContent(const nlohmann::json& document, const std::string& file,
                                      ContentErrors& errors) {
    AnimationContent out;
    JsonReader root(document, errors, file);
    if (!root.isObject()) {
        root.Error("expected an object with \"controllers\" and/or \"clips\"");
        return out;
    }
    root.ForEach(
        "controllers",
        [&out](const JsonReader& r, size_t) {
            AnimatorControllerPtr c = ReadController(r);
            if (!c) return;
            // Compares only with controllers from this document. Clips are checked separately, so
            // a clip and a controller may share a name.
            for (const auto& other : out.controllers)
                if (other->name == c->name && !c->name.empty())
                    r.ErrorAt("name", "duplicate controller \"" + c->name + "\"");
            out.controllers.push_back(std::move(c));
        },
        true);
    root.ForEach(
        "clips",
        [&out](const JsonReader& r, size_t) {
            AnimationClipPtr clip = ReadClip(r);
            if (!clip) return;
            for (const auto& other : out.clips)
                if (other->name == clip->name && !clip->name.empty())
                    r.ErrorAt("name", "duplicate clip \"" + clip->name + "\"");
            out.clips.push_back(std::move(clip));
        },
        true);
    return out;
}

bool LoadAnimationContent(const std::filesystem::path& file, ContentErrors& errors,
                          const std::string& displayName) {
    // Errors are gathered separately so that those already in the caller's list, from other files,
    // do not make this one fail.
    ContentErrors local;
    const std::string name = displayName.empty() ? file.string() : displayName;
    std::optional<nlohmann::json> doc = content::ReadJsonFile(file, local, name);
    AnimationContent assets;
    if (doc) assets = ReadAnimationContent(*doc, name, local);
    errors.Append(local);
    // All or nothing: one bad key in one clip keeps the file's other clips and controllers out of
    // the registries too.
    if (!local.ok()) return false;
    for (auto& c : assets.controllers)
        AnimatorController::Register(std::move(c));
    for (auto& c : assets.clips)
        AnimationClip::Register(std::move(c));
    return true;
}

}  // namespace engine
