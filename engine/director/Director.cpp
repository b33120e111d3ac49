/*
 * Keeps a stack of scenes and turns it into frames. Stack calls edit stack_ at once and raise
 * switchPending_; the next advance() compares the top of the stack with running_ and makes the
 * exit, cleanup and enter calls there. drawFrame() and stepFrame() share advance() and
 * releaseUnused(), so a step leaves out just the rendering and the cost figures. reset() takes the
 * scenes down first, then the managers they use, and puts the constructor's defaults back.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ProcessFigures.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FreedMemory.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"

namespace eng {
Director& Director::instance() {
    // Never destroyed: nodes reach back to the director while they go away,
    // so it must outlive every static. reset() releases what it holds.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : renderer_(std::make_unique<NullRenderer>()),
      settings_(std::make_unique<MemorySettingsStore>()),
      audio_(std::make_unique<RecordingAudioPlayer>()) {
    textures_.setDecoder(decodePng, pngSize);
    seedRandom(5489u);
}

Director::~Director() = default;

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null installs the default instead, here and in the two setters below, so the accessors can
    // dereference the pointers unchecked.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}
void Director::setSettings(std::unique_ptr<SettingsStore> settings) {
    settings_ = settings ? std::move(settings) : std::make_unique<MemorySettingsStore>();
}
void Director::setAudio(std::unique_ptr<AudioPlayer> audio) {
    audio_ = audio ? std::move(audio) : std::make_unique<RecordingAudioPlayer>();
}

void Director::seedRandom(uint32_t seed) {
    random_.seed(seed);
    // Another seed for the second stream, so the two never run in step.
    cosmeticRandom_.seed(seed ^ 0x9e3779b9u);
}

Scene* Director::getSceneAt(std::size_t index) const {
    // Index 0 is the root scene at the bottom.
    return index < stack_.size() ? stack_[index].get() : nullptr;
}

// Runs after the stack has changed: the observer gets the new top while getRunningScene() still
// gives the old scene. The flag goes up first, so a push or replace made inside the observer is
// refused.
void Director::notify(StackChange change) {
    switchPending_ = true;
    if (stackObserver_) stackObserver_(change, stack_.empty() ? nullptr : stack_.back().get());
}

// A scene that leaves the stack stops everything it has going, unless it is
// still the running scene: that one goes at the next switch.
void Director::releaseScene(Scene* scene) {
    if (scene != running_.get()) scene->cleanup();
}

bool Director::refuseWhilePending(const char* operation) const {
    if (!switchPending_) return false;
    log::warn(std::string(operation) + ": another scene switch is pending this frame; ignored");
    return true;
}

void Director::runWithScene(Scene* scene) {
    if (!scene || refuseWhilePending("runWithScene")) return;
    if (!stack_.empty()) {
        log::warn("runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    notify(StackChange::Run);
}

void Director::pushScene(Scene* scene) {
    if (!scene || refuseWhilePending("pushScene")) return;
    stack_.emplace_back(scene);
    notify(StackChange::Push);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || refuseWhilePending("replaceScene")) return;
    // The two methods cannot call each other endlessly: runWithScene() comes here only with a
    // scene on the stack.
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    // Overwriting the slot may drop the stack's last reference, and releaseScene() still needs the
    // scene.
    const RefPtr<Scene> old = stack_.back();
    stack_.back() = scene;
    releaseScene(old.get());
    notify(StackChange::Replace);
}

void Director::popScene() {
    if (refuseWhilePending("popScene")) return;
    // The last scene stays on the stack: the program ends, with no switch and no notification.
    if (stack_.size() <= 1) {
        end();
        return;
    }
    const RefPtr<Scene> old = stack_.back();
    stack_.pop_back();
    releaseScene(old.get());
    notify(StackChange::Pop);
}

void Director::popToRootScene() {
    if (stack_.size() <= 1 || refuseWhilePending("popToRootScene")) return;
    // From A, B, C the stack shrinks to A, then C and B are released in that order, topmost first.
    // The copies keep them alive past the resize.
    std::vector<RefPtr<Scene>> dropped(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) releaseScene(it->get());
    notify(StackChange::PopToRoot);
}

void Director::switchToTopScene() {
    // Lowered before onExit() and onEnter() run, so these may change the stack themselves; that
    // change then waits for the next frame.
    switchPending_ = false;
    Scene* top = stack_.empty() ? nullptr : stack_.back().get();
    // Also covers a running scene that was replaced by itself.
    if (top == running_.get()) return;
    const RefPtr<Scene> previous = running_;
    running_ = top;
    if (previous) {
        // A scene that was pushed over gets onExit() alone and keeps its state. One that was
        // popped or replaced also gets the cleanup that releaseScene() put off.
        if (previous->isRunning()) previous->onExit();
        const bool stillStacked =
            std::any_of(stack_.begin(), stack_.end(),
                        [&](const RefPtr<Scene>& s) { return s == previous.get(); });
        if (!stillStacked) previous->cleanup();
    }
    if (top && !top->isRunning()) top->onEnter();
    // What the scene that left gives back (pictures, canvases, and pictures
    // let go after this frame) goes to the system after the next frame, not
    // in this one, the heaviest.
    trimAfterFrame_ = frames_ + 2;
}

void Director::advance(double dt) {
    // Whatever is started from here on (by entering scenes, by scheduled
    // callbacks) takes its first step on the next frame.
    scheduler_.beginFrame();
    actions_.beginFrame();
    switchToTopScene();
    scheduler_.update(dt);
    actions_.update(dt);
}

void Director::drawFrame(double dt) {
    if (!animating_ || ended_) return;
    const double start = process::threadCpuSeconds();
    advance(dt);
    const double updated = process::threadCpuSeconds();
    renderer_->beginFrame(winSize_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
    ++frames_;
    releaseUnused();
    // The draw figure includes releaseUnused(), not just the rendering.
    lastFrameCost_ = {updated - start, process::threadCpuSeconds() - updated};
}

void Director::stepFrame(double dt) {
    if (!animating_ || ended_) return;
    advance(dt);
    ++frames_;
    releaseUnused();
}

void Director::releaseUnused() {
    // The pool goes first, because objects it frees may hold the last use of a texture that the
    // next call can then let go.
    AutoreleasePool::instance().drain();
    textures_.releaseAbandoned();
    textures_.prepareOnePrefetched(
        [this](Texture& texture) { renderer_->prepareTexture(texture); });
    // Zero means no trim is due. A switch in the frame that starts with frames_ at 10 sets 12;
    // that frame ends at 11, and the trim runs at the end of the next.
    if (trimAfterFrame_ != 0 && frames_ >= trimAfterFrame_) {
        trimAfterFrame_ = 0;
        memory::releaseFreedPages();
    }
}

void Director::reset() {
    const RefPtr<Scene> running = running_;
    running_.reset();
    if (running && running->isRunning()) running->onExit();
    std::vector<RefPtr<Scene>> stack;
    stack.swap(stack_);
    for (const RefPtr<Scene>& scene : stack) scene->cleanup();
    // The running scene may already be off the stack, popped and waiting for its switch, so the
    // loop above need not have reached it.
    if (running) running->cleanup();
    stack.clear();
    actions_.clear();
    scheduler_.clear();
    events_.clear();
    AutoreleasePool::instance().drain();
    textures_.purgeAll();
    textures_.setDecoder(decodePng, pngSize);
    stackObserver_ = nullptr;
    winSize_ = {640, 1136};
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    displayStats_ = false;
    ended_ = false;
    switchPending_ = false;
    frames_ = 0;
    trimAfterFrame_ = 0;
    lastFrameCost_ = {};
    seedRandom(5489u);
    // The services are replaced last, so exit and cleanup code above still reaches the ones it was
    // using.
    renderer_ = std::make_unique<NullRenderer>();
    settings_ = std::make_unique<MemorySettingsStore>();
    audio_ = std::make_unique<RecordingAudioPlayer>();
}

}  // namespace eng
