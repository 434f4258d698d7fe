#pragma once

#include <string>
#include <vector>

namespace engine::content {

// One problem in an authored file: which file, where in it (a JSON path such as
// "$.levels[2].enemies[0].health"), and why.
struct ContentError {
    std::string file;
    std::string path;
    std::string reason;
    std::string message() const { return file + ": " + path + ": " + reason; }
};

// Every problem found while reading; loading goes on after an error so that one run reports
// them all.
class ContentErrors {
public:
    void Add(std::string file, std::string path, std::string reason) {
        errors_.push_back(ContentError{std::move(file), std::move(path), std::move(reason)});
    }
    void Append(const ContentErrors& other) {
        errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
    }
    bool ok() const { return errors_.empty(); }
    size_t size() const { return errors_.size(); }
    const std::vector<ContentError>& all() const { return errors_; }
    // One line per error.
    std::string ToString() const {
        std::string s;
        for (const auto& e : errors_)
            s += e.message() + "\n";
        return s;
    }

private:
    std::vector<ContentError> errors_;
};

}  // namespace engine::content
