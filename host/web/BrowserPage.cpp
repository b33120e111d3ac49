/*
 * Links the game to the page's script for lasting storage and optional hooks. Mounting is
 * asynchronous: the callback is parked here, the script mounts and reads the folder, then
 * kitchen_data_folder_ready runs it. Copies keep their timer and flags on Module between calls.
 */
#include "host/web/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

std::function<void()>& mountedCallback() {
    static std::function<void()> callback;
    return callback;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kitchen_data_folder_ready() {
    // The slot is emptied before the call, so a repeated signal finds nothing to run.
    if (std::function<void()> ready = std::exchange(mountedCallback(), nullptr)) ready();
}

// clang-format off
EM_JS(void, mountLastingFolder, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        console.warn('kitchen: no lasting storage:', error);
        _kitchen_data_folder_ready();
        return;
    }
    FS.syncfs(true, (error) => {
        if (error) console.warn('kitchen: cannot read the saved data:', error);
        _kitchen_data_folder_ready();
    });
});

// One copy at a time; a write during a copy asks for one more after it.
EM_JS(void, copyToLastingStorage, (int now), {
    const state = Module.kitchenPersistState || (Module.kitchenPersistState = {});
    const copy = () => {
        state.timer = null;
        if (state.copying) { state.again = true; return; }
        state.copying = true;
        FS.syncfs(false, (error) => {
            state.copying = false;
            if (error) console.warn('kitchen: cannot save the data:', error);
            if (state.again) { state.again = false; copy(); }
        });
    };
    if (now) { if (state.timer) clearTimeout(state.timer); copy(); return; }
    if (!state.timer) state.timer = setTimeout(copy, 250);
});

EM_JS(void, callPageHook, (const char* name, const char* text, int number), {
    const hook = Module[UTF8ToString(name)];
    if (typeof hook !== 'function') return;
    try {
        // A null text selects the number; an empty string is still a valid pointer and goes
        // through as text.
        hook(text ? UTF8ToString(text) : number);
    } catch (error) {
        console.warn('kitchen: the page hook failed:', error);
    }
});
// clang-format on

namespace page {

void mountDataFolder(const std::string& folder, std::function<void()> ready) {
    // Must come before the mount, since a failed mount signals ready before mountLastingFolder
    // returns.
    mountedCallback() = std::move(ready);
    mountLastingFolder(folder.c_str());
}

// Writes at 0, 100 and 200 ms share the timer set by the first and give one copy at 250 ms. An
// immediate copy cancels that timer; if another copy is running, one repeat follows it.
void persistDataFolder(bool now) {
    copyToLastingStorage(now ? 1 : 0);
}

void started() {
    callPageHook("kitchenStarted", nullptr, 0);
}

void ended(int exitCode) {
    callPageHook("kitchenEnded", nullptr, exitCode);
}

void openLink(const std::string& purpose) {
    callPageHook("kitchenOpenLink", purpose.c_str(), 0);
}

}  // namespace page
