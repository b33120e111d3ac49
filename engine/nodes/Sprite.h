#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace eng {

class Texture;

// A picture. A picture that cannot be loaded leaves the sprite without a
// texture and with zero size: it draws nothing and the scene goes on.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* create();  // no picture yet
    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    // Changing the picture keeps position, anchor, scale and rotation; the
    // content size becomes the new picture's size.
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    const std::string& getFileName() const { return fileName_; }
    void showPicture(const std::string& name) override { setTexture(name); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    // A sprite off screen (its scene covered by another, or taken out of the
    // tree) gives back a picture it loaded by name, so memory follows the
    // scene on top, not the whole stack; it loads it again when it comes back.
    void onEnter() override;
    void onExit() override;

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Texture> texture_;
    std::string fileName_;
    // The picture came from fileName_ (and can be loaded again from it).
    bool fromFile_ = false;
    // It was given back while off screen.
    bool released_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace eng
