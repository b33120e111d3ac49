#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/widgets/PictureNode.h"

namespace eng {

class Ref;
class Touch;
class TouchListener;

// A menu entry with a normal and a selected picture and a callback.
class MenuItemImage : public PictureNode {
public:
    using Callback = std::function<void(Ref* sender)>;

    // An empty selected picture shows the normal one while selected.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback);
    using PictureNode::init;
    bool init(const std::string& normal, const std::string& selected, Callback callback);

    void selected();
    void unselected();
    bool isSelected() const { return selected_; }
    // Runs the callback with this item as the sender.
    void activate();

private:
    std::string selectedFile_;
    Callback callback_;
    bool selected_ = false;
};

// Holds menu items positioned in its own space; sits at the origin by
// default. A tap, pressed and released on the same item, activates it;
// sliding off unselects it and nothing happens. Swallows the touches it takes.
class Menu : public Node {
public:
    static Menu* create(std::initializer_list<MenuItemImage*> items = {});
    bool init() override;

    void onEnter() override;

private:
    MenuItemImage* itemAt(Vec2 worldPoint) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch, bool cancelled);

    RefPtr<TouchListener> listener_;
    RefPtr<MenuItemImage> pressed_;  // the item the current touch began on
};

}  // namespace eng
