#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A label. `text` keeps its rich-text markup as written ("<size=11>x</size>250"); the renderer
// interprets it, and `displayText()` gives what a reader sees.
class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    Text() { color = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    std::string font = "Default";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;

    // The text without markup when `richText` is on, else as written.
    std::string displayText() const { return richText ? StripRichText(text) : text; }

    // Removes the markup tags the renderer understands (b, i, size, color, material, quad);
    // anything else in angle brackets is shown as written, as the renderer does.
    static std::string StripRichText(std::string_view text);

    // Rough size of the text for layout: a fixed advance per character, one line per '\n'.
    float preferredWidth() const;
    float preferredHeight() const;
};

}  // namespace engine
