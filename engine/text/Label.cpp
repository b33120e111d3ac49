/*
 * Keeps a string, font and size, and has them rasterized into a texture that the Sprite base
 * draws. Changing the text or the alignment rebuilds the whole picture.
 */
#include "engine/text/Label.h"

#include "engine/render/Texture.h"

namespace eng {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeAutoreleased<Label>(text, fontFile, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize) {
    Sprite::init();
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    // Must precede render(), which reads font_.
    font_ = Font::get(fontFile);
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    render();
}

void Label::render() {
    // Without a font the image stays default-made; an empty image clears the texture.
    Image image = font_ ? font_->render(text_, fontSize_, alignment_) : Image{};
    setTexture(image.empty() ? nullptr : Texture::createWithImage(std::move(image), "label"));
}

}  // namespace eng
