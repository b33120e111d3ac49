#include <benchmark/benchmark.h>
#include "engine/render/Gl.h"

#include <time.h>

#include <cmath>
#include <memory>

#include "app/GameState.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/PaintCanvas.h"
#include "scenes/play/Drawing_Screen.h"

using namespace eng;

namespace {

constexpr Size kPhoneWindow{1080, 1920};
constexpr int kFramesPerSecond = 60;
constexpr int kSeconds = 60;
constexpr int kFinger = 1;

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU of one second of frames: the game's own thread (touch handling, the
// baking of the dots, the frame) and the whole process (the software
// rasteriser's threads and the wait for them included).
struct SecondOfFrames {
    double thread = 0, process = 0;
    void add(double threadSeconds, double processSeconds) {
        thread += threadSeconds;
        process += processSeconds;
    }
    double threadMsPerFrame() const { return thread / kFramesPerSecond * 1e3; }
    double processMsPerFrame() const { return process / kFramesPerSecond * 1e3; }
};

// The finger's place at frame n: a scribble over the page that never rests,
// about 700 window pixels a second, as a child colours in.
Vec2 scribble(const Drawing_Screen& screen, int frame) {
    const Rect page = screen.pageShape->getBoundingBox();
    const float t = static_cast<float>(frame) / kFramesPerSecond;
    return {page.midX() + 0.3f * page.size.width * std::sin(2.3f * t),
            page.midY() + 0.3f * page.size.height * std::sin(3.1f * t + 0.7f)};
}

// The drawing phone on the GL renderer at 1080x1920, painted without a pause
// for a minute of game time, one finger move a frame: the frame's CPU in the
// sixtieth second against the first. The painting is baked into the page's
// render texture as it comes, so the ratio should stay near 1.
void BM_DrawingPhoneMinuteOfPainting(benchmark::State& state) {
    PlatformConfig config;
    config.windowSize = kPhoneWindow;
    config.headless = true;
    std::unique_ptr<Platform> platform = Platform::create(config);
    Director& director = Director::instance();
    if (!platform) {
        state.SkipWithError("no headless GL window");
        return;
    }
    for (auto _ : state) {
        director.reset();
        if (!platform->attachDirector()) {
            state.SkipWithError("no GL renderer");
            break;
        }
        director.setWinSize(kPhoneWindow);
        director.textureCache().setSearchPaths({KITCHEN_BENCH_ASSET_DIR});
        Draw_Index = 1;
        director.runWithScene(Drawing_Screen::createScene());
        director.drawFrame(0);
        auto* screen =
            dynamic_cast<Drawing_Screen*>(director.getRunningScene()->getChildren().front());
        for (int frame = 0; frame < 90; ++frame) director.drawFrame(1.0 / kFramesPerSecond);

        SecondOfFrames first, last;
        director.eventDispatcher().touchBegan(kFinger, director.convertToUI(scribble(*screen, 0)));
        for (int frame = 1; frame <= kSeconds * kFramesPerSecond; ++frame) {
            const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            director.eventDispatcher().touchMoved(kFinger,
                                                  director.convertToUI(scribble(*screen, frame)));
            director.drawFrame(1.0 / kFramesPerSecond);
            const double threadSpent = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
            glFinish();  // keeps the software rasteriser from queueing frames
            const double processSpent = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
            if (frame <= kFramesPerSecond) first.add(threadSpent, processSpent);
            if (frame > (kSeconds - 1) * kFramesPerSecond) last.add(threadSpent, processSpent);
        }
        director.eventDispatcher().touchEnded(kFinger, director.convertToUI(scribble(*screen, 0)));

        state.counters["first_s_cpu_ms"] = first.threadMsPerFrame();
        state.counters["sixtieth_s_cpu_ms"] = last.threadMsPerFrame();
        state.counters["cpu_ratio"] = last.thread / first.thread;
        state.counters["first_s_process_ms"] = first.processMsPerFrame();
        state.counters["sixtieth_s_process_ms"] = last.processMsPerFrame();
        state.counters["process_ratio"] = last.process / first.process;
        state.counters["dots"] = static_cast<double>(screen->paintCanvas->dotsPainted());
    }
    director.reset();
}
BENCHMARK(BM_DrawingPhoneMinuteOfPainting)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
