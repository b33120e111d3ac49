/*
 * Lets a group of picture items share one touch listener. Menu finds the item under the finger,
 * holds it in pressed_ until the touch ends, and switches its look as the finger leaves and
 * returns. The items don't listen themselves: they only show a state and run their callback when
 * the menu calls activate.
 */
#include "engine/widgets/Menu.h"

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/widgets/WidgetTouch.h"

namespace eng {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return makeAutoreleased<MenuItemImage>(normal, selected, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         Callback callback) {
    // The selected picture is passed along to supply a size when the normal one has none.
    if (!initPicture(normal, {selected})) return false;
    selectedFile_ = selected;
    callback_ = std::move(callback);
    return true;
}

void MenuItemImage::selected() {
    selected_ = true;
    showState(selectedFile_, Color3B::white(), 1);
}

void MenuItemImage::unselected() {
    selected_ = false;
    // An empty name makes showState go back to the normal picture.
    showState({}, Color3B::white(), 1);
}

void MenuItemImage::activate() {
    const RefPtr<MenuItemImage> keep(this);  // the callback may remove the item
    const Callback callback = callback_;
    if (callback) callback(this);
}

Menu* Menu::create(std::initializer_list<MenuItemImage*> items) {
    Menu* menu = makeAutoreleased<Menu>();
    // Items are drawn in list order, so where two overlap the later one takes the touch.
    if (menu)
        for (MenuItemImage* item : items) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    listener_ = createWidgetListener(
        [this](Touch* touch) { return touchBegan(touch); },
        [this](Touch* touch) { touchMoved(touch); },
        [this](Touch* touch, bool cancelled) { touchEnded(touch, cancelled); });
    return listener_ != nullptr;
}

void Menu::onEnter() {
    listenOn(*listener_, *this);
    Node::onEnter();
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const {
    // Topmost first: the last child drawn wins where items overlap.
    const auto& children = getChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // Children of other types are passed over and don't block the items beneath them.
        auto* item = dynamic_cast<MenuItemImage*>(*child);
        if (item && touchHits(*item, worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    MenuItemImage* item = itemAt(touch->getLocation());
    // Refusing a touch that hits no item leaves it to other listeners.
    if (!item) return false;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!pressed_) return;
    // Asks for the topmost item rather than testing pressed_ alone, so sliding under an
    // overlapping item counts as leaving.
    const bool onPressed = itemAt(touch->getLocation()) == pressed_.get();
    // Switches only on a change, not on each move.
    if (onPressed != pressed_->isSelected())
        onPressed ? pressed_->selected() : pressed_->unselected();
}

void Menu::touchEnded(Touch* touch, bool cancelled) {
    // The local reference keeps the item alive through its callback, and the menu has let go of
    // the press before that runs.
    const RefPtr<MenuItemImage> item = std::move(pressed_);
    if (!item) return;
    // Decided before the item changes its look.
    const bool activates = !cancelled && itemAt(touch->getLocation()) == item.get();
    item->unselected();
    // Comes last, with no member of the menu used afterwards, since the callback may remove the
    // menu too.
    if (activates) item->activate();
}

}  // namespace eng
