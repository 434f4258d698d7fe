/*
 * Maps the things a scene draws to model files, as a content JSON file lists them. LoadFile first
 * collects the usable entries of "files", then resolves each entry of "uses" through them, so a
 * lookup goes straight from thing to file. ThingOf strips an object's number to give a name that
 * FileFor can look up.
 */
#include "engine/render/ModelTable.h"

#include <filesystem>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

namespace engine {

ModelTable& ModelTable::Default() {
    static ModelTable table;
    return table;
}

// "Enemy12" gives "Enemy", while a name made only of digits, such as "42", is returned whole
// instead of empty. The result views the caller's characters, so it must not outlive them.
std::string_view ModelTable::ThingOf(std::string_view objectName) {
    size_t end = objectName.size();
    while (end > 0 && objectName[end - 1] >= '0' && objectName[end - 1] <= '9')
        --end;
    return end == 0 ? objectName : objectName.substr(0, end);
}

// Null means no model is listed. The pointer refers to the table's own entry, so do not keep it
// across a LoadFile.
const std::string* ModelTable::FileFor(std::string_view thing) const {
    auto it = uses_.find(thing);
    return it == uses_.end() ? nullptr : &it->second;
}

bool ModelTable::LoadFile(const std::string& file, content::ContentErrors& errors) {
    Clear();
    const std::filesystem::path path = content::ContentPath(file);
    std::error_code ec;
    // The table is optional: without the file the load succeeds with nothing listed. The
    // error_code overload reports failure without throwing.
    if (!std::filesystem::exists(path, ec)) return true;
    const size_t before = errors.size();
    auto json = content::ReadJsonFile(path, errors, file);
    if (!json) return false;
    content::JsonReader root(*json, errors, file);
    if (!root.isObject()) {
        root.Error("expected an object with \"files\" and \"uses\"");
        return false;
    }
    root.OnlyFields({"files", "uses"});
    const auto& j = *json;
    // The contains test must come first, as operator[] on a const JSON object requires the key to
    // exist.
    if (!j.contains("files") || !j["files"].is_object()) {
        errors.Add(file, "$.files", "expected an object of model names and their files");
        return false;
    }
    for (const auto& [name, value] : j["files"].items()) {
        const std::string at = "$.files." + name;
        if (!value.is_string() || value.get<std::string>().empty()) {
            errors.Add(file, at, "expected the model's file, a content-relative path");
            continue;
        }
        const std::string f = value.get<std::string>();
        if (content::ContentPath(f).empty()) {
            errors.Add(file, at, "path must stay inside the content folder");
            continue;
        }
        if (!std::filesystem::is_regular_file(content::ContentPath(f), ec)) {
            errors.Add(file, at, "no model file at " + f);
            continue;
        }
        // Reached only by entries that passed each check; a bad one is reported and skipped so the
        // rest are still examined.
        files_[name] = f;
    }
    if (j.contains("uses")) {
        if (!j["uses"].is_object()) {
            errors.Add(file, "$.uses", "expected an object of things and the models they draw");
        } else {
            for (const auto& [thing, value] : j["uses"].items()) {
                const std::string at = "$.uses." + thing;
                if (!value.is_string()) {
                    errors.Add(file, at, "expected a model name");
                    continue;
                }
                auto it = files_.find(value.get<std::string>());
                if (it == files_.end()) {
                    // A model can be named in "files" yet missing from files_ because its entry
                    // was rejected above; that was already reported, so only an unknown name adds
                    // an error.
                    if (!j["files"].contains(value.get<std::string>()))
                        errors.Add(file, at,
                                   "no model named \"" + value.get<std::string>() + "\" in files");
                    continue;
                }
                uses_[thing] = it->second;
            }
        }
    }
    // False if this load added any error, though valid entries stay in the table.
    return errors.size() == before;
}

}  // namespace engine
