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

// SDL2 window with an OpenGL ES 3 (else 2) context. Frames are drawn into an
// offscreen framebuffer of the portrait frame for the requested size, which
// present() scales into the window, centred with bars where the shapes differ; headless runs use
// SDL's offscreen driver and dummy audio.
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
    double now() const override;
    bool isHeadless() const override { return config_.headless; }
    void setInputObserver(InputObserver observer) override;
    void setLifecycleObserver(LifecycleObserver observer) override;

private:
    explicit SdlPlatform(const PlatformConfig& config);
    bool openWindow(std::string& error);
    bool makeContext(std::string& error);
    bool makeFrameTarget(std::string& error);
    void fitWindowToScreen();
    Size windowSize() const;

    PlatformConfig config_;
    int width_ = 0, height_ = 0;              // the game's frame: portraitFrame(window)
    int windowWidth_ = 0, windowHeight_ = 0;  // the requested window
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    RefPtr<Texture> frameTexture_;
    std::unique_ptr<gl::GlFramebuffer> frame_;
    std::unique_ptr<GlRenderer> presenter_;  // draws the frame into the window
    std::optional<SdlInput> input_;
    LifecycleObserver lifecycleObserver_;
    bool closed_ = false;
    uint64_t startTicks_ = 0;
};

}  // namespace eng
