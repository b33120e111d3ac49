#pragma once

#include <initializer_list>
#include <string>

#include "engine/nodes/Node.h"

namespace eng {

class Sprite;

// Base of the picture widgets: a node sized by its normal picture, which it
// shows centred. States (pressed, selected, disabled) swap or tint the shown
// picture and scale it for press feedback without changing the node's own
// size, scale or hit area, so the game's actions on the node stay untouched.
class PictureNode : public Node {
public:
    // Only the derived widgets' inits, which name the pictures, make one.
    bool init() override { return false; }
    // Opacity reaches the shown picture, so fades work on the widget.
    void setOpacity(uint8_t opacity) override;

protected:
    // Without the normal picture the node takes the size of the first of
    // `others` that loads, so a control stays tappable.
    bool initPicture(const std::string& normalFile, std::initializer_list<std::string> others = {});
    // Shows `file` (the normal picture when empty), tinted and scaled.
    void showState(const std::string& file, Color3B tint, float scale);

private:
    std::string normalFile_;
    Sprite* picture_ = nullptr;  // owned as a child
};

}  // namespace eng
