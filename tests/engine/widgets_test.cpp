/*
 * Drives buttons, menus and scroll views through a headless app by pressing, moving and releasing
 * a simulated finger, then checks the callbacks, positions and drawn quads that result. A shared
 * fixture puts named pictures in the texture cache and runs a scene; the fixtures built on it add
 * the widget under test and log its events. Tests that care about looks swap in a recording
 * renderer, which holds just the latest frame, so a frame has to be stepped after a change before
 * its drawing is read. Touches use view coordinates, where y grows downwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"
#include "tests/engine/Counted.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/WarningLog.h"

using namespace eng;
using Event = Button::TouchEventType;

namespace {

// Keeps what a frame drew, with the clip rectangle in force for each quad.
class RecordingRenderer : public Renderer {
public:
    struct Drawn {
        QuadCommand quad;
        std::optional<Rect> clip;
        // A quad without a texture gives an empty name, which is how the scroll bar test finds the
        // bar.
        std::string picture() const { return quad.texture ? quad.texture->name() : std::string{}; }
        // Taken along the bottom edge, from corner 0 to corner 1, so it holds for quads that are
        // not rotated.
        float width() const { return quad.corners[1].x - quad.corners[0].x; }
    };

    // Dropping the previous frame's quads here means that after several steps only the last frame
    // can be read.
    void beginFrame(Size) override { drawn.clear(); }
    void submitQuad(const QuadCommand& quad) override {
        // The clip is the rectangle pushed last, as it was given; nested rectangles are not
        // intersected.
        drawn.push_back({quad, clips_.empty() ? std::nullopt : std::optional(clips_.back())});
    }
    void endFrame() override { EXPECT_TRUE(clips_.empty()) << "unbalanced clip rectangles"; }
    void pushClipRect(const Rect& worldRect) override { clips_.push_back(worldRect); }
    void popClipRect() override { clips_.pop_back(); }

    // Gives the first match in drawing order. The pointer leads into `drawn`, so it is good only
    // until the next frame begins.
    const Drawn* find(const std::string& picture) const {
        for (const Drawn& d : drawn)
            if (d.picture() == picture) return &d;
        return nullptr;
    }

    std::vector<Drawn> drawn;

private:
    std::vector<Rect> clips_;
};

class WidgetTest : public testing::Test {
protected:
    // The pictures must be in the cache before a widget names them. All three are 100 x 60, so a
    // button keeps one size whichever of them it shows.
    WidgetTest() {
        addPicture("thumb", 100, 60);
        addPicture("thumb_down", 100, 60);
        addPicture("thumb_off", 100, 60);
        scene_ = Scene::create();
        app_.director().runWithScene(scene_);
        app_.stepFrames(1);
    }

    void addPicture(const std::string& name, int width, int height) {
        Image image{width, height,
                    std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 200)};
        // The name goes in twice: as the key a widget asks for, and on the texture itself, where
        // Drawn::picture() reads it back.
        app_.director().textureCache().add(name, Texture::createWithImage(std::move(image), name));
    }

    RecordingRenderer& recordDrawing() {
        auto renderer = std::make_unique<RecordingRenderer>();
        // The reference is taken before the pointer is moved into the director, which then owns
        // the recorder.
        RecordingRenderer& recorder = *renderer;
        app_.director().setRenderer(std::move(renderer));
        return recorder;
    }

    // A listener under everything, to see which touches get past the widgets.
    int& countTouchesBelow() {
        // The count comes back as a reference, so a test that binds it to `below` sees later
        // touches without asking again.
        auto* listener = TouchesListener::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>&) { ++touchesBelow_; };
        app_.director().eventDispatcher().addListener(listener, scene_);
        return touchesBelow_;
    }

    static void logEvents(Button* button, std::vector<Event>& log) {
        // The log is held by reference and must outlive the button's use of this callback.
        button->addTouchEventListener([&log](Ref*, Event type) { log.push_back(type); });
    }

    // Up the window is a smaller y in view coordinates, hence the subtraction.
    static Vec2 above(Vec2 view, float pixels) { return {view.x, view.y - pixels}; }

    testing_support::HeadlessApp app_;
    Scene* scene_ = nullptr;
    int touchesBelow_ = 0;
};

// --- Button --------------------------------------------------------------------------

class ButtonTest : public WidgetTest {
protected:
    ButtonTest() {
        button_ = Button::create("thumb", "thumb_down", "thumb_off");
        button_->setPosition(320, 568);
        scene_->addChild(button_);
        logEvents(button_, events_);
        app_.stepFrames(1);
    }

    Vec2 centre() const { return testing_support::HeadlessApp::viewOf(button_); }
    // 20 px right of the button's right edge.
    Vec2 offButton() const { return {centre().x + 70, centre().y}; }

    Button* button_ = nullptr;
    std::vector<Event> events_;
};

// Pins the numeric values, not just the names: putting a new type between Began and Ended would
// still compile, but would shift the numbers and fail here.
TEST_F(ButtonTest, EventTypesKeepTheOrderTheGameCounts) {
    EXPECT_EQ(static_cast<int>(Event::Began), 0);
    EXPECT_EQ(static_cast<int>(Event::Ended), 2);
    EXPECT_EQ(static_cast<int>(Event::Canceled), 3);
}

TEST_F(ButtonTest, TouchPathsReportTheirEvents) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press, moves, release (filled in below)
        std::vector<Event> expected;
    };
    const Vec2 on = centre();
    // Just inside the 100 x 60 button, whose edges are 50 and 30 from its centre.
    const Vec2 nearEdge{on.x + 45, on.y + 25};
    const Vec2 off = offButton();
    // The place of the release decides between Ended and Canceled: leaving the button on the way
    // does no harm if the finger comes back. A press that starts beside the button gives no
    // events, even when it ends on it.
    const std::vector<Case> cases = {
        {"tap", {on}, {Event::Began, Event::Ended}},
        {"move inside",
         {on, nearEdge, nearEdge},
         {Event::Began, Event::Moved, Event::Moved, Event::Ended}},
        {"slide off", {on, off, off}, {Event::Began, Event::Moved, Event::Moved, Event::Canceled}},
        {"off and back", {on, off, on}, {Event::Began, Event::Moved, Event::Moved, Event::Ended}},
        {"press beside", {off, on}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button serves all the cases, so its log is emptied each time; the highlight check
        // below makes sure no held look is carried into the next case.
        events_.clear();
        // drag() moves to every point after the first and releases at the last.
        app_.drag(c.path);
        EXPECT_EQ(events_, c.expected);
        EXPECT_FALSE(button_->isHighlighted());
    }
}

TEST_F(ButtonTest, HitAreaFollowsTheParentsTransform) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    // Held across the move, since leaving the scene gives up the scene's reference before the new
    // parent has taken its own.
    button_->retain();
    button_->removeFromParent();
    parent->addChild(button_);
    button_->release();
    scene_->addChild(parent);
    app_.stepFrames(1);
    // Doubled, the button reaches 100 px right of its centre but not 110.
    app_.tap({centre().x + 95, centre().y});
    EXPECT_EQ(events_, (std::vector{Event::Began, Event::Ended}));
    events_.clear();
    app_.tap({centre().x + 110, centre().y});
    EXPECT_TRUE(events_.empty());
}

TEST_F(ButtonTest, DisabledButtonHearsNothingAndLetsTouchesThrough) {
    const int& below = countTouchesBelow();
    button_->setEnabled(false);
    app_.tap(centre());
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(below, 1);

    button_->setEnabled(true);
    app_.tap(centre());
    EXPECT_EQ(events_, (std::vector{Event::Began, Event::Ended}));
    EXPECT_EQ(below, 1);  // swallowed
}

// A button that does not swallow shares the touch: the listener below counts it and the button
// still reports its full tap.
TEST_F(ButtonTest, SwallowingDecidesWhetherListenersBelowHear) {
    const int& below = countTouchesBelow();
    button_->setSwallowTouches(false);
    app_.tap(centre());
    EXPECT_EQ(below, 1);
    EXPECT_EQ(events_, (std::vector{Event::Began, Event::Ended}));
}

TEST_F(ButtonTest, HeldLookShowsWhileTheFingerIsOnTheButton) {
    struct Case {
        const char* name;
        std::string pressed;
        float zoom;
        bool highlightOnPress;
        std::string heldPicture;
        float heldWidth;
        Color4B heldColor;
    };
    const Color4B plain{255, 255, 255, 255};
    // Zoom widens the drawn quad to 100 x (1 + 0.1) = 110 and works even with the highlight off,
    // when the normal picture stays. With no pressed picture, the normal one is drawn darker
    // instead.
    const std::vector<Case> cases = {
        {"pressed picture", "thumb_down", 0, true, "thumb_down", 100, plain},
        {"darkened", "", 0, true, "thumb", 100, {160, 160, 160, 255}},
        {"zoomed", "thumb_down", 0.1f, true, "thumb_down", 110, plain},
        {"zoom without highlight", "thumb_down", 0.1f, false, "thumb", 110, plain},
    };
    // The fixture's own button has to go, because each case expects exactly one quad in the frame.
    button_->removeFromParent();
    RecordingRenderer& drawing = recordDrawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = Button::create("thumb", c.pressed);
        button->setPosition(320, 200);
        button->setZoomScale(c.zoom);
        button->setHighlightOnPress(c.highlightOnPress);
        scene_->addChild(button);
        app_.stepFrames(1);
        const Vec2 at = testing_support::HeadlessApp::viewOf(button);
        app_.press(at);
        app_.stepFrames(1);
        ASSERT_EQ(drawing.drawn.size(), 1u);
        EXPECT_EQ(drawing.drawn[0].picture(), c.heldPicture);
        EXPECT_FLOAT_EQ(drawing.drawn[0].width(), c.heldWidth);
        EXPECT_EQ(drawing.drawn[0].quad.color, c.heldColor);
        EXPECT_FLOAT_EQ(button->getScale(), 1);  // the node itself keeps its scale
        // The held look must be gone by the next frame: normal picture, full width and plain
        // colour again.
        app_.release(at);
        app_.stepFrames(1);
        EXPECT_EQ(drawing.drawn[0].picture(), "thumb");
        EXPECT_FLOAT_EQ(drawing.drawn[0].width(), 100);
        EXPECT_EQ(drawing.drawn[0].quad.color, plain);
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, DisabledPictureAndFadesReachThePicture) {
    RecordingRenderer& drawing = recordDrawing();
    button_->setEnabled(false);
    // The opacity is set on the button, but must arrive as the alpha of the quad that its picture
    // draws.
    button_->setOpacity(100);
    app_.stepFrames(1);
    ASSERT_EQ(drawing.drawn.size(), 1u);
    EXPECT_EQ(drawing.drawn[0].picture(), "thumb_off");
    EXPECT_EQ(drawing.drawn[0].quad.color.a, 100);
}

// The button leaves the scene from inside its own Ended callback, so the code that delivers the
// event has to cope with the scene's reference going away before the callback returns.
TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    button_->addTouchEventListener([](Ref* sender, Event type) {
        if (type == Event::Ended) static_cast<Button*>(sender)->removeFromParent();
    });
    app_.tap(centre());
    app_.stepFrames(1);
    EXPECT_TRUE(scene_->getChildren().empty());
}

// The log is not attached again here, so the events can only come through the callback given in
// the fixture's constructor, which has to survive the removal.
TEST_F(ButtonTest, ButtonAddedAgainStillHearsTouches) {
    button_->retain();
    button_->removeFromParent();  // drops its listener with the rest of its state
    scene_->addChild(button_);
    button_->release();
    app_.stepFrames(1);
    app_.tap(centre());
    EXPECT_EQ(events_, (std::vector{Event::Began, Event::Ended}));
}

// A missing picture is a warning, not an invisible control: a button takes
// its size from the other pictures it names, and a sprite that changes to a
// missing picture keeps its size.
TEST_F(WidgetTest, AMissingPictureKeepsTheKnownSize) {
    // Set up before the first use of the missing name, so that the warning lands in it.
    const testing_support::WarningLog log;
    Button* button = Button::create("no-such-picture", "thumb_down");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(100, 60));
    button->setPosition(320, 568);
    scene_->addChild(button);
    std::vector<Event> events;
    logEvents(button, events);
    app_.stepFrames(1);
    app_.tap(testing_support::HeadlessApp::viewOf(button));
    EXPECT_EQ(events, (std::vector{Event::Began, Event::Ended}));

    Sprite* sprite = Sprite::create("thumb");
    // The same missing name as the button's, asked for a second time: the texture becomes null,
    // yet no second warning may be logged.
    sprite->setTexture("no-such-picture");
    EXPECT_EQ(sprite->getContentSize(), Size(100, 60));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u) << "one warning per missing name";
}

// --- Menu ----------------------------------------------------------------------------

class MenuTest : public WidgetTest {
protected:
    MenuTest() {
        addPicture("item", 80, 80);
        addPicture("item_sel", 80, 80);
        // The items are 200 apart and 80 wide, which leaves a gap of 120 between them, so a finger
        // can be on neither.
        first_ = makeItem({100, 100}, firstCalls_);
        second_ = makeItem({300, 100}, secondCalls_);
        menu_ = Menu::create({first_, second_});
        scene_->addChild(menu_);
        app_.stepFrames(1);
    }

    // The counter is captured by reference and has to live as long as the item; the fixture passes
    // its own members.
    MenuItemImage* makeItem(Vec2 position, int& calls) {
        MenuItemImage* item =
            MenuItemImage::create("item", "item_sel", [this, &calls](Ref* sender) {
                ++calls;
                lastSender_ = sender;
            });
        item->setPosition(position);
        return item;
    }

    static Vec2 at(const Node* node) { return testing_support::HeadlessApp::viewOf(node); }

    Menu* menu_ = nullptr;
    MenuItemImage* first_ = nullptr;
    MenuItemImage* second_ = nullptr;
    int firstCalls_ = 0;
    int secondCalls_ = 0;
    Ref* lastSender_ = nullptr;
};

TEST_F(MenuTest, OnlyATapOnOneItemActivatesIt) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        int firstCalls;
    };
    const Vec2 empty{200, 900};
    // An item is activated when the finger is pressed and released on it, whatever happens
    // between. Pressing one and releasing on the other activates neither.
    const std::vector<Case> cases = {
        {"tap", {at(first_), at(first_)}, 1},
        {"slide off", {at(first_), empty, empty}, 0},
        {"off and back", {at(first_), empty, at(first_)}, 1},
        {"on to the other item", {at(first_), at(second_)}, 0},
        {"from outside", {empty, at(first_)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firstCalls_ = secondCalls_ = 0;
        app_.drag(c.path);
        EXPECT_EQ(firstCalls_, c.firstCalls);
        EXPECT_EQ(secondCalls_, 0);
        EXPECT_FALSE(first_->isSelected());
    }
    // The sender is not reset between cases, so it still stems from "off and back", the last case
    // that activates anything.
    EXPECT_EQ(lastSender_, first_);
}

// The selection follows the finger while it is still down: it goes as soon as the finger moves
// off, before the release, and the release elsewhere then calls nothing.
TEST_F(MenuTest, PressedItemShowsItsSelectedPictureUntilTheFingerLeaves) {
    RecordingRenderer& drawing = recordDrawing();
    app_.press(at(first_));
    app_.stepFrames(1);
    EXPECT_TRUE(first_->isSelected());
    EXPECT_NE(drawing.find("item_sel"), nullptr);
    app_.moveTo({200, 900});
    app_.stepFrames(1);
    EXPECT_FALSE(first_->isSelected());
    EXPECT_EQ(drawing.find("item_sel"), nullptr);
    app_.release({200, 900});
    EXPECT_EQ(firstCalls_, 0);
}

// --- ScrollView ------------------------------------------------------------------------

// A 600 x 400 view at (20, 100) over a 600 x 1000 list with a button every
// 200 units (inner y 100, 300, ..., 900).
class ScrollViewTest : public WidgetTest {
protected:
    // The container's y when the list's top meets the view's top: view height less list height,
    // -600. At 0 the list's bottom end is shown.
    static constexpr float kTop = 400 - 1000;

    ScrollViewTest() {
        view_ = ScrollView::create();
        view_->setPosition(20, 100);
        view_->setContentSize({600, 400});
        view_->setDirection(ScrollView::Direction::Vertical);
        view_->setInnerContainerSize({600, 1000});
        // At the start, button k has its centre at world y 100 - 600 + 100 + 200 k, so buttons 3
        // and 4 are in view, at 200 and 400.
        for (int k = 0; k < 5; ++k) {
            Button* button = Button::create("thumb");
            button->setPosition(300, 100 + 200.0f * static_cast<float>(k));
            view_->getInnerContainer()->addChild(button);
            logEvents(button, events_[k]);
            buttons_.push_back(button);
        }
        scene_->addChild(view_);
        app_.stepFrames(1);
    }

    float y() const { return view_->getInnerContainerPosition().y; }
    static Vec2 at(const Node* node) { return testing_support::HeadlessApp::viewOf(node); }
    // A point inside the view between buttons.
    Vec2 emptySpot() const { return testing_support::HeadlessApp::viewOf(view_, {100, 200}); }
    // Moves the held finger `pixels` up the window (down when negative) in
    // `steps` equal moves one frame apart.
    void moveUp(Vec2& finger, float pixels, int steps) {
        for (int i = 0; i < steps; ++i) {
            // The finger is the caller's own variable, so the caller can release where the moves
            // ended. A frame passes before each move, which gives the drag a speed: 20 px a move
            // is 1200 px a second at 60 frames.
            finger = above(finger, pixels / static_cast<float>(steps));
            app_.stepFrames(1);
            app_.moveTo(finger);
        }
    }

    ScrollView* view_ = nullptr;
    std::vector<Button*> buttons_;
    // A plain array, as the callbacks hold references to its elements, which therefore must not be
    // moved.
    std::vector<Event> events_[5];
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsToEitherEnd) {
    EXPECT_FLOAT_EQ(y(), kTop);
    view_->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0);
    view_->jumpToTop();
    EXPECT_FLOAT_EQ(y(), kTop);
    view_->setInnerContainerPosition({0, -260});
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -260));
    // Growing the list keeps what is shown under the top edge.
    view_->setInnerContainerSize({600, 1200});
    // At -260 the view's top edge is at inner y 660, 340 below the list's top. In the taller list
    // that is 860, and 400 - 860 = -460.
    EXPECT_FLOAT_EQ(y(), -460);
}

TEST_F(ScrollViewTest, ScrollToTopGlidesAndEndsExactlyAtTheTop) {
    struct Case {
        bool attenuated;
        float travelledAtHalfTime;  // share of the way after 1.5 s
    };
    // Halfway through the time, the attenuated glide has covered 1 - 0.5³ = 0.875 of the way,
    // about y -525; the even one is at -300.
    for (const Case c : {Case{true, 0.875f}, Case{false, 0.5f}}) {
        SCOPED_TRACE(c.attenuated ? "attenuated" : "even");
        view_->jumpToBottom();
        view_->scrollToTop(3.0f, c.attenuated);
        app_.stepSeconds(1.5);
        EXPECT_NEAR(y(), kTop * c.travelledAtHalfTime, 1.0f);
        app_.stepSeconds(1.5);
        EXPECT_FLOAT_EQ(y(), kTop);
        // Another second after the end shows that the glide neither overshoots nor starts again.
        app_.stepSeconds(1.0);
        EXPECT_FLOAT_EQ(y(), kTop);
    }
}

TEST_F(ScrollViewTest, JumpStopsAGlide) {
    view_->jumpToBottom();
    view_->scrollToTop(3.0f, true);
    app_.stepSeconds(1.0);
    view_->jumpToBottom();
    // Longer than the two seconds the glide had left, so a glide that still ran would have moved
    // the list by now.
    app_.stepSeconds(3.0);
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollViewTest, DragFollowsTheFinger) {
    Vec2 finger = emptySpot();
    app_.press(finger);
    moveUp(finger, 150, 10);
    EXPECT_FLOAT_EQ(y(), kTop + 150);
    // The pause lets the speed of the drag die away; without it the release would set off a glide
    // and y would not stay at -450.
    app_.stepFrames(20);  // held still
    app_.release(finger);
    app_.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(y(), kTop + 150);
}

TEST_F(ScrollViewTest, FastReleaseGlidesOnAndSlowsToAStop) {
    Vec2 finger = emptySpot();
    app_.press(finger);
    moveUp(finger, 100, 5);  // 1200 px/s
    app_.release(finger);
    const float released = y();
    app_.stepFrames(1);
    // Both steps measured in this test cover one frame, so comparing them compares speeds.
    const float firstStep = y() - released;
    app_.stepSeconds(0.4);
    const float before = y();
    app_.stepFrames(1);
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(y() - before, firstStep);
    app_.stepSeconds(2.0);
    const float rest = y();
    EXPECT_GT(rest, released + 50);
    app_.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(y(), rest);
}

TEST_F(ScrollViewTest, BounceDecidesWhetherADragPassesTheEdge) {
    struct Case {
        bool bounce;
        float whileHeld;
    };
    // With bounce, the finger's 100 px past the edge count for half, giving -650; without it the
    // list stops dead at -600. Either way it must rest at the top after the release.
    for (const Case c : {Case{false, kTop}, Case{true, kTop - 50}}) {
        SCOPED_TRACE(c.bounce ? "bounce" : "no bounce");
        view_->setBounceEnabled(c.bounce);
        view_->jumpToTop();
        Vec2 finger = emptySpot();
        app_.press(finger);
        moveUp(finger, -100, 5);  // pull down past the top
        EXPECT_FLOAT_EQ(y(), c.whileHeld);
        app_.release(finger);
        app_.stepSeconds(1.0);
        EXPECT_FLOAT_EQ(y(), kTop);
    }
}

TEST_F(ScrollViewTest, ButtonsMoveWithTheContainerAndTapsHitTheRightOne) {
    view_->setInnerContainerPosition({0, -260});
    // World y of button k is 100 - 260 + 100 + 200 k: buttons 1 and 2 are shown.
    EXPECT_FLOAT_EQ(buttons_[2]->convertToWorldSpace({50, 30}).y, 340);
    for (int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        for (auto& log : events_) log.clear();
        app_.tap(at(buttons_[shown]));
        const std::vector<Event> tapped{Event::Began, Event::Ended};
        // The other four logs are checked too, so a tap that reaches a button at its old place is
        // caught.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(events_[k], k == shown ? tapped : std::vector<Event>{});
    }
    EXPECT_FLOAT_EQ(y(), -260);  // taps do not scroll
}

TEST_F(ScrollViewTest, ButtonOutsideTheVisibleAreaIgnoresTaps) {
    view_->setInnerContainerPosition({0, -260});
    const int& below = countTouchesBelow();
    // Button 3 sits at world y 540, above the view's top edge at 500.
    app_.tap(at(buttons_[3]));
    EXPECT_TRUE(events_[3].empty());
    // The touch is not swallowed by the hidden button either: it goes on to the listener below.
    EXPECT_EQ(below, 1);
    // Button 1 now spans world y 80 to 140; the view's bottom edge is at 100.
    view_->setInnerContainerPosition({0, -290});
    // Local y 50 is world y 130, in the part of the button that is shown.
    app_.tap(testing_support::HeadlessApp::viewOf(buttons_[1], {50, 50}));
    EXPECT_EQ(events_[1], (std::vector{Event::Began, Event::Ended}));
    // Local y 5 is world y 85, under the view's bottom edge, so the log stays at the two events of
    // the tap before.
    app_.tap(testing_support::HeadlessApp::viewOf(buttons_[1], {50, 5}));
    EXPECT_EQ(events_[1].size(), 2u);
}

TEST_F(ScrollViewTest, DragStartedOnAButtonScrollsAndCancelsIt) {
    Vec2 finger = at(buttons_[3]);
    app_.press(finger);
    moveUp(finger, 5, 1);  // below the threshold: still the button's
    EXPECT_FLOAT_EQ(y(), kTop);
    // Moves of 15 px pass the threshold. The button gets one Canceled in place of further Moved
    // events, and the list makes up the first 5 px too: 5 + 75 = 80.
    moveUp(finger, 75, 5);
    app_.release(finger);
    EXPECT_EQ(events_[3], (std::vector{Event::Began, Event::Moved, Event::Canceled}));
    EXPECT_GE(y(), kTop + 80);
    // Time for any glide to run, during which the cancelled button must hear nothing more.
    app_.stepSeconds(2.0);
    EXPECT_EQ(events_[3].size(), 3u);
}

// A finger still down on a button when its list goes for good: the button's
// hold on the enclosing view must not keep the two alive.
TEST_F(ScrollViewTest, AListLeftWithAFingerOnAButtonIsFreed) {
    const std::vector<std::pair<const char*, std::function<void()>>> leaves{
        {"the scene is replaced", [this] { app_.director().replaceScene(Scene::create()); }},
        {"the view is removed", [this] { view_->removeFromParent(); }},
    };
    for (const auto& [how, leave] : leaves) {
        SCOPED_TRACE(how);
        // The first case leaves another scene running, so the second needs a fresh one to build
        // its list in.
        if (app_.director().getRunningScene() != scene_) {
            scene_ = Scene::create();
            app_.director().replaceScene(scene_);
        }
        view_ = ScrollView::create();
        view_->setContentSize({600, 400});
        Button* button = Button::create("thumb");
        button->setPosition(300, 200);
        view_->getInnerContainer()->addChild(button);
        // A probe inside the list: its count falls to 0 only when the container that holds it has
        // been freed.
        view_->getInnerContainer()->addChild(engine_test::CountedNode::create());
        scene_->addChild(view_);
        app_.stepFrames(1);
        ASSERT_EQ(engine_test::CountedNode::alive, 1);

        // The finger stays down while the list goes, so the button is still holding on to the view
        // at that moment.
        app_.press(at(button));
        leave();
        app_.stepFrames(2);
        EXPECT_EQ(engine_test::CountedNode::alive, 0);
        // Lifts the finger, so that the next case does not start with a touch still held.
        app_.release({0, 0});
    }
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewInWorldSpace) {
    RecordingRenderer& drawing = recordDrawing();
    view_->setScale(0.5f);
    app_.stepFrames(1);
    // The 600 x 400 view at half scale covers 300 x 200 in the world, and its corner stays at (20,
    // 100).
    const Rect expected{20, 100, 300, 200};
    // Without this, a frame that drew nothing would pass the loop unnoticed.
    ASSERT_FALSE(drawing.drawn.empty());
    for (const RecordingRenderer::Drawn& d : drawing.drawn) {
        ASSERT_TRUE(d.clip.has_value());
        EXPECT_EQ(*d.clip, expected);
    }
}

TEST_F(ScrollViewTest, ScrollBarIsDrawnOnlyWhenVisible) {
    RecordingRenderer& drawing = recordDrawing();
    app_.stepFrames(1);
    EXPECT_EQ(drawing.find(""), nullptr);
    view_->setScrollBarOpacity(200);
    app_.stepFrames(1);
    const RecordingRenderer::Drawn* bar = drawing.find("");  // a plain quad
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->quad.color.a, 200);
    // At the top the bar touches the view's top-right corner (world 620, 500).
    EXPECT_FLOAT_EQ(bar->quad.corners[3].x, 620);
    EXPECT_FLOAT_EQ(bar->quad.corners[3].y, 500);
    view_->jumpToBottom();
    app_.stepFrames(1);
    // Looked up anew, because the earlier pointer went stale with the new frame. At the bottom of
    // the list the bar's lower edge meets the view's, at world y 100.
    EXPECT_FLOAT_EQ(drawing.find("")->quad.corners[0].y, 100);
}

}  // namespace
