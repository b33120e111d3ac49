#pragma once

#include "engine/platform/Application.h"

// The game's delegate: sets the drawing surface, the first-run settings, the
// music, the story integers and the first scene. It has no state of its own.
class GameApplication : public eng::Application {
public:
    eng::SurfaceAttributes surfaceAttributes() const override;
    bool onLaunch() override;
    // Only the frame loop stops and restarts; audio and scenes stay as they are.
    void onBackground() override;
    void onForeground() override;
};
