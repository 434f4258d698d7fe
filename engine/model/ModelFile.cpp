#include "engine/model/ModelFile.h"

#include <fstream>
#include <unordered_set>

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"

namespace engine {

namespace {

// The reader guesses a format from the bytes when the name does not settle it, so a foreign
// file could load as something else: only glTF's own openings are let through.
bool LooksLikeGltf(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    char head[4] = {0, 0, 0, 0};
    in.read(head, 4);
    const auto got = in.gcount();
    const std::string ext = file.extension().string();
    if (got == 0) {
        error = "is empty";
        return false;
    }
    if (ext == ".glb") {
        if (got < 4 || std::string_view(head, 4) != "glTF") {
            error = "is not a binary glTF file (no \"glTF\" mark at its start)";
            return false;
        }
        return true;
    }
    if (ext != ".gltf") {
        error = "is not a glTF model (expected a .gltf or .glb file)";
        return false;
    }
    for (std::streamsize i = 0; i < got; ++i) {
        const char c = head[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '{') return true;
        break;
    }
    error = "is not a glTF file (a .gltf file is a JSON object)";
    return false;
}

Matrix4x4 FromAssimp(const aiMatrix4x4& a) {
    Matrix4x4 m = Matrix4x4::identity;
    const float rows[4][4] = {{a.a1, a.a2, a.a3, a.a4},
                              {a.b1, a.b2, a.b3, a.b4},
                              {a.c1, a.c2, a.c3, a.c4},
                              {a.d1, a.d2, a.d3, a.d4}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = rows[r][c];
    return m;
}

void Collect(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, ModelData& out) {
    const aiMatrix4x4 placement = parent * node.mTransformation;
    if (node.mNumMeshes > 0) {
        ModelData::Node n;
        n.name = node.mName.C_Str();
        n.placement = FromAssimp(placement);
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const aiMesh& mesh = *scene.mMeshes[node.mMeshes[i]];
            if (!mesh.HasNormals() || !mesh.HasPositions()) continue;
            ModelData::Surface s;
            aiColor4D diffuse(1, 1, 1, 1);
            if (mesh.mMaterialIndex < scene.mNumMaterials) {
                const aiMaterial* mat = scene.mMaterials[mesh.mMaterialIndex];
                if (mat->Get(AI_MATKEY_BASE_COLOR, diffuse) != AI_SUCCESS)
                    mat->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
            }
            s.color = Color(diffuse.r, diffuse.g, diffuse.b, 1.0f);
            s.vertices.reserve(static_cast<size_t>(mesh.mNumFaces) * 18);
            for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
                const aiFace& face = mesh.mFaces[f];
                if (face.mNumIndices != 3) continue;
                for (unsigned k = 0; k < 3; ++k) {
                    const unsigned v = face.mIndices[k];
                    if (v >= mesh.mNumVertices) continue;
                    const aiVector3D& p = mesh.mVertices[v];
                    const aiVector3D& nn = mesh.mNormals[v];
                    s.vertices.insert(s.vertices.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z});
                }
            }
            if (!s.vertices.empty()) n.surfaces.push_back(std::move(s));
        }
        if (!n.surfaces.empty()) out.nodes.push_back(std::move(n));
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        Collect(scene, *node.mChildren[i], placement, out);
}

}  // namespace

const ModelData::Node* ModelData::FindNode(std::string_view name) const {
    for (const Node& n : nodes)
        if (n.name == name) return &n;
    return nullptr;
}

size_t ModelData::triangles() const {
    size_t t = 0;
    for (const Node& n : nodes)
        for (const Surface& s : n.surfaces)
            t += s.vertices.size() / 18;
    return t;
}

std::shared_ptr<const ModelData> LoadModelFile(const std::filesystem::path& file,
                                               std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    if (!LooksLikeGltf(file, error)) return nullptr;
    Assimp::Importer importer;
    const aiScene* scene =
        importer.ReadFile(file.string(), aiProcess_Triangulate | aiProcess_GenNormals |
                                             aiProcess_ValidateDataStructure);
    if (scene == nullptr || scene->mRootNode == nullptr ||
        (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
        const char* why = importer.GetErrorString();
        error = std::string("does not read as glTF 2.0: ") +
                (why != nullptr && *why != '\0' ? why : "incomplete model");
        return nullptr;
    }
    auto data = std::make_shared<ModelData>();
    Collect(*scene, *scene->mRootNode, aiMatrix4x4(), *data);
    if (data->nodes.empty()) {
        error = "holds no triangles";
        return nullptr;
    }
    return data;
}

ModelLibrary& ModelLibrary::Default() {
    static ModelLibrary library;
    return library;
}

const ModelData* ModelLibrary::Get(const std::string& file, std::string* error) {
    auto it = models_.find(file);
    if (it == models_.end()) {
        Entry e;
        e.data = LoadModelFile(content::ContentPath(file), e.error);
        it = models_.emplace(file, std::move(e)).first;
    }
    if (error != nullptr) *error = it->second.error;
    return it->second.data.get();
}

void CheckModelFiles(const ModelTable& table, content::ContentErrors& errors) {
    std::vector<std::string> files;
    for (const auto& [name, file] : table.files())
        files.push_back(file);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const std::string& file : files) {
        std::string error;
        if (!LoadModelFile(content::ContentPath(file), error)) errors.Add(file, "$", error);
    }
}

bool LoadSceneModels(Scene& scene, const ModelTable& table, ModelLibrary& library,
                     content::ContentErrors& errors) {
    const size_t before = errors.size();
    std::unordered_set<std::string> seen;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
            if (r->model.empty()) continue;
            const std::string* file = table.FileFor(r->model);
            if (file == nullptr || !seen.insert(*file).second) continue;
            std::string error;
            if (library.Get(*file, &error) == nullptr) errors.Add(*file, "$", error);
        }
    }
    return errors.size() == before;
}

}  // namespace engine
