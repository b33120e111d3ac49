#include "engine/widgets/PictureNode.h"

#include "engine/nodes/Sprite.h"

namespace eng {

bool PictureNode::initPicture(const std::string& normalFile) {
    normalFile_ = normalFile;
    picture_ = Sprite::create(normalFile);
    if (!picture_) return false;
    const Size size = picture_->getContentSize();
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    picture_->setPosition(size.width / 2, size.height / 2);
    addChild(picture_);
    return true;
}

void PictureNode::showState(const std::string& file, Color3B tint, float scale) {
    const std::string& shown = file.empty() ? normalFile_ : file;
    if (shown != picture_->getFileName()) picture_->setTexture(shown);
    picture_->setColor(tint);
    picture_->setScale(scale);
}

void PictureNode::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (picture_) picture_->setOpacity(opacity);
}

}  // namespace eng
