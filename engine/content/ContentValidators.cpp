/*
 * Keeps one process-wide list of validators and finds those whose pattern fits a path. Patterns
 * holding '*' or '?' go through a recursive matcher; others are compared as prefixes.
 */
#include "engine/content/ContentValidators.h"

namespace engine::content {

namespace {
std::vector<ContentValidators::Entry>& Registry() {
    static std::vector<ContentValidators::Entry> entries;
    return entries;
}

bool Glob(std::string_view p, std::string_view s) {
    while (!p.empty()) {
        // Tested before the single '*', which would otherwise take the first star. Each split of
        // the text is tried, including the empty one, so '**' can cross folders.
        if (p.substr(0, 2) == "**") {
            std::string_view rest = p.substr(2);
            for (size_t i = 0; i <= s.size(); ++i)
                if (Glob(rest, s.substr(i))) return true;
            return false;
        }
        if (p[0] == '*') {
            std::string_view rest = p.substr(1);
            for (size_t i = 0; i <= s.size(); ++i) {
                if (Glob(rest, s.substr(i))) return true;
                if (i < s.size() && s[i] == '/') break;
            }
            return false;
        }
        if (s.empty()) return false;
        if (p[0] == '?' ? s[0] == '/' : p[0] != s[0]) return false;
        p.remove_prefix(1);
        s.remove_prefix(1);
    }
    return s.empty();
}
}  // namespace

void ContentValidators::Register(std::string pattern, ContentValidator validator) {
    Registry().push_back(Entry{std::move(pattern), std::move(validator)});
}

bool ContentValidators::Matches(std::string_view pattern, std::string_view relativePath) {
    if (pattern.find_first_of("*?") == std::string_view::npos)
        return relativePath.substr(0, pattern.size()) == pattern;
    return Glob(pattern, relativePath);
}

// The pointers refer into the registry's vector, so a later Register or Clear can leave them
// dangling.
std::vector<const ContentValidators::Entry*> ContentValidators::For(std::string_view relativePath) {
    std::vector<const Entry*> out;
    for (const auto& e : Registry())
        if (Matches(e.pattern, relativePath)) out.push_back(&e);
    return out;
}

size_t ContentValidators::size() {
    return Registry().size();
}
void ContentValidators::Clear() {
    Registry().clear();
}

}  // namespace engine::content
