#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class ModelTable;
class Scene;

// A model file read into what a renderer draws: its nodes, each with its placement in the
// model and its triangles grouped by colour.
struct ModelData {
    struct Surface {
        Color color;
        std::vector<float> vertices;  // x y z nx ny nz per vertex, three per triangle, node frame
    };
    struct Node {
        std::string name;
        Matrix4x4 placement = Matrix4x4::identity;  // node frame to model frame
        std::vector<Surface> surfaces;
    };
    std::vector<Node> nodes;  // only nodes with triangles

    const Node* FindNode(std::string_view name) const;
    size_t triangles() const;
};

// Reads a glTF 2.0 model (.gltf with its buffers embedded, or .glb). Null with `error` saying
// why: the file is missing, is not glTF, is truncated or damaged (the reader's reason), or
// holds no triangles.
std::shared_ptr<const ModelData> LoadModelFile(const std::filesystem::path& file,
                                               std::string& error);

// The content's model files, each read once (content-relative names). A file that failed
// stays failed with its reason, so a frame never retries it.
class ModelLibrary {
public:
    const ModelData* Get(const std::string& file, std::string* error = nullptr);
    void Clear() { models_.clear(); }
    static ModelLibrary& Default();

private:
    struct Entry {
        std::shared_ptr<const ModelData> data;
        std::string error;
    };
    std::unordered_map<std::string, Entry> models_;
};

// `sniper content check`'s demand: every file of the table reads as a model; each that does
// not is an error naming the file and why.
void CheckModelFiles(const ModelTable& table, content::ContentErrors& errors);

// Loads the model of every renderer of a scene (inactive ones too): what the scene needs to be
// drawn. False with an error per file that does not read; the scene must not start.
bool LoadSceneModels(Scene& scene, const ModelTable& table, ModelLibrary& library,
                     content::ContentErrors& errors);

}  // namespace engine
