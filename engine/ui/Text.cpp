/*
 * Strips the rich-text tags a reader does not see and estimates a label's size from what is left.
 * StripRichText walks the markup and asks TagLength how many bytes to skip; both size estimates
 * start from displayText(), so tags take no room while richText is on. In "<size=11>x</size>250"
 * four characters remain, and at font size 14 the width is 4 * 14 * 0.55 = 30.8.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

// Length of a markup tag starting at s[0] == '<', or 0 when it is not one.
size_t TagLength(std::string_view s) {
    const size_t close = s.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = s.substr(1, close - 1);
    const bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    // The size test comes first so that body[4] is read only when it exists; the space keeps
    // "quadrant" from passing as a quad.
    if (!closing && body.substr(0, 4) == "quad" && (body.size() == 4 || body[4] == ' '))
        return close + 1;
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    // A value needs at least one character: "size=11" passes, "size=" does not.
    const bool hasValue = eq != std::string_view::npos && eq + 1 < body.size();
    const bool simple = name == "b" || name == "i";
    const bool valued = name == "size" || name == "color" || name == "material";
    bool valid;
    if (closing) {
        valid = (simple || valued) && eq == std::string_view::npos;
    } else {
        valid = (simple && eq == std::string_view::npos) || (valued && hasValue);
    }
    return valid ? close + 1 : 0;
}

}  // namespace

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t n = TagLength(text.substr(i));
            if (n > 0) {
                i += n;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

float Text::preferredWidth() const {
    const std::string shown = displayText();
    size_t longest = 0, current = 0;
    for (char c : shown) {
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++current;  // count code points, not UTF-8 continuation bytes
        }
    }
    longest = std::max(longest, current);
    return static_cast<float>(longest) * static_cast<float>(fontSize) * 0.55f;
}

float Text::preferredHeight() const {
    const std::string shown = displayText();
    // An empty text still counts as one line, and a trailing '\n' adds another.
    const size_t lines = 1 + static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n'));
    return static_cast<float>(lines) * static_cast<float>(fontSize) * 1.15f * lineSpacing;
}

}  // namespace engine
