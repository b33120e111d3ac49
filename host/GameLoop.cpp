#include "host/GameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/DataFolder.h"
#include "app/GameState.h"
#include "app/NativeEntry.h"
#include "engine/audio/SdlAudioPlayer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessFigures.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GlRenderer.h"
#include "engine/storage/FileSettingsStore.h"
#include "host/DesktopHost.h"
#include "host/FrameStats.h"
#include "host/InputQueue.h"
#include "host/OutputFiles.h"
#include "host/SceneShots.h"
#include "host/StartScene.h"
#include "host/StepClock.h"
#include "host/TraceWriter.h"
#include "host/TracingServices.h"
#include "host/autoplay/Player.h"
#include "scenes/common/IdleHint.h"
#include "scenes/common/SceneNames.h"

namespace {

// Every frame advances the game by the same step, in a window too, so that a
// recorded run replays exactly; a window runs as many steps as real time
// asks, up to this many a frame.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 8;
// A replay without --frames runs this long after its last event, for the
// effects of that event to play out.
constexpr double kReplayTailSeconds = 3.0;

// The exit code of a run that started but did not do all it was asked.
constexpr int kRunFailedExitCode = 1;

int fail(const std::string& message, int code = kUsageExitCode) {
    std::cerr << "kitchen: " << message << '\n';
    return code;
}

// The first picture the game shows: a folder without it holds no game.
constexpr const char* kFirstPicture = "MainScreen_bg.png";

std::vector<std::string> assetFolders(const Options& options) {
    if (!options.assetsDir.empty()) return {options.assetsDir};
    const std::filesystem::path exe = eng::files::executableDirectory();
    return {(exe / "assets").string(), (exe / ".." / "share" / "kitchen" / "assets").string()};
}

// A black game that exits 0 hides a broken install: missing art is an error.
std::optional<std::string> checkAssets(const Options& options,
                                       const std::vector<std::string>& folders) {
    std::error_code error;
    if (!options.assetsDir.empty() && !std::filesystem::is_directory(options.assetsDir, error))
        return "the asset folder " + options.assetsDir + " is missing (or is not a folder)";
    if (!eng::files::findInFolders(kFirstPicture, folders).empty()) return std::nullopt;
    std::string names;
    for (const std::string& folder : folders) names += (names.empty() ? "" : ", ") + folder;
    return "no game pictures in " + names +
           " (build the assets, or name their folder with --assets)";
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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double gameTime() {
    return static_cast<double>(eng::Director::instance().getFrameCount()) * kFrameSeconds;
}

// The files a run writes as it goes: trace and recorded input.
struct RunFiles {
    OutputFile trace{"the trace file"};
    OutputFile record{"the input file"};
    std::unique_ptr<TraceWriter> tracer;

    // False once a write to either failed (each failure is told once).
    bool intact() {
        const bool traced = trace.intact();
        return record.intact() && traced;
    }
};

std::optional<std::string> openOutputs(const Options& options, RunFiles& files) {
    if (!options.traceFile.empty()) {
        if (!files.trace.open(options.traceFile))
            return "cannot write the trace file " + options.traceFile;
        files.tracer = std::make_unique<TraceWriter>(
            files.trace.stream(), [] { return eng::Director::instance().getFrameCount(); });
    }
    if (!options.recordFile.empty()) {
        if (!files.record.open(options.recordFile))
            return "cannot write the input file " + options.recordFile;
        files.record.stream()
            << "# kitchen input: seconds kind x y (window pixels, origin top left)\n";
    }
    if (!options.shotsDir.empty() && !eng::files::ensureDirectory(options.shotsDir))
        return "cannot create the screenshot folder " + options.shotsDir;
    return std::nullopt;
}

// Settings in the data folder and the SDL player (on the silent dummy device
// without a display), both traced when asked.
eng::SdlAudioPlayer* installServices(const Options& options, const std::string& dataDir,
                                     TraceWriter* tracer) {
    eng::Director& director = eng::Director::instance();
    if (options.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::unique_ptr<eng::SettingsStore> settings =
        std::make_unique<eng::FileSettingsStore>(dataDir);
    auto sdlAudio = std::make_unique<eng::SdlAudioPlayer>(director.textureCache().assets());
    eng::SdlAudioPlayer* player = sdlAudio.get();
    std::unique_ptr<eng::AudioPlayer> audio = std::move(sdlAudio);
    if (tracer) {
        settings = std::make_unique<TracingSettingsStore>(std::move(settings), *tracer);
        audio = std::make_unique<TracingAudioPlayer>(std::move(audio), *tracer);
        kit::setHintListener([tracer](kit::Gesture::Kind kind, bool idle) {
            tracer->hint(kit::gestureName(kind), idle);
        });
        director.setStackObserver([tracer](eng::Director::StackChange change, eng::Scene* top) {
            tracer->scene(changeName(change), kit::sceneLayerName(top),
                          eng::Director::instance().getStackDepth(),
                          {Level_Index, Food_Index, Draw_Index, Scroll_Index_Level});
        });
    }
    director.setSettings(std::move(settings));
    director.setAudio(std::move(audio));
    return player;
}

// Only a regular file of a sane size is read: a device such as /dev/zero
// never ends, a FIFO may never be written and a folder holds no lines.
std::optional<std::string> loadReplay(const std::string& file, InputQueue& input,
                                      std::optional<uint32_t>& seed) {
    eng::files::ReadError error = eng::files::ReadError::None;
    std::optional<std::string> text = eng::files::readFile(file, kMaxInputFileBytes, error);
    switch (error) {
        case eng::files::ReadError::None:
            break;
        case eng::files::ReadError::Unreadable:
            return "cannot read the input file " + file;
        case eng::files::ReadError::NotRegular:
            return "the input file " + file + " is not a regular file";
        case eng::files::ReadError::TooLarge:
            return "the input file " + file + " is larger than " +
                   std::to_string(kMaxInputFileBytes >> 20) + " MB";
    }
    std::istringstream in(std::move(*text));
    const InputScript script = parseInputScript(in);
    if (script.badLine != 0)
        return file + ":" + std::to_string(script.badLine) + ": " + script.error;
    for (const InputEvent& event : script.events) input.add(event);
    seed = script.seed;
    return std::nullopt;
}

// A launch's own seed, so the shadow game's stages differ from launch to launch.
uint32_t clockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ticks) ^
                                 (static_cast<uint64_t>(ticks) >> 32));
}

}  // namespace

