#include "host/GameLoop.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/DataFolder.h"
#include "app/NativeEntry.h"
#include "engine/audio/SdlAudioPlayer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/storage/FileSettingsStore.h"
#include "host/DesktopHost.h"
#include "host/InputQueue.h"
#include "host/SceneShots.h"
#include "host/StartScene.h"
#include "host/TraceWriter.h"
#include "host/TracingServices.h"
#include "host/autoplay/Player.h"
#include "scenes/common/SceneNames.h"

namespace {

// Every frame advances the game by the same step, in a window too, so that a
// recorded run replays exactly.
constexpr double kFrameSeconds = 1.0 / 60.0;

int fail(const std::string& message, int code = kUsageExitCode) {
    std::cerr << "kitchen: " << message << '\n';
    return code;
}

std::vector<std::string> assetFolders(const Options& options) {
    if (!options.assetsDir.empty()) return {options.assetsDir};
    const std::filesystem::path exe = eng::files::executableDirectory();
    return {(exe / "assets").string(), (exe / ".." / "share" / "kitchen" / "assets").string()};
}

const char* changeName(eng::Director::StackChange change) {
    switch (change) {
        case eng::Director::StackChange::Run:
            return "run";
        case eng::Director::StackChange::Push:
            return "push";
        case eng::Director::StackChange::Replace:
            return "replace";
        case eng::Director::StackChange::Pop:
            return "pop";
        case eng::Director::StackChange::PopToRoot:
            return "pop-to-root";
    }
    return "?";
}

double gameTime() {
    return static_cast<double>(eng::Director::instance().getFrameCount()) * kFrameSeconds;
}

// Sleeps so that a window shows the frames at their pace; a run that fell
// far behind starts its pace again instead of rushing.
class FramePacer {
public:
    explicit FramePacer(const eng::Platform& view) : view_(view), next_(view.now()) {}
    void wait() {
        next_ += kFrameSeconds;
        const double now = view_.now();
        if (now < next_)
            std::this_thread::sleep_for(std::chrono::duration<double>(next_ - now));
        else if (now - next_ > 0.25)
            next_ = now;
    }

private:
    const eng::Platform& view_;
    double next_;
};

// The files a run writes as it goes: trace and recorded input.
struct RunFiles {
    std::ofstream trace;
    std::ofstream record;
    std::unique_ptr<TraceWriter> tracer;
};

std::optional<std::string> openOutputs(const Options& options, RunFiles& files) {
    if (!options.traceFile.empty()) {
        files.trace.open(options.traceFile, std::ios::trunc);
        if (!files.trace) return "cannot write the trace file " + options.traceFile;
        files.tracer = std::make_unique<TraceWriter>(
            files.trace, [] { return eng::Director::instance().getFrameCount(); });
    }
    if (!options.recordFile.empty()) {
        files.record.open(options.recordFile, std::ios::trunc);
        if (!files.record) return "cannot write the input file " + options.recordFile;
        files.record << "# kitchen input: seconds kind x y (window pixels, origin top left)\n";
    }
    if (!options.shotsDir.empty() && !eng::files::ensureDirectory(options.shotsDir))
        return "cannot create the screenshot folder " + options.shotsDir;
    return std::nullopt;
}

// Settings in the data folder and the SDL player (on the silent dummy device
// without a display), both traced when asked.
void installServices(const Options& options, const std::string& dataDir,
                     const std::vector<std::string>& assets, TraceWriter* tracer) {
    eng::Director& director = eng::Director::instance();
    if (options.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::unique_ptr<eng::SettingsStore> settings =
        std::make_unique<eng::FileSettingsStore>(dataDir);
    std::unique_ptr<eng::AudioPlayer> audio = std::make_unique<eng::SdlAudioPlayer>(assets);
    if (tracer) {
        settings = std::make_unique<TracingSettingsStore>(std::move(settings), *tracer);
        audio = std::make_unique<TracingAudioPlayer>(std::move(audio), *tracer);
        director.setStackObserver([tracer](eng::Director::StackChange change, eng::Scene* top) {
            tracer->scene(changeName(change), sceneLayerName(top),
                          eng::Director::instance().getStackDepth());
        });
    }
    director.setSettings(std::move(settings));
    director.setAudio(std::move(audio));
}

std::optional<std::string> loadReplay(const std::string& file, InputQueue& input) {
    std::ifstream in(file);
    if (!in) return "cannot read the input file " + file;
    const InputScript script = parseInputScript(in);
    if (script.badLine != 0)
        return file + ":" + std::to_string(script.badLine) + ": " + script.error;
    for (const InputEvent& event : script.events) input.add(event);
    return std::nullopt;
}

}  // namespace

int runKitchen(const Options& options) {
    InputQueue input;
    if (!options.replayFile.empty())
        if (auto problem = loadReplay(options.replayFile, input)) return fail(*problem);
    RunFiles files;
    if (auto problem = openOutputs(options, files)) return fail(*problem);

    const std::vector<std::string> assets = assetFolders(options);
    const std::string dataDir =
        options.dataDir.empty() ? eng::files::userDataDirectory("kitchen") : options.dataDir;
    if (!eng::files::ensureDirectory(dataDir))
        return fail("cannot create the data folder " + dataDir);
    SetWritableFolder(dataDir);

    eng::Director& director = eng::Director::instance();
    director.setWinSize(options.windowSize);
    director.textureCache().setSearchPaths(assets);
    if (options.seed) director.random().seed(*options.seed);
    installServices(options, dataDir, assets, files.tracer.get());

    DesktopHost host;
    if (files.tracer)
        host.onCall = [&files](const std::string& method) { files.tracer->hostCall(method); };
    eng::setVirtualMachine(&host);
    // Scenes, textures and services go while the host, the trace and the GL
    // context they may use are still there, however the run ends.
    const struct Teardown {
        ~Teardown() {
            eng::Director::instance().reset();
            eng::setVirtualMachine(nullptr);
        }
    } teardown;

    kitchen_native_start(nullptr);
    eng::Application& app = *eng::Application::current();
    app.setViewMaker([&options](const std::string& title, const eng::SurfaceAttributes& surface) {
        return eng::Platform::create(viewConfig(options, title, surface));
    });
    if (!app.onLaunch()) return fail("the game did not start", 1);
    eng::Platform* view = app.view();
    if (!view && !options.headless) return fail("cannot open a window (try --headless)", 1);
    if (!view && (!options.shotsDir.empty() || !options.screenshotFile.empty()))
        eng::log::warn("no drawing surface: no screenshots will be saved");

    auto record = [&files](const InputEvent& event) {
        if (files.record.is_open()) files.record << formatInputLine(event) << '\n' << std::flush;
    };
    if (view) {
        view->setInputObserver([&record](const eng::PlatformInput& heard) {
            if (const std::optional<InputEvent> event = recordedInput(heard, gameTime()))
                record(*event);
        });
        view->setLifecycleObserver([&app](eng::LifecycleChange change) {
            change == eng::LifecycleChange::Background ? app.onBackground() : app.onForeground();
        });
    }
    std::optional<SceneShots> shots;
    if (view && !options.shotsDir.empty())
        shots.emplace(options.shotsDir, *view, static_cast<uint64_t>(1.0 / kFrameSeconds + 0.5));
    std::optional<autoplay::Player> player;
    std::optional<FramePacer> pacer;
    if (view && !options.headless) pacer.emplace(*view);

    uint64_t loops = 0;
    while (!director.hasEnded() && (!options.frames || loops < *options.frames)) {
        if (view && !view->pumpEvents()) break;
        host.runQueued();
        if (loops == 1) {
            // Without --start the player begins where a child does: the main menu.
            if (!options.start.empty())
                openFromLevelList(options.start, options.levelIndex, options.foodIndex);
            if (options.autoplay) {
                autoplay::registerSceneSolvers();
                player.emplace(input, kFrameSeconds, std::cout);
            }
        }
        if (player) player->update(gameTime());
        input.deliverDue(gameTime(), kFrameSeconds, [&record](const InputEvent& event) {
            record(event);
            deliverInput(event);
        });
        director.drawFrame(kFrameSeconds);
        if (view) view->present();
        if (shots) shots->afterFrame();
        ++loops;
        if (player && player->finished() && input.empty() && !(shots && shots->pending())) break;
        if (pacer) pacer->wait();
    }

    if (!options.screenshotFile.empty() && view && !view->saveScreenshot(options.screenshotFile))
        return fail("could not save the screenshot " + options.screenshotFile, 1);
    return 0;
}
