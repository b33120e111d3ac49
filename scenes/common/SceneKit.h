#pragma once

// The scene kit: what every scene layer is built on, in one namespace and
// one vocabulary (the kit's actions, the next button and the sprite latches
// live beside it in `kit`). The scene classes keep the names the story's
// interface gives them, and so do a few of their methods; this is what
// those inherited names mean:
//   Eat_FoodScreen         the food maker (five dishes picked by Level_Index)
//   Eat_FoodScreenBaby     the baby's table (six dishes picked by Food_Index)
//   Fruit_TapingGame       the fruit tapping game; Drawing_Screen the drawing phone
//   HandMoveCall           a scene's step driver: shows the hand, publishes the
//                          next gesture and moves the story on
//   Load_data              match the shadow's stage set-up
//   CallNext_Task, Call_FirstTime, Call_*Completed
//                          a dish's end: its hand-off through the story table
//   factorX, factorY, factorMin
//                          the window's scale of the 640x1136 design canvas on
//                          each axis, and the smaller of the two
// The kit's own names, with the older ones they replace:
//   stretched (GetPositionMin), centred (GetPositionMin_1), playSound
//   (CallSound), playPraise (RandomSound), burst (CallPartical), smoke
//   (CallParticalSmock), setTouchEnabled (TouchEnable).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "scenes/common/Gesture.h"
#include "scenes/common/IdleHint.h"

namespace eng {
class ParticleSystem;
class Touch;
}  // namespace eng

namespace kit {

// How a scene's particle bursts are made: z-order under their parent, scale
// (factorMin or 1) and the seconds before the burst is taken away. Written
// with named fields: {.zOrder = 500, .lifetime = 2.0}.
struct BurstStyle {
    int zOrder = 50;
    bool scaleByFactorMin = true;
    double lifetime = 3.0;
};

// What every scene layer shares: design-canvas scaling, sounds and sound
// loops, the praise voice rotation, particle bursts, touch gating, the back
// key and the back button, the published gesture with its pointing hand and
// the once-only hand-off. A scene derives from it, sets its own values in
// `style` and builds itself in build(); the kit's init runs the three parts
// in their order (kit start, scene build, kit finish), so no scene can
// forget its back key or banner call.
class SceneKit : public eng::Layer {
public:
    // Builds a scene layer without throwing; null when its init fails.
    template <class T, class... Args>
    static T* createLayer(Args&&... args) {
        return eng::makeAutoreleased<T>(std::forward<Args>(args)...);
    }
    // A new scene holding a new layer of type T; null when the layer fails,
    // so a failed scene never replaces a working one.
    template <class T>
    static eng::Scene* createSceneWith() {
        T* layer = T::create();
        if (!layer) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        if (scene) scene->addChild(layer);
        return scene;
    }

    // Kit start, the scene's build(), kit finish.
    bool init() final;

    // --- design canvas (640 x 1136, origin bottom left) ----------------------
    eng::Size winSize;
    float factorX = 1;
    float factorY = 1;
    float factorMin = 1;
    // Stretches a design point to the window on each axis.
    eng::Vec2 stretched(eng::Vec2 point) const;
    // Scales a design point uniformly and centres the canvas horizontally on a
    // window relatively wider than the design (offset (factorX - factorMin) * K).
    eng::Vec2 centred(eng::Vec2 point) const;

    // --- sound -----------------------------------------------------------------
    // Plays an effect once at pitch 1, pan 0, gain 1; the sound switch works
    // through the effects volume, not here.
    void playSound(const std::string& file);
    // Alternates the particle sound with the next of the 24 praise voices.
    void playPraise();
    // Starts an endless effect; it stops by stopLoop or when the scene
    // leaves the screen (hand-off, back, pop), whichever comes first.
    unsigned playLoop(const std::string& file);
    void stopLoop(unsigned id);
    void stopAllLoops();
    // Silences every effect playing, this scene's loops among them.
    void stopAllSounds();
    const std::vector<unsigned>& runningLoops() const { return loops_; }

