#include "engine/content/ContentFiles.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace engine::content {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}
}  // namespace

void SetContentRootOverride(std::optional<std::filesystem::path> root) {
    Override() = std::move(root);
}

namespace {
std::filesystem::path FindContentRoot() {
    std::error_code ec;
    // Installed layouts first (PREFIX/bin/sniper with PREFIX/share/sniper/content, or content/
    // beside the program), then walk up from the build folder to the source tree.
    for (auto dir = ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
        for (auto candidate : {dir / "share" / "sniper" / "content", dir / "content"})
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
        if (dir == dir.parent_path()) break;
    }
#ifdef SNIPER_SOURCE_CONTENT_DIR
    return std::filesystem::path(SNIPER_SOURCE_CONTENT_DIR);
#else
    return ExecutableDir() / "content";
#endif
}
}  // namespace

std::filesystem::path ContentRoot() {
    if (Override()) return *Override();
    if (const char* env = std::getenv("SNIPER_CONTENT_DIR"); env != nullptr && *env != '\0')
        return std::filesystem::path(env);
    // The walk reads the program's link and asks whether folders exist, and scene builds ask
    // for the root hundreds of times a mission (1 % of a headless campaign); neither the
    // program nor its folders move while it runs, so it walks once.
    static const std::filesystem::path found = FindContentRoot();
    return found;
}

std::filesystem::path ContentPath(const std::string& relative) {
    std::filesystem::path rel(relative);
    // Content names come from content files; keep them inside the content folder.
    for (const auto& part : rel)
        if (part == "..") return {};
    if (rel.is_absolute()) return {};
    return ContentRoot() / rel;
}

namespace {

// Builds the document like the library's own parser, but knows where in the document it is, so
// that a duplicate key or a number no type can hold is reported at its JSON path instead of
// being silently overwritten or thrown as an exception that names no file.
class TrackingBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    TrackingBuilder(const std::string& file, ContentErrors& errors)
        : file_(file), errors_(errors) {}

    nlohmann::json& result() { return root_; }

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(nlohmann::json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        if (TooDeep()) return false;
        open_.push_back(Place(nlohmann::json::object()));
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        if (open_.back()->contains(k))
            errors_.Add(file_, Here() + "." + k,
                        "duplicate key (only one value of a field can count)");
        keys_.back() = std::move(k);
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (TooDeep()) return false;
        open_.push_back(Place(nlohmann::json::array()));
        keys_.emplace_back();
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        if (e.id == 406) {
            errors_.Add(file_, Next(),
                        "value out of range: " + token + " is too large for a number");
        } else {
            // The library's message carries line and column.
            errors_.Add(file_, "$", std::string("not valid JSON: ") + e.what());
        }
        return false;
    }

private:
    // Everything that walks a document (checks, copies, error texts) recurses once per level,
    // so a document nested thousands deep would overflow the stack somewhere far from here.
    bool TooDeep() {
        if (open_.size() < kMaxJsonDepth) return false;
        errors_.Add(file_, Here(),
                    "nested deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels of objects and arrays");
        return true;
    }

    // Stores a value where the document is now and returns where it went.
    nlohmann::json* Place(nlohmann::json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        nlohmann::json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        nlohmann::json& slot = top[keys_.back()];
        slot = std::move(v);
        return &slot;
    }
    template <class V>
    bool Put(V&& v) {
        Place(nlohmann::json(std::forward<V>(v)));
        return true;
    }
    // The path of the innermost open container.
    std::string Here() const {
        std::string p = "$";
        for (size_t i = 0; i + 1 < open_.size(); ++i) {
            // Appended piece by piece: g++ 12 at -O3 misreads `"[" + std::to_string(...)` as an
            // overlapping copy (-Wrestrict).
            if (open_[i]->is_array()) {
                p += '[';
                p += std::to_string(open_[i]->size() - 1);
                p += ']';
            } else {
                p += '.';
                p += keys_[i];
            }
        }
        return p;
    }
    // The path of the value being read now.
    std::string Next() const {
        if (open_.empty()) return "$";
        std::string p = Here();
        if (open_.back()->is_array()) return p + "[" + std::to_string(open_.back()->size()) + "]";
        return p + "." + keys_.back();
    }

    const std::string& file_;
    ContentErrors& errors_;
    nlohmann::json root_;
    std::vector<nlohmann::json*> open_;
    std::vector<std::string> keys_;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName,
                                        ContentErrors& errors) {
    const size_t before = errors.size();
    TrackingBuilder builder(displayName, errors);
    const bool parsed =
        nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/true);
    if (!parsed || errors.size() != before) return std::nullopt;
    return std::move(builder.result());
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, ContentErrors& errors,
                                           const std::string& displayName) {
    const std::string name = displayName.empty() ? file.string() : displayName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        errors.Add(name, "$",
                   std::filesystem::exists(file, ec) ? "cannot open file " + file.string()
                                                     : "missing file (" + file.string() + ")");
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), name, errors);
}

}  // namespace engine::content
