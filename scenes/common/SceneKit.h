#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace eng {
class ParticleSystem;
class Touch;
}  // namespace eng

// How a scene's particle bursts are made: z-order under their parent, scale
// (factorMin or 1) and the seconds before the burst is taken away.
struct BurstStyle {
    int zOrder = 50;
    bool scaleByFactorMin = true;
    double lifetime = 3.0;
};

// What every scene layer shares: design-canvas scaling, sounds, the praise
// voice rotation, particle bursts, touch gating, the back key and the back
// button. A scene derives from it, sets its own values in `style` and builds
// itself between initKit() and finishKit().
class SceneKit : public eng::Layer {
public:
    // Builds a scene layer without throwing; null when its init fails.
    template <class T>
    static T* createLayer() {
        return eng::makeAutoreleased<T>();
    }
    // A new scene holding a new layer of type T (an empty scene if it fails).
    template <class T>
    static eng::Scene* createSceneWith() {
        eng::Scene* scene = eng::Scene::create();
        if (scene)
            if (T* layer = T::create()) scene->addChild(layer);
        return scene;
    }

    // --- design canvas (640 x 1136, origin bottom left) ----------------------
    eng::Size winSize;
    float factorX = 1;
    float factorY = 1;
    float factorMin = 1;
    // Stretches a design point to the window on each axis.
    eng::Vec2 GetPositionMin(eng::Vec2 point) const;
    // Scales a design point uniformly and centres the canvas horizontally on a
    // window relatively wider than the design (offset (factorX - factorMin) * K).
    eng::Vec2 GetPositionMin_1(eng::Vec2 point) const;
    eng::Vec2 GetPositionMinAllSet(eng::Vec2 point) const { return GetPositionMin_1(point); }

    // --- sound -----------------------------------------------------------------
    // Plays an effect once at pitch 1, pan 0, gain 1; the sound switch works
    // through the effects volume, not here.
    void CallSound(const std::string& file);
    // Alternates the particle sound with the next of the 24 praise voices.
    void RandomSound();

    // --- particles ---------------------------------------------------------------
    void CallPartical(eng::Vec2 point, const std::string& file);
    void CallParticalSmock(eng::Vec2 point, const std::string& file);
    eng::ParticleSystem* lastParticle = nullptr;

    // --- touches -------------------------------------------------------------------
    void TouchEnable(bool enabled);
    eng::TouchesListener* touchListener = nullptr;

protected:
    SceneKit();

    enum class Banner { Show, Hide };
    struct Style {
        float offsetK = 320;               // K of GetPositionMin_1
        BurstStyle particle;               // CallPartical, on the layer
        BurstStyle smoke{50, false, 1.5};  // CallParticalSmock, on smokeParent
        eng::Node* smokeParent = nullptr;
    };
    Style style;

    // Creation-time init, first half: the engine layer, the touch listener and
    // the scale factors.
    bool initKit();
    // Second half: the back-key listener and the host banner call. The play
    // scenes' back key asks the host to go back.
    void finishKit(Banner banner, std::function<void()> onBackKey = {});

    // The first touch of a list in this layer's coordinates.
    eng::Vec2 layerPointOf(const std::vector<eng::Touch*>& touches) const;

    // --- building blocks ---------------------------------------------------------
    // A picture added to `parent` at a point already in parent coordinates.
    static eng::Sprite* addSprite(eng::Node* parent, const std::string& file, eng::Vec2 position,
                                  float scale = 1, int zOrder = 0);
    // A full-window picture: window centre, scale factorX by factorY.
    eng::Sprite* addFullScreen(const std::string& file, int zOrder = 0);
    // The banner placeholder that leaves room for the host's banner.
    eng::Sprite* addBannerPlaceholder();
    // "bt_EXT.png" at a design point, scale factorMin.
    eng::Sprite* addBackButton(eng::Vec2 designPoint, int zOrder);
    // Plays "MenuOpen.mp3" and asks the host to go back.
    void goBack();
    // Forever: show, move to b over t, back to a over t, after placing at a.
    static void bobBetween(eng::Node* node, eng::Vec2 a, eng::Vec2 b, double seconds);
    // A burst on `parent` at `point` (parent coordinates) in the given style.
    eng::ParticleSystem* burst(eng::Node* parent, eng::Vec2 point, const std::string& file,
                               const BurstStyle& how);

private:
    std::function<void()> onBackKey_;
};