// What --stats measures as the frames go by; lives outside the run so that
// the run's tear-down is measured too.
struct KitchenRun::StatsRecorder {
    Clock::time_point launched = Clock::now();
    OutputFile file{"the statistics file"};
    std::optional<FrameStats> table;
    // The frame being measured.
    Clock::time_point frameStart;
    double drawnWall = 0;
    double processCpu = 0;
    eng::Scene* runningBefore = nullptr;
    eng::Scene* topBefore = nullptr;
    double switchWall = 0;  // of the frames so far that belong to one switch
    bool firstFrameSeen = false;
};

namespace {

eng::Scene* topScene() {
    const eng::Director& director = eng::Director::instance();
    const std::size_t depth = director.getStackDepth();
    return depth ? director.getSceneAt(depth - 1) : nullptr;
}

}  // namespace

// Everything one run of the program holds, in the order it is made; members
// go in reverse order, so scenes, textures and services leave while the host,
// the trace and the GL context they may use are still there.
struct KitchenRun::Run {
    Run(const Options& o, std::string data, StatsRecorder& s)
        : options(o), dataDir(std::move(data)), stats(s) {}
    ~Run() { endGame(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The game and its services go; the trace has heard its last line then.
    void endGame() {
        if (gameEnded) return;
        gameEnded = true;
        if (audio) audio->leaveDeviceToExit();
        eng::Director::instance().reset();
        eng::setVirtualMachine(nullptr);
        kit::setHintListener(nullptr);
    }

    const Options options;
    const std::string dataDir;
    StatsRecorder& stats;
    HostSide side;
    InputQueue input;
    RunFiles files;
    DesktopHost host;
    uint32_t seed = 0;
    eng::SdlAudioPlayer* audio = nullptr;  // owned by the director
    eng::Application* app = nullptr;
    eng::Platform* view = nullptr;
    std::optional<SceneShots> shots;
    std::optional<autoplay::Player> player;
    std::optional<StepClock> clock;   // a window's real time
    std::optional<double> replayEnd;  // input time a replay without --frames stops at
    // While a replayed pause holds the game in the background, no game time
    // passes but the replay's time runs on: its later lines still come, and
    // a pause without a resume cannot hold the run for ever.
    bool replayPaused = false;
    double heldSeconds = 0;
    uint64_t loops = 0;
    bool gameEnded = false;

    void record(const InputEvent& event) {
        if (files.record.isOpen())
            files.record.stream() << formatInputLine(event) << '\n' << std::flush;
    }
};

namespace {

using Run = KitchenRun::Run;
using StatsRecorder = KitchenRun::StatsRecorder;

// --- set-up -------------------------------------------------------------------------

// Input, output files, data folder, services, host and the game's launch;
// a problem is returned as the message to show.
std::optional<std::string> setUp(Run& run) {
    const Options& options = run.options;
    const std::vector<std::string> folders = assetFolders(options);
    if (auto problem = checkAssets(options, folders)) return problem;
    std::optional<uint32_t> recordedSeed;
    if (!options.replayFile.empty()) {
        if (auto problem = loadReplay(options.replayFile, run.input, recordedSeed)) return problem;
        if (!options.frames) run.replayEnd = run.input.lastTime(0) + kReplayTailSeconds;
    }
    if (auto problem = openOutputs(options, run.files)) return problem;

    const std::string& dataDir = run.dataDir;
    if (!eng::files::ensureDirectory(dataDir)) return "cannot create the data folder " + dataDir;
    // Every file there is the game's: what a kill left half-written goes.
    eng::files::removeLeftoverTemporariesIn(dataDir);
    SetWritableFolder(dataDir);

    eng::Director& director = eng::Director::instance();
    director.setWinSize(eng::portraitFrame(options.windowSize));
    director.textureCache().setSearchPaths(folders);
    run.seed = options.seed ? *options.seed : recordedSeed ? *recordedSeed : clockSeed();
    director.seedRandom(run.seed);
    if (run.files.tracer) run.files.tracer->run(run.seed);
    if (run.files.record.isOpen()) run.files.record.stream() << formatSeedLine(run.seed) << '\n';
    run.audio = installServices(options, dataDir, run.files.tracer.get());

    if (TraceWriter* tracer = run.files.tracer.get())
        run.host.onCall = [tracer](const std::string& method) { tracer->hostCall(method); };
    eng::setVirtualMachine(&run.host);
    return std::nullopt;
}

// Going to the background and back is recorded too, so a replay meets the
// same pauses.
void changeLifecycle(Run& run, eng::LifecycleChange change) {
    const bool background = change == eng::LifecycleChange::Background;
    run.record(
        {gameTime(), background ? InputEvent::Kind::Pause : InputEvent::Kind::Resume, {}, 0});
    background ? run.app->onBackground() : run.app->onForeground();
}

// The engine calls the game's launch; the view it makes is the window (or
// nothing, headless without a display).
std::optional<std::string> launch(Run& run) {
    const Options& options = run.options;
    kitchen_native_start(nullptr);
    run.app = eng::Application::current();
    run.app->setViewMaker([&run](const std::string& title, const eng::SurfaceAttributes& surface) {
        eng::PlatformConfig config = viewConfig(run.options, title, surface);
        if (run.side.tweakView) run.side.tweakView(config);
        return eng::Platform::create(config);
    });
    if (!run.app->onLaunch()) return "the game did not start";
    run.view = run.app->view();
    if (!run.view && !options.headless) return "cannot open a window (try --headless)";
    if (!run.view && (!options.shotsDir.empty() || !options.screenshotFile.empty()))
        eng::log::warn("no drawing surface: no screenshots will be saved");

    if (run.view) {
        run.view->setInputObserver([&run](const eng::PlatformInput& heard) {
            if (const std::optional<InputEvent> event = recordedInput(heard, gameTime()))
                run.record(*event);
        });
        run.view->setLifecycleObserver(
            [&run](eng::LifecycleChange change) { changeLifecycle(run, change); });
        if (!options.shotsDir.empty())
            run.shots.emplace(options.shotsDir, *run.view,
                              static_cast<uint64_t>(1.0 / kFrameSeconds + 0.5));
        if (!options.headless) {
            const eng::Platform& view = *run.view;
            StepClock::Sleep sleep;
            if (run.side.pacing == HostSide::Pacing::Sleeps)
                sleep = [](double seconds) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                };
            run.clock.emplace(
                kFrameSeconds, kMaxStepsPerFrame, [&view] { return view.now(); }, std::move(sleep));
        }
    }
    return std::nullopt;
}

// --- one frame: input, update, draw, outputs ------------------------------------------

// The time queued input is due by: game time, and the time a replayed pause
// held.
double inputTime(const Run& run) {
    return gameTime() + run.heldSeconds;
}

// After each step, run or held.
void countStep(Run& run) {
    if (run.replayPaused && !eng::Director::instance().isAnimating())
        run.heldSeconds += kFrameSeconds;
    ++run.loops;
}

bool keepRunning(const Run& run) {
    if (eng::Director::instance().hasEnded()) return false;
    if (run.options.frames && run.loops >= *run.options.frames) return false;
    if (run.replayEnd && run.input.empty() && inputTime(run) >= *run.replayEnd) return false;
    // The player is done and nothing is left to play or to photograph.
    const bool played = run.player && run.player->finished() && run.input.empty();
    return !(played && !(run.shots && run.shots->pending()));
}

// The window's events and the host's queued calls; false when the window closed.
bool frameInput(Run& run) {
    if (run.stats.table) {
        run.stats.frameStart = Clock::now();
        run.stats.runningBefore = eng::Director::instance().getRunningScene();
        run.stats.topBefore = topScene();
    }
    if (run.view && !run.view->pumpEvents()) return false;
    run.host.runQueued();
    return true;
}

// The second frame opens the level list for the --start scene (the third
// opens the scene itself) and starts the player, where a child would begin;
// then the player's and the replay's input is delivered.
void frameUpdate(Run& run) {
    const Options& options = run.options;
    if (run.loops == 2 && !options.start.empty()) openStartScene(options.start);
    if (run.loops == 1) {
        if (!options.start.empty())
            openLevelListFor(options.start, options.levelIndex, options.foodIndex);
        if (options.autoplay) {
            autoplay::registerSceneSolvers();
            run.player.emplace(run.input, kFrameSeconds, std::cout);
        }
    }
    if (run.player) run.player->update(gameTime());
    // Input waits for the first scene to run: before it nobody listens.
    if (!eng::Director::instance().getRunningScene()) return;
    run.input.deliverDue(inputTime(run), kFrameSeconds, [&run](const InputEvent& event) {
        run.record(event);
        if (event.kind == InputEvent::Kind::Pause) run.replayPaused = true;
        if (event.kind == InputEvent::Kind::Resume) run.replayPaused = false;
        deliverInput(event);
    });
}

// The steps this frame runs: more than one in a window that fell behind
// (each extra one is a frame of input and update that is not drawn), none
// in a frame the display called before a step was due.
int stepsDue(Run& run) {
    int steps = run.clock ? run.clock->stepsDue() : 1;
    if (run.options.frames)
        steps = static_cast<int>(std::min<uint64_t>(steps, *run.options.frames - run.loops));
    return steps;
}

void frameStep(Run& run) {
    eng::Director::instance().stepFrame(kFrameSeconds);
    countStep(run);
}

void frameDraw(Run& run) {
    eng::Director::instance().drawFrame(kFrameSeconds);
    if (run.stats.table) run.stats.drawnWall = secondsSince(run.stats.frameStart);
    if (run.view) run.view->present();
}

// A switch is timed from the frame that changes the stack to the frame that
// first draws the new scene.
void recordFrame(StatsRecorder& stats) {
    const eng::Director& director = eng::Director::instance();
    FrameStats::Frame frame;
    frame.scene = kit::sceneLayerName(director.getRunningScene());
    const bool changed =
        director.getRunningScene() != stats.runningBefore || topScene() != stats.topBefore;
    const bool settled = topScene() == director.getRunningScene();
    if (changed) stats.switchWall += stats.drawnWall;
    frame.switched = changed && settled;
    frame.wall = frame.switched ? stats.switchWall : stats.drawnWall;
    if (settled) stats.switchWall = 0;
    frame.updateCpu = director.lastFrameCost().update;
    frame.drawCpu = director.lastFrameCost().draw;
    if (auto* gl = dynamic_cast<eng::GlRenderer*>(&eng::Director::instance().renderer())) {
        frame.drawCalls = gl->drawCallsLastFrame();
        frame.quads = gl->quadsLastFrame();
        frame.textureBytes = eng::gl::residentTextureBytes();
        const eng::GlRenderer::FrameReport& drawn = gl->lastFrame();
        const auto window = static_cast<double>(std::max<int64_t>(drawn.framePixels, 1));
        frame.drawn = drawn.drawn;
        frame.drawnScreens = drawn.drawnPixels / window;
        frame.redrawnShare = static_cast<double>(drawn.redrawnPixels) / window;
    }
    frame.residentBytes = eng::process::residentBytes();
    const double cpu = eng::process::cpuSeconds();
    frame.processCpu = cpu - stats.processCpu;
    stats.processCpu = cpu;
    stats.table->add(frame);
    if (!stats.firstFrameSeen) stats.table->setFirstFrame(secondsSince(stats.launched));
    stats.firstFrameSeen = true;
}

void frameOutputs(Run& run) {
    if (run.stats.table) recordFrame(run.stats);
    if (run.shots) run.shots->afterFrame();
    run.files.intact();  // says so as soon as a write fails
    countStep(run);
}

// --- tear-down ----------------------------------------------------------------------

int tearDown(Run& run) {
    eng::files::finishBackgroundWrites();  // what the scenes saved is on disk when we end
    const std::string& file = run.options.screenshotFile;
    if (!file.empty() && run.view && !run.view->saveScreenshot(file))
        return fail("could not save the screenshot " + file, kRunFailedExitCode);
    return 0;
}

// The data folder the game keeps its files in.
std::string dataFolder(const Options& options) {
    return options.dataDir.empty() ? eng::files::userDataDirectory("kitchen") : options.dataDir;
}

}  // namespace

KitchenRun::KitchenRun() : stats_(std::make_unique<StatsRecorder>()) {}

KitchenRun::~KitchenRun() = default;

std::unique_ptr<KitchenRun> KitchenRun::start(const Options& options, int& code, HostSide side) {
    std::unique_ptr<KitchenRun> kitchen(new KitchenRun());
    std::string dataDir = dataFolder(options);
    if (auto clash = clashingOutputs(options, dataDir)) {
        code = fail(*clash);
        return nullptr;
    }
    StatsRecorder& stats = *kitchen->stats_;
    if (!options.statsFile.empty()) {
        if (!stats.file.open(options.statsFile)) {
            code = fail("cannot write the statistics file " + options.statsFile);
            return nullptr;
        }
        stats.table.emplace();
    }
    kitchen->run_ = std::make_unique<Run>(options, std::move(dataDir), stats);
    Run& run = *kitchen->run_;
    run.side = std::move(side);
    run.host.openLink = run.side.openLink;
    if (auto problem = setUp(run)) {
        code = fail(*problem);
        return nullptr;
    }
    if (auto problem = launch(run)) {
        code = fail(*problem, kRunFailedExitCode);
        return nullptr;
    }
    return kitchen;
}

bool KitchenRun::frame() {
    Run& run = *run_;
    if (!keepRunning(run)) return false;
    const int steps = stepsDue(run);
    if (steps == 0) return true;
    if (!frameInput(run)) return false;
    for (int step = steps; step > 1 && keepRunning(run); --step) {
        frameUpdate(run);
        frameStep(run);
    }
    frameUpdate(run);
    frameDraw(run);
    frameOutputs(run);
    ++framesDrawn_;
    return true;
}

int KitchenRun::finish() {
    if (!run_) return 0;
    int code = tearDown(*run_);
    const Clock::time_point leaving = Clock::now();
    run_->endGame();
    // An output that lost lines fails the run, after every file had its say.
    bool written = run_->files.intact();
    run_.reset();
    if (stats_->table) {
        stats_->table->setExit(secondsSince(leaving));
        stats_->table->write(stats_->file.stream());
        written = stats_->file.intact() && written;
    }
    return code == 0 && !written ? kRunFailedExitCode : code;
}

eng::Platform* KitchenRun::view() const {
    return run_ ? run_->view : nullptr;
}

void KitchenRun::lifecycle(eng::LifecycleChange change) {
    if (run_) changeLifecycle(*run_, change);
}

int runKitchen(const Options& options) {
    int code = 0;
    std::unique_ptr<KitchenRun> run = KitchenRun::start(options, code);
    if (!run) return code;
    while (run->frame()) {
    }
    return run->finish();
}
