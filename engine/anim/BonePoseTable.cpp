/*
 * Loads keyed bone motion from a JSON file and works out a bone's turn and move at a given time.
 * LoadFile reads one list of bone names shared by all models, and ReadRig turns each model's entry
 * into clips holding one channel per keyed bone. The costly or fallible work is done at load:
 * turns are normalised, neighbouring signs are matched and arcs are computed, so Sample relies on
 * that and checks nothing itself. A reader goes from Find (by model) to FindClip (by name hash) to
 * Sample (per channel), after LoadFile has filled the table.
 */
#include "engine/anim/BonePoseTable.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorHash.h"
#include "engine/content/ContentFiles.h"

namespace engine {

namespace {

// Turns closer than this (as the dot product) blend linearly, as Quaternion::Slerp has them.
constexpr float kLinearDot = 0.9995f;

// Where `time` falls among increasing key times: the pair of keys and how far along; the
// model file's clips interpolate the same way, so both give one pose.
void Between(const std::vector<float>& times, float time, size_t& a, size_t& b, float& t) {
    // Equal indices with t = 0 mean "hold this key", the answer for a time at or before the first
    // key and, below, past the last one.
    a = b = 0;
    t = 0.0f;
    if (times.empty() || time <= times.front()) return;
    for (size_t i = 1; i < times.size(); ++i) {
        // Stops at the first key not before `time`. With keys 0, 0.5 and 1, time 0.75 stops at i =
        // 2 and gives a = 1, b = 2, t = 0.5.
        if (time > times[i]) continue;
        const float span = times[i] - times[i - 1];
        a = i - 1, b = i;
        t = span > 0.0f ? (time - times[i - 1]) / span : 1.0f;
        return;
    }
    a = b = times.size() - 1;
}

// The type test must come first, because get<double> throws on a value that is not a number.
bool Finite(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// One rig's clips; every fault is reported under `path`.
RigPose ReadRig(const std::string& model, const nlohmann::json& clips,
                const std::vector<std::string>& bones, const std::string& file,
                const std::string& path, content::ContentErrors& errors) {
    RigPose rig;
    rig.model = model;
    rig.bones = bones;
    if (!clips.is_object()) {
        errors.Add(file, path, "expected an object of clip name to clip");
        return rig;
    }
    // A fault skips its clip or bone and reading goes on, so one load can report several faults.
    // The gaps this leaves in the rig do no harm, since LoadFile drops all rigs once an error is
    // recorded.
    for (const auto& [clipName, c] : clips.items()) {
        const std::string at = path + "." + clipName;
        BonePoseClip clip;
        clip.name = clipName;
        clip.nameHash = AnimatorHash(clipName);
        // The order of the tests matters: a const json value may not be indexed by a key it lacks,
        // so contains comes before each lookup.
        if (!c.is_object() || !c.contains("length") || !Finite(c["length"]) ||
            c["length"].get<double>() <= 0.0) {
            errors.Add(file, at + ".length", "expected a length in seconds above 0");
            continue;
        }
        clip.length = c["length"].get<float>();
        const nlohmann::json* keyed = c.contains("bones") ? &c["bones"] : nullptr;
        if (keyed == nullptr || !keyed->is_object()) {
            errors.Add(file, at + ".bones", "expected an object of bone name to keys");
            continue;
        }
        for (const auto& [boneName, k] : keyed->items()) {
            const std::string where = at + ".bones." + boneName;
            const auto bone = std::find(bones.begin(), bones.end(), boneName);
            if (bone == bones.end()) {
                errors.Add(file, where, "\"" + boneName + "\" is not one of the posed bones");
                continue;
            }
            BonePoseClip::Channel ch;
            // Channels name their bone by its position in rig.bones, so that list must keep its
            // order once clips have been read.
            ch.bone = static_cast<int>(bone - bones.begin());
            const nlohmann::json* t = k.is_object() && k.contains("t") ? &k["t"] : nullptr;
            const nlohmann::json* r = k.is_object() && k.contains("r") ? &k["r"] : nullptr;
            if (t == nullptr || !t->is_array() || t->empty()) {
                errors.Add(file, where + ".t", "expected the key times, at least one");
                continue;
            }
            const size_t n = t->size();
            // Turns lie flat, four numbers per key: 3 keys need 12 numbers, and key 2 starts at
            // number 8.
            if (r == nullptr || !r->is_array() || r->size() != n * 4) {
                errors.Add(file, where + ".r",
                           "expected four numbers (x y z w) for each of the " + std::to_string(n) +
                               " keys");
                continue;
            }
            // Moves are optional. Without them ch.moves stays empty, which Sample takes as no
            // move.
            const nlohmann::json* o = k.contains("o") ? &k["o"] : nullptr;
            if (o != nullptr && (!o->is_array() || o->size() != n * 3)) {
                errors.Add(file, where + ".o",
                           "expected three numbers (x y z) for each of the " + std::to_string(n) +
                               " keys");
                continue;
            }
            bool ok = true;
            for (size_t i = 0; i < n && ok; ++i) {
                // Equal neighbouring times pass. Keys at 0.5 and 0.5 make a jump: time 0.5 gives
                // the first of them, and any later time blends from the second.
                if (!Finite((*t)[i]) || (i > 0 && (*t)[i].get<float>() < ch.times.back())) {
                    errors.Add(file, where + ".t[" + std::to_string(i) + "]",
                               "key times must be numbers in increasing order");
                    ok = false;
                    break;
                }
                ch.times.push_back((*t)[i].get<float>());
                float q[4];
                for (size_t j = 0; j < 4 && ok; ++j) {
                    const nlohmann::json& v = (*r)[i * 4 + j];
                    ok = Finite(v);
                    q[j] = ok ? v.get<float>() : 0.0f;
                }
                const Quaternion turn(q[0], q[1], q[2], q[3]);
                // The dot of a turn with itself is its squared length. Under 0.5 it is refused,
                // which also keeps zero from being normalised; a turn slightly off unit length
                // from rounding is accepted and normalised below.
                if (!ok || Quaternion::Dot(turn, turn) < 0.5f) {
                    errors.Add(file, where + ".r[" + std::to_string(i * 4) + "]",
                               "a turn must be a unit quaternion");
                    ok = false;
                    break;
                }
                ch.turns.push_back(turn.normalized());
                if (o == nullptr) continue;
                float m[3];
                for (size_t j = 0; j < 3 && ok; ++j) {
                    const nlohmann::json& v = (*o)[i * 3 + j];
                    ok = Finite(v);
                    m[j] = ok ? v.get<float>() : 0.0f;
                }
                if (!ok) {
                    errors.Add(file, where + ".o[" + std::to_string(i * 3) + "]",
                               "a move must be three numbers");
                    break;
                }
                ch.moves.emplace_back(m[0], m[1], m[2]);
            }
            if (!ok) continue;
            // arcs[i] is the angle between turns i - 1 and i. It stays 0 for the first key and for
            // pairs nearly alike, which tells Sample to blend linearly.
            ch.arcs.assign(ch.turns.size(), 0.0f);
            for (size_t i = 1; i < ch.turns.size(); ++i) {
                Quaternion& q = ch.turns[i];
                float dot = Quaternion::Dot(ch.turns[i - 1], q);
                // q and -q are the same rotation, so flipping the sign makes the blend take the
                // short way. The flip is stored before the next pair is compared, so signs agree
                // along the whole channel. A dot of -0.8 becomes 0.8, an arc of about 0.644.
                if (dot < 0.0f) {
                    q = Quaternion(-q.x, -q.y, -q.z, -q.w);
                    dot = -dot;
                }
                if (dot <= kLinearDot) ch.arcs[i] = std::acos(std::min(dot, 1.0f));
            }
            clip.channels.push_back(std::move(ch));
        }
        rig.clips.push_back(std::move(clip));
    }
    return rig;
}

}  // namespace

// Needs a channel with at least one key, as ReadRig ensures. Times outside the keys hold the
// nearest end; a looping clip's time must be wrapped by the caller.
void BonePoseClip::Sample(const Channel& c, float time, Quaternion& turn, Vector3& move) const {
    size_t a = 0, b = 0;
    float t = 0.0f;
    Between(c.times, time, a, b, t);
    // The spherical blend, as Quaternion::Slerp makes it, with the arc worked out at load.
    const Quaternion& p = c.turns[a];
    const Quaternion& q = c.turns[b];
    if (a == b || t <= 0.0f) {
        turn = p;
    } else if (c.arcs[b] > 0.0f) {
        // Between gives b = a + 1 here, so arcs[b] is the arc of this very pair. For an arc of
        // 0.644 at t = 0.5 both weights are about 0.527, which keeps the result at unit length.
        // Dividing by s is why nearly equal turns go to the linear branch.
        const float arc = c.arcs[b];
        const float s = std::sin(arc);
        const float wa = std::sin((1.0f - t) * arc) / s, wb = std::sin(t * arc) / s;
        turn = Quaternion(p.x * wa + q.x * wb, p.y * wa + q.y * wb, p.z * wa + q.z * wb,
                          p.w * wa + q.w * wb);
    } else {
        const float wa = 1.0f - t;
        turn = Quaternion::Normalize(Quaternion(p.x * wa + q.x * t, p.y * wa + q.y * t,
                                                p.z * wa + q.z * t, p.w * wa + q.w * t));
    }
    move = c.moves.empty() ? Vector3::zero : c.moves[a] + (c.moves[b] - c.moves[a]) * t;
}

// The pointer leads into this rig's clips, so whoever keeps it must keep the rig alive too. Null
// when no clip has the hash.
const BonePoseClip* RigPose::FindClip(int nameHash) const {
    for (const BonePoseClip& c : clips)
        if (c.nameHash == nameHash) return &c;
    return nullptr;
}

bool BonePoseTable::LoadFile(const std::filesystem::path& file, content::ContentErrors& errors,
                             const std::string& displayName) {
    // Cleared before anything can fail, so a failed load leaves the table empty, not with its
    // former rigs. A file that does not exist counts as success with no rigs.
    rigs_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    // Faults are gathered apart from `errors`, which may already hold some from elsewhere, so
    // local.ok() speaks for this file alone.
    content::ContentErrors local;
    std::optional<nlohmann::json> doc = content::ReadJsonFile(file, local, displayName);
    std::vector<RigPosePtr> rigs;
    if (doc) {
        std::vector<std::string> bones;
        const nlohmann::json& d = *doc;
        if (!d.is_object() || !d.contains("bones") || !d["bones"].is_array()) {
            local.Add(displayName, "$.bones", "expected the list of posed bone names");
        } else {
            for (const nlohmann::json& b : d["bones"]) {
                if (!b.is_string() || b.get<std::string>().empty()) {
                    local.Add(displayName, "$.bones", "a bone name must be a non-empty text");
                    break;
                }
                bones.push_back(b.get<std::string>());
            }
        }
        if (!d.is_object() || !d.contains("models") || !d["models"].is_object()) {
            // Clips are read only when the bone list was sound; otherwise each bone missing from
            // it would be reported as a further fault.
            local.Add(displayName, "$.models", "expected an object of model file to clips");
        } else if (local.ok()) {
            for (const auto& [model, clips] : d["models"].items())
                rigs.push_back(std::make_shared<RigPose>(
                    ReadRig(model, clips, bones, displayName, "$.models." + model, local)));
        }
    }
    errors.Append(local);
    if (!local.ok()) return false;
    // Reached only without faults, so the table takes all the rigs of a file or none.
    rigs_ = std::move(rigs);
    return true;
}

// The model must match its key in the file exactly. The returned pointer shares ownership, so a
// rig in use outlives a later LoadFile that clears the table.
RigPosePtr BonePoseTable::Find(std::string_view model) const {
    for (const RigPosePtr& r : rigs_)
        if (r->model == model) return r;
    return nullptr;
}

// Built on the first call and shared by all callers, so a LoadFile on it replaces the rigs that
// everyone's next Find sees.
BonePoseTable& BonePoseTable::Default() {
    static BonePoseTable table;
    return table;
}

}  // namespace engine
