#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "engine/nodes/Sprite.h"

namespace kit {

class SceneKit;

// A dish served from a pot or a jar: the vessel in three layers (back, the
// liquid standing on its bottom edge, front), and the pour that tips the
// container over it while the liquid runs from one to the other.
struct Vessel {
    eng::Sprite* back = nullptr;
    eng::Sprite* liquid = nullptr;
    eng::Sprite* front = nullptr;
};

struct VesselLayers {
    const char* back;
    const char* liquid;
    const char* front;
    // The liquid's bottom-centre x and the front's centre, in the back's pixels.
    float liquidX;
    eng::Vec2 frontAt;
};

// Adds the vessel to the scene layer at `scale`, its liquid empty and hidden.
Vessel addVessel(SceneKit& scene, const VesselLayers& layers, float scale);

// The vessel, added as above, slides in from the left to (120, y) in design
// pixels; `arrived` runs when it is there.
Vessel bringVessel(SceneKit& scene, const VesselLayers& layers, float scale, float y,
                   std::function<void()> arrived);

// The pour: the container goes to `tipAt` (its parent's coordinates), tips by
// `tipDegrees` with the pouring sound, holds, tips back and goes home; its
// liquid sinks away, the stream shows while it runs, and the vessel's liquid
// rises to full.
struct Pour {
    eng::Node* container;
    eng::Vec2 tipAt;
    float tipDegrees;
    eng::Vec2 home;
    eng::Node* containerLiquid;
    eng::Node* stream;
    eng::Node* vesselLiquid;
};
void runPour(SceneKit& scene, const Pour& pour);

// The stream's endless frames; it is only seen while shown during the pour.
void animateStream(eng::Node* stream, const char* frame1, const char* frame2, const char* frame3);

}  // namespace kit
