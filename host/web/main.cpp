// The game in a browser: the page's loader starts it with the address's
// query as arguments; the browser calls one frame per display refresh.
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlContext.h"
#include "host/BrowserArguments.h"
#include "host/GameLoop.h"
#include "host/Options.h"
#include "host/web/BrowserPage.h"

namespace {

// The canvas the page gives the module; every browser event is heard there.
constexpr const char* kCanvas = "#canvas";

struct Game {
    Options options;
    std::unique_ptr<KitchenRun> run;
    bool contextLost = false;
    bool startedShown = false;
    uint64_t framesDrawn = 0;
};

Game& game() {
    static Game* instance = new Game();  // lives as long as the page
    return *instance;
}

void end(int code) {
    Game& g = game();
    emscripten_cancel_main_loop();
    if (g.run) {
        g.framesDrawn = g.run->framesDrawn();
        code = g.run->finish();
        g.run.reset();
    }
    page::persistDataFolder(true);
    page::ended(code);
}

void frame() {
    Game& g = game();
    // A lost context draws nothing until the browser gives it back.
    if (!g.run || g.contextLost) return;
    if (!g.run->frame()) return end(0);
    if (!g.startedShown && g.run->framesDrawn() > 0) {
        g.startedShown = true;
        page::started();
    }
}

// A hidden page is a game sent to the background: its sound stops and its
// time stands still until the child comes back.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (game().run)
        game().run->lifecycle(event->hidden ? eng::LifecycleChange::Background
                                            : eng::LifecycleChange::Foreground);
    return EM_FALSE;
}

EM_BOOL contextLost(int, const void*, void*) {
    game().contextLost = true;
    return EM_TRUE;  // asks the browser to give the context back
}

EM_BOOL contextRestored(int, const void*, void*) {
    Game& g = game();
    g.contextLost = false;
    if (g.run && g.run->view()) g.run->view()->restoreGraphics();
    return EM_TRUE;
}

void startGame() {
    Game& g = game();
    // Each save is copied into lasting storage right after it is written.
    eng::files::setWriteObserver([](const std::string&) { page::persistDataFolder(); });
    eng::gl::setContextCanBeLost(true);
    HostSide side;
    side.pacing = HostSide::Pacing::ByDisplay;
    side.tweakView = [](eng::PlatformConfig& config) {
        config.hostSizesWindow = true;
        config.vsync = true;  // a browser shows frames at its refresh anyway
        // Copying a lasting frame into the canvas cost a software WebGL more
        // than drawing only the changed parts saved (the menu at 1080x2400:
        // about 50 frames a second drawn whole, 21 through the copy); frames
        // that change nothing are skipped either way.
        config.keepsWindowFrame = false;
    };
    side.openLink = [](const std::string& purpose) { page::openLink(purpose); };
    int code = 0;
    g.run = KitchenRun::start(g.options, code, std::move(side));
    if (!g.run) return page::ended(code);
    emscripten_set_visibilitychange_callback(nullptr, false, visibilityChanged);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, false, contextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, false, contextRestored);
    emscripten_set_main_loop(frame, 0, false);
}

void pushKey(SDL_EventType type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

}  // namespace

// The browser's back button is the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void kitchen_back() {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
}

// The canvas's new size in pixels: the page's size times the display's
// pixel ratio.
extern "C" EMSCRIPTEN_KEEPALIVE void kitchen_resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowSize(window, width, height);
}

extern "C" EMSCRIPTEN_KEEPALIVE double kitchen_frames_drawn() {
    const Game& g = game();
    return static_cast<double>(g.run ? g.run->framesDrawn() : g.framesDrawn);
}

int main(int argc, char** argv) {
    const BrowserArguments taken =
        browserArguments(std::vector<std::string>(argv + 1, argv + argc));
    ParsedOptions parsed;
    if (taken.error.empty()) parsed = parseOptions(taken.args);
    if (!parsed.options) {
        std::cerr << "kitchen: " << (taken.error.empty() ? parsed.error : taken.error) << '\n';
        page::ended(kUsageExitCode);
        return kUsageExitCode;
    }
    game().options = *parsed.options;
    page::mountDataFolder(kBrowserDataFolder, startGame);
    return 0;
}
