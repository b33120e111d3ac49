/*
 * Shows one child sprite in a node of fixed size and changes that sprite for the widget's states.
 * initPicture must succeed before showState is used, as that reads picture_ unchecked.
 */
#include "engine/widgets/PictureNode.h"

#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {

bool PictureNode::initPicture(const std::string& normalFile,
                              std::initializer_list<std::string> others) {
    normalFile_ = normalFile;
    picture_ = Sprite::create(normalFile);
    if (!picture_) return false;
    Size size = picture_->getContentSize();
    // Stops at the first size that isn't zero. If the normal picture is missing and the next one
    // is 80 x 40, the node becomes 80 x 40 with the sprite at (40, 20).
    for (auto other = others.begin(); size == Size() && other != others.end(); ++other)
        if (!other->empty())
            if (const Texture* texture = Director::instance().textureCache().get(*other))
                size = texture->pixelSize();
    picture_->setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    picture_->setPosition(size.width / 2, size.height / 2);
    addChild(picture_);
    return true;
}

void PictureNode::showState(const std::string& file, Color3B tint, float scale) {
    const std::string& shown = file.empty() ? normalFile_ : file;
    // Skips the texture change when the file is already shown.
    if (shown != picture_->getFileName()) picture_->setTexture(shown);
    picture_->setColor(tint);
    picture_->setScale(scale);
}

void PictureNode::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The setter may run before the sprite exists.
    if (picture_) picture_->setOpacity(opacity);
}

}  // namespace eng
