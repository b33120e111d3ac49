#include "engine/platform/SdlPlatform.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FreedMemory.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngCodec.h"

namespace eng {
namespace {

// Without a display SDL falls back to drivers that show nothing; a window
// asked for on such a machine is an error unless that driver was chosen.
bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const bool invisible =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !invisible || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

void setSurfaceAttributes(const SurfaceAttributes& surface) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surface.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surface.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surface.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surface.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surface.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, surface.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, surface.multisamples);
}

// Desktop windows are minimised and restored; phones send the whole program away.
std::optional<LifecycleChange> lifecycleChange(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) return LifecycleChange::Background;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) return LifecycleChange::Foreground;
            return std::nullopt;
        case SDL_APP_WILLENTERBACKGROUND:
            return LifecycleChange::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            return LifecycleChange::Foreground;
        default:
            return std::nullopt;
    }
}

// Where a browser is most apt to take the context away, and no frame may
// come first to copy what was last drawn.
bool goesOutOfSight(const SDL_Event& event) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND) return true;
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                                             event.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

}  // namespace

std::unique_ptr<Platform> Platform::create(const PlatformConfig& config) {
    std::string error;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::open(config, error);
    if (!platform) log::warn("cannot open the game window: " + error);
    return platform;
}

std::unique_ptr<SdlPlatform> SdlPlatform::open(const PlatformConfig& config, std::string& error) {
    memory::returnLargeBlocksWhenFreed();
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(config));
    if (platform->width_ <= 0 || platform->height_ <= 0) {
        error = "the window size is empty";
        return nullptr;
    }
    if (!platform->openWindow(error) || !platform->makeContext(error) ||
        !platform->makeFrameTarget(error))
        return nullptr;
    if (!platform->attachDirector()) {
        error = "the GL renderer cannot be made";
        return nullptr;
    }
    return platform;
}

SdlPlatform::SdlPlatform(const PlatformConfig& config)
    : config_(config),
      width_(static_cast<int>(std::lround(portraitFrame(config.windowSize).width))),
      height_(static_cast<int>(std::lround(portraitFrame(config.windowSize).height))),
      windowWidth_(static_cast<int>(std::lround(config.windowSize.width))),
      windowHeight_(static_cast<int>(std::lround(config.windowSize.height))) {}

