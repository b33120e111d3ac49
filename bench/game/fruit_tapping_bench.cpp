/*
 * Measures the CPU time the calling thread spends on one frame of the fruit tapping game at its
 * busiest. The benchmark opens the game on a headless window, then alternates an untimed set-up,
 * which throws fruits and slices them with touches sent through the event dispatcher, with ten
 * timed frames. All of it works on the one Director instance, which is reset before the game opens
 * and again once the counters are read.
 */
#include <benchmark/benchmark.h>
#include "engine/render/Gl.h"

#include <time.h>

#include <memory>

#include "app/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "scenes/common/StandInScene.h"
#include "scenes/play/Fruit_TapingGame.h"

namespace {

constexpr eng::Size kWindow{1080, 1920};
// Frames timed after each busiest moment is set up: the blades last 0.2 s.
constexpr int kFramesPerMoment = 10;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Rounds to whole frames: 0.8 s gives 0.8 * 60 + 0.5 = 48.5, cut to 48. The added half keeps a
// product that falls just under a whole number from losing a frame.
void step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
        eng::Director::instance().drawFrame(1.0 / 60.0);
}

// The round at its busiest: twelve fruits in the air right after twelve
// slices, so twelve blades, splashes and bubble bursts and 24 falling pieces
// are on screen together.
void setUpBusiestMoment(Fruit_TapingGame& game) {
    eng::Director& director = eng::Director::instance();
    for (int i = 0; i < Fruit_TapingGame::kFruits; ++i) game.Position_Call();
    step(0.8);
    for (eng::Sprite* fruit : game.fruits) {
        const eng::Rect box = fruit->getBoundingBox();
        // The swipe runs at the fruit's mid height from 5 units left of its box to 5 units right,
        // so it crosses the full width.
        const auto view = [&](float x) { return director.convertToUI({x, box.midY()}); };
        director.eventDispatcher().touchBegan(1, view(box.minX() - 5));
        director.eventDispatcher().touchMoved(1, view(box.maxX() + 5));
        director.eventDispatcher().touchEnded(1, view(box.maxX() + 5));
    }
    // No frame is drawn between the slices and this second batch, so the new fruits and the slice
    // effects begin together.
    for (int i = 0; i < Fruit_TapingGame::kFruits; ++i) game.Position_Call();
}

void BM_FruitTappingBusiestFrame(benchmark::State& state) {
    eng::PlatformConfig config;
    config.windowSize = kWindow;
    config.headless = true;
    std::unique_ptr<eng::Platform> platform = eng::Platform::create(config);
    eng::Director& director = eng::Director::instance();
    director.reset();
    if (!platform || !platform->attachDirector()) {
        state.SkipWithError("no headless GL window");
        return;
    }
    director.setWinSize(kWindow);
    director.textureCache().setSearchPaths({KITCHEN_BENCH_ASSET_DIR});
    director.runWithScene(kit::StandIn::createScene("LevelScreen"));
    director.drawFrame(0);
    SceneManager::OnFruit_TapingGame();
    director.drawFrame(1.0 / 60.0);
    auto* game = dynamic_cast<Fruit_TapingGame*>(director.getRunningScene()->getChildren().front());
    if (!game) {
        state.SkipWithError("the fruit tapping game did not open");
        return;
    }
    // The round must not end while it is measured.
    game->sliceTarget = 1 << 30;

    double cpuSeconds = 0;
    std::int64_t frames = 0;
    // Starts at the full count so that the first pass sets up a moment before any frame is timed.
    int inMoment = kFramesPerMoment;
    for (auto _ : state) {
        if (inMoment == kFramesPerMoment) {
            state.PauseTiming();
            setUpBusiestMoment(*game);
            glFinish();
            inMoment = 0;
            state.ResumeTiming();
        }
        // The thread clock brackets drawFrame alone, so frame_cpu_ms leaves out the set-up and
        // glFinish.
        const double start = threadCpuSeconds();
        director.drawFrame(1.0 / 60.0);
        cpuSeconds += threadCpuSeconds() - start;
        ++frames;
        ++inMoment;
        state.PauseTiming();
        glFinish();  // keeps the software rasteriser from queueing frames
        state.ResumeTiming();
    }
    state.counters["frame_cpu_ms"] = cpuSeconds / static_cast<double>(frames) * 1e3;
    // This and the node count are read once, after the last frame; they are not averages.
    state.counters["draw_calls"] = static_cast<double>(
        dynamic_cast<eng::GlRenderer&>(director.renderer()).drawCallsLastFrame());
    state.counters["nodes"] = static_cast<double>(game->getChildren().size());
    director.reset();
}
BENCHMARK(BM_FruitTappingBusiestFrame)->Unit(benchmark::kMillisecond);

}  // namespace
