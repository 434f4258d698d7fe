/*
 * Turns the JSON of the clip table and of the mixers into clips and mixers and registers them by
 * name. Both Load functions go through one template, which reads the file, passes the document to
 * the matching Read function and registers the result only if no error was collected. The Read
 * functions carry on past a bad entry so that one pass can report several mistakes. What they
 * return may therefore be partial, and a caller has to look at the errors before using it.
 */
#include "engine/audio/AudioContent.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

namespace engine {

using content::ContentErrors;
using content::JsonReader;

namespace {

// Works on the text of the path without touching the disk. Any ".." part is refused, even in
// "audio/../x.ogg", which would resolve inside the folder.
bool StaysInside(const std::string& relative) {
    const std::filesystem::path p(relative);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

template <class T, class Read, class Register>
bool LoadAndRegister(const std::filesystem::path& file, ContentErrors& errors,
                     const std::string& displayName, Read read, Register reg) {
    // Errors are collected apart first: the caller's list may already hold those of other files,
    // and testing it would then reject a file that has none.
    ContentErrors local;
    const std::string name = displayName.empty() ? file.string() : displayName;
    std::optional<nlohmann::json> doc = content::ReadJsonFile(file, local, name);
    std::vector<T> assets;
    if (doc) assets = read(*doc, name, local);
    errors.Append(local);
    if (!local.ok()) return false;
    for (auto& a : assets)
        reg(std::move(a));
    return true;
}

}  // namespace

std::vector<AudioClipPtr> ReadAudioClipTable(const nlohmann::json& document,
                                             const std::string& file, ContentErrors& errors) {
    std::vector<AudioClipPtr> out;
    JsonReader root(document, errors, file);
    if (!root.isObject()) {
        root.Error("expected an object of clip name to length");
        return out;
    }
    // Walks the document itself because the keys are the clip names, which are not known
    // beforehand.
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& name = it.key();
        if (name.empty()) {
            root.ErrorAt(name, "empty clip name");
            continue;
        }
        float length = 0.0f;
        std::string soundFile;
        if (it->is_number()) {
            length = it->get<float>();
            // The test comes after narrowing to float, so a positive number too small for one,
            // such as 1e-60, has become 0 and is refused too.
            if (!(length > 0.0f)) {
                root.ErrorAt(name, "length must be > 0 seconds");
                continue;
            }
        } else if (it->is_object()) {
            const JsonReader entry = root.Child(name);
            length = entry.Float("length");
            // Only a length that is a number gets the range message. A missing or mistyped one
            // goes on, so that the file path is still checked before the entry is dropped.
            if (entry.Has("length") && entry.json()["length"].is_number() && !(length > 0.0f)) {
                entry.ErrorAt("length", "length must be > 0 seconds");
                continue;
            }
            soundFile = entry.OptString("file", "");
            if (!soundFile.empty() && !StaysInside(soundFile)) {
                entry.ErrorAt("file", "path must stay inside the content folder: " + soundFile);
                continue;
            }
            if (!(length > 0.0f)) continue;  // already reported
        } else {
            root.ErrorAt(name, std::string("wrong type: expected a length in seconds or "
                                           "{\"length\", \"file\"}, found ") +
                                   it->type_name());
            continue;
        }
        out.push_back(AudioClip::Create(name, length, soundFile));
    }
    return out;
}

std::vector<AudioMixerPtr> ReadAudioMixers(const nlohmann::json& document, const std::string& file,
                                           ContentErrors& errors) {
    std::vector<AudioMixerPtr> out;
    JsonReader root(document, errors, file);
    if (!root.isObject()) {
        root.Error("expected an object with \"mixers\"");
        return out;
    }
    root.ForEach("mixers", [&out](const JsonReader& m, size_t) {
        if (!m.isObject()) {
            m.Error("expected a mixer object");
            return;
        }
        const std::string name = m.String("name");
        if (m.Has("name") && name.empty()) m.ErrorAt("name", "empty mixer name");
        // Compares with the mixers read so far. A duplicate is reported but still built, so
        // mistakes in its groups show up in the same pass.
        for (const auto& other : out)
            if (!name.empty() && other->name() == name)
                m.ErrorAt("name", "duplicate mixer \"" + name + "\"");
        // Create supplies "Master", which is why a group can name it as parent without the file
        // listing it, and why a listed group called "Master" counts as a duplicate.
        AudioMixerPtr mixer = AudioMixer::Create(name);
        m.ForEach(
            "groups",
            [&mixer](const JsonReader& g, size_t) {
                if (!g.isObject()) {
                    g.Error("expected a group object");
                    return;
                }
                const std::string group = g.String("name");
                const std::string parent = g.OptString("parent", "Master");
                const float db = g.OptFloat("volume", 0.0f);
                // Without this check AddGroup would quietly clamp the value, 30 becoming 20. There
                // is no return after the error: the group is still added, so its children do not
                // also complain of an unknown parent.
                if (!(db >= AudioMixer::kMinDb && db <= AudioMixer::kMaxDb))
                    g.ErrorAt("volume", "fader must be in [-80, 20] dB");
                if (group.empty()) {
                    if (g.Has("name")) g.ErrorAt("name", "empty group name");
                    return;
                }
                // This check and the parent check repeat those of AddGroup, which only logs a
                // warning and returns null. Reporting here makes them content errors, which keep
                // the file from being registered.
                if (mixer->FindGroup(group)) {
                    g.ErrorAt("name", "duplicate group \"" + group + "\"");
                    return;
                }
                if (!mixer->FindGroup(parent)) {
                    g.ErrorAt("parent", "unknown parent group \"" + parent +
                                            "\" (a parent must come before its children)");
                    return;
                }
                mixer->AddGroup(group, parent, db);
            },
            true);
        // Comes after the groups because each parameter is bound to a group that must already
        // exist.
        if (m.Has("exposed")) {
            const JsonReader exposed = m.Child("exposed");
            if (!exposed.isObject()) {
                m.ErrorAt("exposed", "expected an object of parameter name to group name");
            } else {
                for (auto it = exposed.json().begin(); it != exposed.json().end(); ++it) {
                    const std::string group = exposed.String(it.key());
                    if (!it->is_string()) continue;  // reported
                    // ExposeParameter also refuses a name that is taken, but keys of a JSON object
                    // are unique here, so failure means the group is unknown.
                    if (!mixer->ExposeParameter(it.key(), group))
                        exposed.ErrorAt(it.key(), "unknown group \"" + group + "\"");
                }
            }
        }
        out.push_back(std::move(mixer));
    });
    return out;
}

bool LoadAudioClipTable(const std::filesystem::path& file, ContentErrors& errors,
                        const std::string& displayName) {
    // The asset type occurs only inside the template's body and cannot be deduced, so it is
    // spelled out.
    return LoadAndRegister<AudioClipPtr>(file, errors, displayName, &ReadAudioClipTable,
                                         [](AudioClipPtr c) { AudioClip::Register(std::move(c)); });
}

bool LoadAudioMixers(const std::filesystem::path& file, ContentErrors& errors,
                     const std::string& displayName) {
    return LoadAndRegister<AudioMixerPtr>(
        file, errors, displayName, &ReadAudioMixers,
        [](AudioMixerPtr m) { AudioMixer::Register(std::move(m)); });
}

}  // namespace engine