SdlPlatform::~SdlPlatform() {
    // One that never made its context leaves the graphics to whoever has them.
    if (context_) {
        Director& director = Director::instance();
        if (dynamic_cast<GlRenderer*>(&director.renderer())) director.setRenderer(nullptr);
        presenter_.reset();
        if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
        frame_.reset();
        frameTexture_.reset();
        gl::setContextAlive(false);
        SDL_DelEventWatch(&SdlPlatform::copyTargetsWhenHidden, this);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlPlatform::openWindow(std::string& error) {
    if (config_.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    // Touch screens report fingers; their synthetic mouse events would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    if (!config_.headless && !hasDisplay()) {
        error = "no display (run headless to draw offscreen)";
        return false;
    }
    setSurfaceAttributes(config_.surface);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const bool resizable = !config_.headless && !config_.hostSizesWindow;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                         (resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
    // Headless, frames go into the offscreen frame and nothing is drawn into
    // the window's own surface: one pixel spares the driver a frame-sized
    // colour, depth and stencil buffer that nobody reads.
    const int width = config_.headless ? 1 : windowWidth_;
    const int height = config_.headless ? 1 : windowHeight_;
    // Under X11 only an EGL surface can be asked to keep its pixels through
    // a swap (see makeContext); GLX is the way left if EGL makes no window.
    const bool askEgl = wantsKeptFrame() && !config_.headless;
    if (askEgl) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_ && askEgl) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    if (!config_.headless) {
        if (!config_.hostSizesWindow) fitWindowToScreen();
        SDL_ShowWindow(window_);
    }
    return true;
}

// A window larger than the screen is shrunk; the game keeps drawing at its
// frame size and present() scales the frame down.
void SdlPlatform::fitWindowToScreen() {
    SDL_Rect usable{0, 0, windowWidth_, windowHeight_};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const Size fitted = fitWindow(
        {static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)},
        {static_cast<float>(usable.w - left - right), static_cast<float>(usable.h - top - bottom)});
    const int width = static_cast<int>(fitted.width), height = static_cast<int>(fitted.height);
    // On X11, SDL waits up to 100 ms for a window to take a new size or place,
    // and the whole 100 ms when it already has them: a window that fits as made
    // (created centred) is left alone.
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
    if (width == shownWidth && height == shownHeight) return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool SdlPlatform::makeContext(std::string& error) {
    if (!startContext(3) && !startContext(2)) {
        error = SDL_GetError();
        return false;
    }
    gl::setContextAlive(true);
    SDL_AddEventWatch(&SdlPlatform::copyTargetsWhenHidden, this);
    int stencilBits = 0, samples = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    windowHasStencil_ = stencilBits >= 8;
    // A blit cannot write into a multisampled window.
    canBlit_ = gl::version() >= 30 && samples == 0;
    windowKeepsPixels_ =
        wantsKeptFrame() && !config_.headless && samples == 0 && gl::keepWindowPixelsThroughSwaps();
    const Size frame{static_cast<float>(width_), static_cast<float>(height_)};
    input_.emplace(frame, config_.headless ? frame : windowSize());
    startTicks_ = SDL_GetPerformanceCounter();
    return true;
}

bool SdlPlatform::startContext(int majorVersion) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, majorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    contextMajorVersion_ = majorVersion;
    SDL_GL_SetSwapInterval(config_.headless || !config_.vsync ? 0 : 1);
    return true;
}

bool SdlPlatform::replaceContext() {
    // The old context takes every object with it, as a lost one does.
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    setSurfaceAttributes(config_.surface);
    if (!startContext(contextMajorVersion_)) {
        log::warn(std::string("cannot make a new GL context: ") + SDL_GetError());
        return false;
    }
    restoreGraphics();
    return true;
}

void SdlPlatform::restoreGraphics() {
    previousFrame_ = nullptr;  // the fence went with the context's objects
    mustShow_ = true;
    gl::forgetContextObjects();
    gl::remakeContextObjects();
}

// Runs as the event is queued, since a browser may stop the frames right
// after it. Events queued by other threads (a phone's app events) are left
// alone: the context is not current there.
int SDLCALL SdlPlatform::copyTargetsWhenHidden(void* platform, SDL_Event* event) {
    if (gl::contextCanBeLost() && goesOutOfSight(*event) &&
        SDL_ThreadID() == static_cast<const SdlPlatform*>(platform)->thread_)
        gl::copyChangedTargets();
    return 1;
}

bool SdlPlatform::makeFrameTarget(std::string& error) {
    frameTexture_ = Texture::createWithImage(Image{width_, height_, {}}, "frame");
    if (frameTexture_) frame_ = std::make_unique<gl::GlFramebuffer>(*frameTexture_);
    const bool made = frame_ && frame_->complete();
    if (made && !canBlit_) presenter_ = GlRenderer::create(nullptr);
    if (!made || (!canBlit_ && !presenter_)) {
        error = "no offscreen framebuffer of " + std::to_string(width_) + " x " +
                std::to_string(height_) + " pixels";
        return false;
    }
    return true;
}

bool SdlPlatform::attachDirector() {
    chooseFrameTarget();
    std::unique_ptr<GlRenderer> renderer = GlRenderer::create(frameTarget());
    if (!renderer) return false;
    renderer->setFrame(frameTarget(), windowKeepsPixels_);
    renderer->setRedrawMode(config_.redraw);
    Director& director = Director::instance();
    director.setRenderer(std::move(renderer));
    director.setWinSize({static_cast<float>(width_), static_cast<float>(height_)});
    return true;
}

gl::GlFramebuffer* SdlPlatform::frameTarget() const {
    return straight_ ? nullptr : frame_.get();
}

void SdlPlatform::chooseFrameTarget() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A window's back buffer keeps nothing from one frame to the next.
    // Drawing only what changed needs a frame that keeps its pixels: the
    // window's own where its swaps keep them, else one kept offscreen.
    const bool keepsFrame = wantsKeptFrame() && !windowKeepsPixels_;
    const bool straight = !config_.headless && !config_.readsShownFrames && windowHasStencil_ &&
                          !keepsFrame && w == width_ && h == height_;
    if (straight == straight_) return;
    straight_ = straight;
    if (auto* renderer = dynamic_cast<GlRenderer*>(&Director::instance().renderer()))
        renderer->setFrame(frameTarget(), windowKeepsPixels_);
}

