#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlInput.h"

namespace eng {

class GlRenderer;
namespace gl {
class GlFramebuffer;
}

// SDL2 window with an OpenGL ES 3 (else 2) context. The game draws at the
// portrait frame for the requested size. A window that shows that frame at
// its own size, with every frame drawn in full, is drawn into straight;
// otherwise frames are drawn into an offscreen framebuffer, which keeps its
// pixels from frame to frame and which present() blits (GLES 2: draws)
// scaled into the window, centred with bars where the shapes differ.
// Headless runs use SDL's offscreen driver and dummy audio, and keep the
// frame offscreen.
class SdlPlatform : public Platform {
public:
    // Null with the reason in `error` when something cannot be made.
    static std::unique_ptr<SdlPlatform> open(const PlatformConfig& config, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool pumpEvents() override;
    void present() override;
    bool saveScreenshot(const std::string& path) override;
    Image captureFrame() override;
    bool attachDirector() override;
    void restoreGraphics() override;
    double now() const override;
    bool isHeadless() const override { return config_.headless; }
    void setInputObserver(InputObserver observer) override;
    void setLifecycleObserver(LifecycleObserver observer) override;

    // Deletes the GL context, makes a new one like it and restores the
    // graphics into it: what a browser's lost and restored context does,
    // on the desktop. False (with a warning) when no new context can be made.
    bool replaceContext();

private:
    explicit SdlPlatform(const PlatformConfig& config);
    bool openWindow(std::string& error);
    bool makeContext(std::string& error);
    bool startContext(int majorVersion);
    static int SDLCALL copyTargetsWhenHidden(void* platform, SDL_Event* event);
    bool makeFrameTarget(std::string& error);
    void fitWindowToScreen();
    Size windowSize() const;
    // Draws the next frames straight into the window when it shows them
    // pixel for pixel, else into the offscreen frame.
    void chooseFrameTarget();
    // Frames draw only what changed into a frame that keeps its pixels.
    bool wantsKeptFrame() const {
        return config_.redraw == RedrawMode::Damage && config_.keepsWindowFrame;
    }
    void composeWindow();
    void throttleHeadless();
    // The window's pixels are gone or out of shape (shown, exposed, resized).
    void noteWindowEvent(const SDL_WindowEvent& event);
    // Where the game's frames go: null for the window's own framebuffer.
    gl::GlFramebuffer* frameTarget() const;

    PlatformConfig config_;
    int width_ = 0, height_ = 0;              // the game's frame: portraitFrame(window)
    int windowWidth_ = 0, windowHeight_ = 0;  // the requested window
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int contextMajorVersion_ = 0;
    SDL_threadID thread_ = SDL_ThreadID();  // where the context is current
    RefPtr<Texture> frameTexture_;
    std::unique_ptr<gl::GlFramebuffer> frame_;
    std::unique_ptr<GlRenderer> presenter_;  // GLES 2: draws the frame into the window
    bool canBlit_ = false;                   // GLES 3, single-sampled window
    bool windowHasStencil_ = false;
    // Its swaps keep the pixels of the window's own framebuffer.
    bool windowKeepsPixels_ = false;
    bool straight_ = false;  // the game draws into the window's own framebuffer
    bool mustShow_ = true;   // the window needs the frame again, changed or not
    std::optional<SdlInput> input_;
    LifecycleObserver lifecycleObserver_;
    bool closed_ = false;
    uint64_t startTicks_ = 0;
    void* previousFrame_ = nullptr;  // GLsync of the last headless frame
};

}  // namespace eng