    // --- particles ---------------------------------------------------------------
    void burst(eng::Vec2 point, const std::string& file);
    void smoke(eng::Vec2 point, const std::string& file);
    // The newest burst; null again once that burst has taken itself away.
    eng::ParticleSystem* lastParticle = nullptr;

    // --- touches -------------------------------------------------------------------
    void setTouchEnabled(bool enabled);
    bool touchEnabled() const;
    eng::TouchesListener* touchListener = nullptr;
    // The back button (null in scenes without one).
    eng::Sprite* backButton = nullptr;

    // --- the story's next gesture ------------------------------------------------
    // Publishes what the story waits for; with a hand, also shows the hand
    // moving as given (any earlier hand move on it stops, its other actions
    // go on). After IdleHint::kIdleSeconds without a touch the kit shows the
    // gesture again, with that hand or with one of its own.
    void awaitGesture(const Gesture& gesture);
    void awaitGesture(const Gesture& gesture, eng::Node* hand, const HandMove& move);
    const Gesture& awaitedGesture() const { return gesture_; }
    // Counts publications, so a player can tell a new gesture from a repeated one.
    std::uint64_t gestureSerial() const { return gestureSerial_; }
    const IdleHint& idleHint() const { return idleHint_; }

    // Runs the hand-off to the next scene once; later calls do nothing.
    void handOff(const std::function<void()>& next);
    bool hasHandedOff() const { return handedOff_; }

    // The pointing hand: shown and moving as given, or stopped and hidden.
    // Only the hand's own moves are keyed, so a pulse on the same node goes on.
    static void moveHand(eng::Node* hand, const HandMove& move);
    static void hideHand(eng::Node* hand);
    // The endless part of a hand move, to run on `hand`.
    static eng::Action* handCycle(eng::Node* hand, const HandMove& move);

    // A picture added to `parent` at a point already in parent coordinates;
    // null (and nothing added) when the picture cannot be made.
    static eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 position,
                                  float scale = 1, int zOrder = 0);

protected:
    SceneKit();

    enum class Banner { Show, Hide };
    struct Style {
        BurstStyle particle;               // burst(point, file), on the layer
        BurstStyle smoke{50, false, 1.5};  // smoke(point, file), on smokeParent
        eng::Node* smokeParent = nullptr;
        Banner banner = Banner::Show;     // the host call that ends creation
        std::function<void()> onBackKey;  // unset: ask the host to go back
    };
    Style style;

    // The scene's own creation: sprites, labels, actions.
    virtual bool build() = 0;

    void onExit() override;

    // The first touch of a list in this layer's coordinates.
    eng::Vec2 layerPointOf(const std::vector<eng::Touch*>& touches) const;
    // A touch that began on the visible back button plays "MenuOpen.mp3" and
    // asks the host to go back; true when it did.
    [[nodiscard]] bool tapBackButton(eng::Vec2 layerPoint);

    // --- building blocks ---------------------------------------------------------
    // A full-window picture: window centre, scale factorX by factorY.
    eng::Sprite* addFullScreen(const std::string& file, int zOrder = 0);
    // The banner placeholder that leaves room for the host's banner.
    eng::Sprite* addBannerPlaceholder();
    // "bt_EXT.png" at a design point, scale factorMin; it becomes backButton.
    eng::Sprite* addBackButton(eng::Vec2 designPoint, int zOrder);
    // Plays "MenuOpen.mp3" and asks the host to go back.
    void goBack();
    // A burst on `parent` at `point` (parent coordinates) in the given style.
    eng::ParticleSystem* burst(eng::Node* parent, eng::Vec2 point, const std::string& file,
                               const BurstStyle& how);

private:
    void finishKit();
    void publish(const Gesture& gesture, eng::Node* hand, const HandMove& move);

    Gesture gesture_;
    std::uint64_t gestureSerial_ = 0;
    bool handedOff_ = false;
    std::vector<unsigned> loops_;
    IdleHint idleHint_{*this};
};

}  // namespace kit
