#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/VirtualMachine.h"

// The host activity of the desktop program, in process: its one class is
// AppActivityClassName with the seven static "()V" methods the game calls.
// This is children's software, so there is no advertising: the banner and
// interstitial calls show nothing. Rating and more games sit behind a
// parental gate and then open what the program's host gives (see openLink). "GoBack" returns to
// the level list through myCppFunction at the start of the next frame.
class DesktopHost : public eng::VirtualMachine {
public:
    // The constructing thread is the main thread, attached for good.
    DesktopHost();

    Env currentThreadEnv() override;
    Env attachCurrentThread() override;
    void detachCurrentThread() override;
    Class findClass(Env env, const char* path) override;
    Method findStaticMethod(Env env, Class cls, const char* name, const char* signature) override;
    void callStaticVoidMethod(Env env, Class cls, Method method) override;

    // Runs the work the host methods left for the main thread; the frame
    // loop calls it at the start of every frame.
    void runQueued();

    // Hears every host method called, by name (for the trace).
    std::function<void(const std::string& method)> onCall;
    // Opens what a parent chose behind the gate: "rate" or "more" (a browser
    // opens the game's pages). Unset, the host only says what it would open.
    std::function<void(const std::string& purpose)> openLink;

private:
    struct HostMethod {
        const char* name;
        void (DesktopHost::*run)();
    };
    static const std::array<HostMethod, 7> kMethods;

    void goBack();
    void rateGame();
    void moreGame();
    // The banner, interstitial and permission calls: nothing to show.
    void nothing() {}
    void queue(std::function<void()> work);

    std::thread::id mainThread_;
    std::mutex mutex_;
    std::set<std::thread::id> attached_;
    std::vector<std::function<void()>> queued_;
};
