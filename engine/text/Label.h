#pragma once

#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/text/Font.h"

namespace eng {

// Text drawn with a TrueType font. The text is rendered into a white picture
// whose alpha is the glyph coverage, and drawn like a sprite: the node colour
// tints it (setTextColor is the node colour, so a colour change costs no new
// rendering), the content size is the picture's size and the anchor is the
// centre. Lines break at '\n' and are centred on each other by default.
// A font that cannot be loaded falls back to a default one (Font::get); with
// no font at all the label is empty: zero size, nothing drawn.
class Label : public Sprite {
public:
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    using Sprite::init;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    // Renders the new text; the same text again costs nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(Color3B color) { setColor(color); }
    Color3B getTextColor() const { return getColor(); }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

private:
    void render();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    TextAlignment alignment_ = TextAlignment::Center;
    const Font* font_ = nullptr;
};

}  // namespace eng
