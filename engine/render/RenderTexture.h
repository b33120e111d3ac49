#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class Sprite;

// An offscreen picture of a fixed pixel size that nodes can be drawn into,
// shown through a child sprite of the same size (the node's anchor is its
// centre). Under a renderer without offscreen targets it stays transparent
// and saves as a transparent picture.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    using Node::init;
    bool init(int width, int height);

    // Between begin and end, draw(node) draws a node and its subtree with
    // their current transforms; world coordinates are the picture's pixels.
    void begin();
    void draw(Node* node);
    void end();
    // Fills the whole picture at once (also between begin and end).
    void clear(Color4F colour);
    // Which channels drawing writes from now on, this begin/end included.
    void setColorMask(bool r, bool g, bool b, bool a);

    // The picture, top row first, straight alpha as drawn.
    Image readPixels();
    // Writes the picture as a PNG with alpha into `folder` (made if needed),
    // replacing any earlier file atomically.
    bool saveToFile(const std::string& fileName, const std::string& folder);
    // The same, but only the pixels are read now; the encoding and writing
    // happen in the background (see files::writeInBackground).
    void saveToFileInBackground(const std::string& fileName, const std::string& folder);

    Sprite* getSprite() const { return sprite_; }

    // Off screen (its scene covered, or out of the tree), the picture gives
    // back its graphics memory and waits packed small; it is the same when
    // it comes back.
    void onEnter() override;
    void onExit() override;
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

protected:
    using Node::draw;
    void visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RenderTarget* target();

    int width_ = 0, height_ = 0;
    RefPtr<Texture> texture_;
    std::unique_ptr<RenderTarget> target_;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
    std::array<bool, 4> colorMask_{true, true, true, true};
};

}  // namespace eng
