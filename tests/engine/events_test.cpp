/*
 * Checks who hears touches and keys, in which order, and who is left out. Listeners belong to
 * nodes, and the dispatcher serves them from the topmost node down, as long as their scene runs
 * and they are enabled. The fixture's helpers attach listeners that write a line to one shared
 * log, and the tests compare that log with the expected lines, so both the receivers and their
 * order are checked. Input comes either through the app or straight into the dispatcher, where the
 * finger can be chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "tests/engine/Counted.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;
using engine_test::CountedNode;
using testing_support::HeadlessApp;
using Heard = std::vector<std::string>;

namespace {

class EventsTest : public ::testing::Test {
protected:
    EventsTest() {
        scene_ = Scene::create();
        app_.director().runWithScene(scene_);
        // Scenes switch at the frame step, and only then do listeners in this scene hear events.
        app_.stepFrames(1);
    }
    EventDispatcher& dispatcher() { return app_.director().eventDispatcher(); }

    Node* child(Node* parent, int z = 0) {
        Node* node = Node::create();
        // Among children of one parent with equal z, the later one lies in front and so hears
        // first.
        parent->addChild(node, z);
        return node;
    }
    // Writes "<name> <phase>" for every touch phase it hears.
    TouchesListener* listenTouches(Node* owner, const std::string& name) {
        auto* listener = TouchesListener::create();
        // Builds one handler per phase. The closures keep their own copy of the name but share the
        // fixture's log, so entries of several listeners stand in the order of delivery.
        const auto log = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>&) {
                heard_.push_back(name + " " + phase);
            };
        };
        listener->onTouchesBegan = log("began");
        listener->onTouchesMoved = log("moved");
        listener->onTouchesEnded = log("ended");
        listener->onTouchesCancelled = log("cancelled");
        dispatcher().addListener(listener, owner);
        return listener;
    }
    TouchListener* listenTouch(Node* owner, const std::string& name, bool claims, bool swallows) {
        auto* listener = TouchListener::create();
        // The returned value decides the rest: a listener that answers false hears no later phase
        // of that touch, and its swallow flag has no effect for it.
        listener->onTouchBegan = [this, name, claims](Touch*) {
            heard_.push_back(name + " began");
            return claims;
        };
        const auto log = [this, name](const char* phase) {
            return [this, name, phase](Touch*) { heard_.push_back(name + " " + phase); };
        };
        listener->onTouchMoved = log("moved");
        listener->onTouchEnded = log("ended");
        listener->onTouchCancelled = log("cancelled");
        listener->swallowTouches = swallows;
        dispatcher().addListener(listener, owner);
        return listener;
    }
    KeyListener* listenKeys(Node* owner, const std::string& name) {
        auto* listener = KeyListener::create();
        listener->onKeyPressed = [this, name](int code) {
            heard_.push_back(name + " pressed " + std::to_string(code));
        };
        listener->onKeyReleased = [this, name](int code) {
            heard_.push_back(name + " released " + std::to_string(code));
        };
        dispatcher().addListener(listener, owner);
        return listener;
    }
    // The names that heard the beginning of one tap, in order.
    Heard whoHearsATap() {
        heard_.clear();
        // Goes straight to the dispatcher, so no frame passes and a pending scene switch stays
        // pending.
        dispatcher().touchBegan(1, {5, 5});
        // Copied before the lift, which would add an ended entry for each listener.
        Heard began = heard_;
        dispatcher().touchEnded(1, {5, 5});
        heard_.clear();
        // Keeps the part before the first space, so "layer2 began" becomes "layer2"; the names
        // given to listeners here must have no spaces.
        for (std::string& entry : began) entry.resize(entry.find(' '));
        return began;
    }

    HeadlessApp app_;
    Scene* scene_ = nullptr;
    Heard heard_;
};

TEST_F(EventsTest, TouchesCarryCurrentAndPreviousLocationsInViewAndGlCoordinates) {
    struct Seen {
        std::string phase;
        std::size_t count;
        Vec2 view, previousView, gl, previousGl;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    auto* listener = TouchesListener::create();
    const auto record = [&](const char* phase) {
        return [&seen, phase](const std::vector<Touch*>& touches) {
            const Touch* t = touches.front();
            seen.push_back({phase, touches.size(), t->getLocationInView(),
                            t->getPreviousLocationInView(), t->getLocation(),
                            t->getPreviousLocation()});
        };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    listener->onTouchesCancelled = record("cancelled");
    dispatcher().addListener(listener, scene_);

    app_.press({100, 200});
    app_.moveTo({110, 190});
    app_.release({120, 180});
    app_.press({5, 6});
    app_.cancel({7, 8});
    // The window is 1136 high here, so y 200 in the view is 936 in GL. A press has no earlier
    // place and reports its own for both; the second press therefore starts at (5, 6), not at the
    // last release.
    const std::vector<Seen> expected{
        {"began", 1, {100, 200}, {100, 200}, {100, 936}, {100, 936}},
        {"moved", 1, {110, 190}, {100, 200}, {110, 946}, {100, 936}},
        {"ended", 1, {120, 180}, {110, 190}, {120, 956}, {110, 946}},
        {"began", 1, {5, 6}, {5, 6}, {5, 1130}, {5, 1130}},
        {"cancelled", 1, {7, 8}, {5, 6}, {7, 1128}, {5, 1130}},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(EventsTest, ListenersHearTopmostFirstAndFollowChangesOfTheTree) {
    Node* back = child(scene_, -1);
    Node* layer = child(scene_);
    Node* a = child(layer, 2);
    Node* b = child(layer, 1);
    Node* c = child(layer, 1);
    Node* front = child(scene_, 5);
    for (auto [node, name] : {std::pair{back, "back"},
                              {layer, "layer"},
                              {a, "a"},
                              {b, "b"},
                              {c, "c"},
                              {front, "front"},
                              {scene_, "scene"}})
        listenTouches(node, name);
    listenTouches(layer, "layer2");  // added last on its node: hears first there
    // back has z -1 and lies behind the scene itself, so it hears after it. c comes before b
    // although both have z 1, because it was added later.
    EXPECT_EQ(whoHearsATap(), (Heard{"front", "a", "c", "b", "layer2", "layer", "scene", "back"}));

    b->setLocalZOrder(3);
    EXPECT_EQ(whoHearsATap(), (Heard{"front", "b", "a", "c", "layer2", "layer", "scene", "back"}));

    listenTouches(child(layer, 1), "d");
    EXPECT_EQ(whoHearsATap(),
              (Heard{"front", "b", "a", "d", "c", "layer2", "layer", "scene", "back"}));

    a->removeFromParent();
    // This reference carries the node from one parent to the other; without it, the removal could
    // free the node before back takes it.
    front->retain();
    front->removeFromParent();  // keeps its listener only until it leaves the tree
    back->addChild(front);
    front->release();
    // front is in the tree again but silent, since its listener went when it left; the next step
    // gives it a new one.
    EXPECT_EQ(whoHearsATap(), (Heard{"b", "d", "c", "layer2", "layer", "scene", "back"}));
    listenTouches(front, "front");  // now drawn with back, under the scene's own children
    EXPECT_EQ(whoHearsATap(), (Heard{"b", "d", "c", "layer2", "layer", "scene", "front", "back"}));

    listenKeys(back, "back");
    listenKeys(layer, "layer");
    // Starts with an empty log, because whoHearsATap clears it on the way out.
    app_.pressBack();
    EXPECT_EQ(heard_,
              (Heard{"layer pressed 6", "back pressed 6", "layer released 6", "back released 6"}));
}

TEST_F(EventsTest, DisabledListenersHearNothingAndDoNotSwallow) {
    TouchesListener* layer = listenTouches(child(scene_), "layer");
    TouchListener* widget = listenTouch(child(scene_, 1), "widget", true, true);
    KeyListener* keys = listenKeys(scene_, "keys");
    layer->setEnabled(false);
    widget->setEnabled(false);
    keys->setEnabled(false);
    app_.tap({5, 5});
    app_.pressBack();
    EXPECT_TRUE(heard_.empty());

    layer->setEnabled(true);
    app_.tap({5, 5});
    EXPECT_EQ(heard_, (Heard{"layer began", "layer ended"}))
        << "a disabled widget lets touches through";

    heard_.clear();
    widget->setEnabled(true);
    app_.press({5, 5});
    widget->setEnabled(false);  // the gate holds for every phase
    // The layer stays silent at the release as well: the widget had swallowed this touch at its
    // press, and switching it off does not give the touch back.
    app_.release({5, 5});
    EXPECT_EQ(heard_, (Heard{"widget began"}));
}

TEST_F(EventsTest, ListenersOfScenesThatDoNotRunHearNothing) {
    listenTouches(scene_, "root");
    listenTouches(Node::create(), "loose");  // in no tree at all
    Scene* top = Scene::create();
    listenTouches(top, "top");

    app_.director().pushScene(top);
    EXPECT_EQ(whoHearsATap(), Heard{"root"}) << "the pushed scene runs from the next frame";
    app_.stepFrames(1);
    EXPECT_EQ(whoHearsATap(), Heard{"top"});
    // A pop waits for the frame as a push does, so the popped scene hears one more tap.
    app_.director().popScene();
    EXPECT_EQ(whoHearsATap(), Heard{"top"});
    app_.stepFrames(1);
    EXPECT_EQ(whoHearsATap(), Heard{"root"});
}

TEST_F(EventsTest, WhileOneFingerIsDownOtherFingersAreNotDelivered) {
    listenTouches(scene_, "layer");
    // Claims without swallowing, so both listeners hear the same touch and a stray second finger
    // would show up twice in the log.
    listenTouch(child(scene_, 1), "widget", true, false);
    EXPECT_TRUE(dispatcher().touchBegan(1, {10, 10}));
    // Refused at its press, this finger stays out until it is pressed again, even after the first
    // one has lifted.
    EXPECT_FALSE(dispatcher().touchBegan(2, {50, 50}));
    EXPECT_FALSE(dispatcher().touchMoved(2, {60, 60}));
    EXPECT_TRUE(dispatcher().touchMoved(1, {20, 20}));
    EXPECT_FALSE(dispatcher().touchEnded(2, {60, 60}));
    EXPECT_TRUE(dispatcher().isTouchActive());
    EXPECT_TRUE(dispatcher().touchEnded(1, {30, 30}));
    // the second finger is still ignored
    EXPECT_FALSE(dispatcher().touchMoved(2, {65, 65}));
    EXPECT_FALSE(dispatcher().touchCancelled(2, {65, 65}));
    EXPECT_FALSE(dispatcher().isTouchActive());
    EXPECT_TRUE(dispatcher().touchBegan(2, {70, 70}));  // a fresh press counts again
    EXPECT_TRUE(dispatcher().touchEnded(2, {70, 70}));
    EXPECT_EQ(heard_,
              (Heard{"widget began", "layer began", "widget moved", "layer moved", "widget ended",
                     "layer ended", "widget began", "layer began", "widget ended", "layer ended"}));
}

// A fast double tap whose second press arrives before the first one's lift
// (a replay, or a platform that lost the lift): the finger is still down, so
// its first touch ends where it was last seen and the second press counts.
TEST_F(EventsTest, APressOfTheFingerThatIsDownEndsItsTouchAndStartsANewOne) {
    listenTouch(child(scene_, 1), "widget", true, false);
    auto* layer = TouchesListener::create();
    const auto log = [this](const char* phase) {
        return [this, phase](const std::vector<Touch*>& touches) {
            const Vec2 at = touches.front()->getLocationInView();
            heard_.push_back(std::string("layer ") + phase + " " +
                             std::to_string(static_cast<int>(at.x)));
        };
    };
    layer->onTouchesBegan = log("began");
    layer->onTouchesMoved = log("moved");
    layer->onTouchesEnded = log("ended");
    dispatcher().addListener(layer, scene_);

    EXPECT_TRUE(dispatcher().touchBegan(1, {10, 10}));
    EXPECT_TRUE(dispatcher().touchMoved(1, {20, 10}));
    // One call does two things here: it ends the old touch at x 20, the last place seen rather
    // than the new one, and then begins a touch at 50.
    EXPECT_TRUE(dispatcher().touchBegan(1, {50, 50}));
    EXPECT_TRUE(dispatcher().touchEnded(1, {50, 50}));
    EXPECT_FALSE(dispatcher().isTouchActive());
    EXPECT_EQ(heard_, (Heard{"widget began", "layer began 10", "widget moved", "layer moved 20",
                             "widget ended", "layer ended 20", "widget began", "layer began 50",
                             "widget ended", "layer ended 50"}));
}

TEST_F(EventsTest, ClaimingAndSwallowingDecideWhoHearsTheRestOfTheTouch) {
    struct Case {
        const char* name;
        bool claims;
        bool swallows;
        bool cancelled;
        Heard expected;
    };
    // In the first two cases the widget, which has the highest z, keeps the touch for itself. In
    // the last it declines: its swallowing then counts for nothing, and the two listeners under it
    // hear the whole touch.
    const Case cases[] = {
        {"claims and swallows",
         true,
         true,
         false,
         {"widget began", "widget moved", "widget ended"}},
        {"swallowed touch is cancelled", true, true, true, {"widget began", "widget cancelled"}},
        {"claims without swallowing",
         true,
         false,
         false,
         {"widget began", "below began", "layer began", "widget moved", "below moved",
          "layer moved", "widget ended", "below ended", "layer ended"}},
        {"declines",
         false,
         true,
         false,
         {"widget began", "below began", "layer began", "below moved", "layer moved", "below ended",
          "layer ended"}},
    };
    for (const Case& c : cases) {
        Node* layer = child(scene_);
        listenTouches(layer, "layer");
        listenTouch(child(layer, 1), "below", true, false);
        listenTouch(child(layer, 2), "widget", c.claims, c.swallows);
        heard_.clear();
        app_.press({5, 5});
        if (c.cancelled) {
            // A cancel takes the place of the release, so the log must show no ended entry here.
            app_.cancel({6, 6});
        } else {
            app_.moveTo({6, 6});
            app_.release({7, 7});
        }
        EXPECT_EQ(heard_, c.expected) << c.name;
        // Takes the listeners of the whole subtree away, or the next case would hear them too.
        layer->removeFromParent();
    }
}

TEST_F(EventsTest, KeyListenersHearKeyCodesAndTheBackKeyIsSix) {
    listenKeys(scene_, "keys");
    app_.pressBack();
    // A release is delivered even without a press before it.
    dispatcher().keyReleased(42);
    EXPECT_EQ(kKeyBack, 6);
    EXPECT_EQ(heard_, (Heard{"keys pressed 6", "keys released 6", "keys released 42"}));
}

TEST_F(EventsTest, ASwallowingKeyListenerKeepsKeysFromTheListenersBelow) {
    listenKeys(scene_, "below");
    KeyListener* top = listenKeys(child(scene_, 1), "top");
    top->swallowKeys = true;
    app_.pressBack();
    EXPECT_EQ(heard_, (Heard{"top pressed 6", "top released 6"}));

    heard_.clear();
    top->setEnabled(false);
    app_.pressBack();
    EXPECT_EQ(heard_, (Heard{"below pressed 6", "below released 6"}))
        << "a disabled listener swallows nothing";

    // Like a dialog that closes on the back key: it hears only the release
    // and goes with it, and still nothing below hears either.
    heard_.clear();
    // z 2 lies above top, which is still switched off, so nothing but the dialog stands between
    // the key and the bottom listener.
    Node* dialog = child(scene_, 2);
    auto* closing = KeyListener::create();
    // The press finds no handler on the dialog and is swallowed all the same; otherwise "below
    // pressed 6" would be in the log.
    closing->swallowKeys = true;
    closing->onKeyReleased = [this, dialog](int) {
        // Logged before the removal, which may destroy this closure and the captured pointers with
        // it.
        heard_.push_back("dialog closed");
        dialog->removeFromParent();
    };
    dispatcher().addListener(closing, dialog);
    app_.pressBack();
    EXPECT_EQ(heard_, Heard{"dialog closed"});
    heard_.clear();
    app_.pressBack();
    EXPECT_EQ(heard_, (Heard{"below pressed 6", "below released 6"}));
}

TEST_F(EventsTest, HandlersMayRemoveNodesWhileTheEventIsDelivered) {
    Node* survivor = child(scene_);
    Node* victim = CountedNode::create();
    Node* remover = CountedNode::create();
    scene_->addChild(victim, 1);
    scene_->addChild(remover, 2);
    listenTouches(survivor, "survivor");
    listenTouches(victim, "victim");
    auto* listener = TouchesListener::create();
    listener->onTouchesBegan = [&, remover](const std::vector<Touch*>&) {
        heard_.push_back("remover began");
        // The victim is next in line by z, so the dispatcher must notice in the middle of a
        // delivery that a listener is gone.
        victim->removeFromParent();   // has not heard this touch yet
        remover->removeFromParent();  // frees the listener's own node
    };
    dispatcher().addListener(listener, remover);
    // After this step the tree alone holds the two counted nodes, so removing them in the handler
    // can really free them.
    app_.stepFrames(1);

    app_.tap({5, 5});
    EXPECT_EQ(heard_, (Heard{"remover began", "survivor began", "survivor ended"}));
    EXPECT_EQ(CountedNode::alive, 0);
    // Just the survivor's listener is left; the other two went with their nodes.
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
}

}  // namespace