Size SdlPlatform::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlPlatform::pumpEvents() {
    SDL_Event event;
    EventDispatcher& events = Director::instance().eventDispatcher();
    while (SDL_PollEvent(&event)) {
        if (!input_->handle(event, events)) closed_ = true;
        if (event.type == SDL_WINDOWEVENT) noteWindowEvent(event.window);
        if (!lifecycleObserver_) continue;
        if (const std::optional<LifecycleChange> change = lifecycleChange(event))
            lifecycleObserver_(*change);
    }
    chooseFrameTarget();
    return !closed_;
}

void SdlPlatform::noteWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            mustShow_ = true;
            // Drawn straight, the frame is the window's: its pixels went.
            if (straight_)
                if (auto* renderer = dynamic_cast<GlRenderer*>(&Director::instance().renderer()))
                    renderer->redrawAll();
            return;
        default:
            return;
    }
}

void SdlPlatform::setInputObserver(InputObserver observer) {
    input_->setObserver(std::move(observer));
}

void SdlPlatform::setLifecycleObserver(LifecycleObserver observer) {
    lifecycleObserver_ = std::move(observer);
}

void SdlPlatform::present() {
    const auto* renderer = dynamic_cast<const GlRenderer*>(&Director::instance().renderer());
    const bool drawn = !renderer || renderer->lastFrame().drawn;
    if (!drawn && !mustShow_) return;
    mustShow_ = false;
    // Headless, nobody sees the frame (screenshots read it where it was
    // drawn); it is only handed to the driver. Nothing swaps, so nothing
    // would hold the game back: a software driver queues frame after frame,
    // each with its own copy of the commands (about 100 MB at 1080x1920).
    // Like a swap chain of two, wait for the frame before this one.
    if (config_.headless) {
        Director::instance().renderer().flush();
        throttleHeadless();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    composeWindow();
    SDL_GL_SwapWindow(window_);
}

void SdlPlatform::throttleHeadless() {
    if (gl::version() < 30) {
        glFinish();  // GLES 2 has no fences
        return;
    }
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (previousFrame_) {
        glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT,
                         GL_TIMEOUT_IGNORED);
        glDeleteSync(static_cast<GLsync>(previousFrame_));
    }
    previousFrame_ = drawn;
}

void SdlPlatform::composeWindow() {
    Director::instance().renderer().flush();
    if (straight_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const Size drawable{static_cast<float>(w), static_cast<float>(h)};
    const Letterbox box =
        fitPicture({static_cast<float>(width_), static_cast<float>(height_)}, drawable);
    if (canBlit_) {
        const auto x0 = static_cast<GLint>(std::lround(box.x));
        const auto y0 = static_cast<GLint>(std::lround(box.y));
        const auto x1 = static_cast<GLint>(std::lround(box.x + box.width));
        const auto y1 = static_cast<GLint>(std::lround(box.y + box.height));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        if (x0 > 0 || y0 > 0 || x1 < w || y1 < h) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->id());
        const bool scaled = x1 - x0 != width_ || y1 - y0 != height_;
        glBlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, frame_->id());
        return;
    }
    QuadCommand quad;
    quad.texture = frameTexture_.get();
    quad.corners[0] = {box.x, box.y};
    quad.corners[1] = {box.x + box.width, box.y};
    quad.corners[2] = {box.x, box.y + box.height};
    quad.corners[3] = {box.x + box.width, box.y + box.height};
    // The frame's rows run bottom-up, as GL draws them.
    quad.uv[0] = {0, 0};
    quad.uv[1] = {1, 0};
    quad.uv[2] = {0, 1};
    quad.uv[3] = {1, 1};
    quad.blend = {BlendFunc::kOne, BlendFunc::kZero};
    presenter_->beginFrame(drawable);
    presenter_->submitQuad(quad);
    presenter_->endFrame();
}

Image SdlPlatform::captureFrame() {
    Director::instance().renderer().flush();
    return gl::readPixels(straight_ ? 0 : frame_->id(), width_, height_);
}

bool SdlPlatform::saveScreenshot(const std::string& path) {
    if (encodePng(captureFrame(), path)) return true;
    log::warn("cannot save the screenshot \"" + path + "\"");
    return false;
}

double SdlPlatform::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace eng
