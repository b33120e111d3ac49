/*
 * Stands in for the Java side of the game, answering class and method lookups from a fixed table.
 * The lookups hand out plain pointers: the host itself is both environment and class, and a method
 * is an entry of kMethods that callStaticVoidMethod casts back and runs. Methods with something to
 * do only queue it, and runQueued carries it out later on the thread that calls it. One mutex
 * guards both the queue and the set of attached threads.
 */
#include "host/DesktopHost.h"

#include <cstring>

#include "app/InterfaceJNI.h"
#include "app/NativeEntry.h"
#include "engine/base/Log.h"
#include "host/ParentalGate.h"

const std::array<DesktopHost::HostMethod, 7> DesktopHost::kMethods{{
    {"BannerShow_Header", &DesktopHost::nothing},
    {"BannerHide", &DesktopHost::nothing},
    {"IntertialCall", &DesktopHost::nothing},
    {"GoBack", &DesktopHost::goBack},
    {"RateGame", &DesktopHost::rateGame},
    {"MoreGame", &DesktopHost::moreGame},
    // Saving the colouring pictures needs no permission on a desktop.
    {"ImagePermission", &DesktopHost::nothing},
}};

DesktopHost::DesktopHost() : mainThread_(std::this_thread::get_id()) {}

eng::VirtualMachine::Env DesktopHost::currentThreadEnv() {
    const std::thread::id thread = std::this_thread::get_id();
    const std::lock_guard lock(mutex_);
    return thread == mainThread_ || attached_.count(thread) != 0 ? this : nullptr;
}

eng::VirtualMachine::Env DesktopHost::attachCurrentThread() {
    const std::lock_guard lock(mutex_);
    attached_.insert(std::this_thread::get_id());
    return this;
}

void DesktopHost::detachCurrentThread() {
    const std::lock_guard lock(mutex_);
    // The main thread is recognised by its id and not through this set, so detaching it does not
    // take its environment away.
    attached_.erase(std::this_thread::get_id());
}

eng::VirtualMachine::Class DesktopHost::findClass(Env, const char* path) {
    return std::strcmp(path, AppActivityClassName) == 0 ? this : nullptr;
}

eng::VirtualMachine::Method DesktopHost::findStaticMethod(Env, Class cls, const char* name,
                                                          const char* signature) {
    // Other signatures are refused because callStaticVoidMethod passes no arguments and returns
    // nothing.
    if (cls != this || std::strcmp(signature, "()V") != 0) return nullptr;
    for (const HostMethod& method : kMethods)
        if (std::strcmp(method.name, name) == 0) return const_cast<HostMethod*>(&method);
    return nullptr;
}

void DesktopHost::callStaticVoidMethod(Env, Class, Method method) {
    // The handle must come from a successful findStaticMethod, as it is used without a null check.
    const auto* host = static_cast<const HostMethod*>(method);
    if (onCall) onCall(host->name);
    (this->*host->run)();
}

void DesktopHost::runQueued() {
    std::vector<std::function<void()>> work;
    {
        // The lock covers only the swap. A job that queues more work would otherwise lock the same
        // mutex twice; such work waits for the next call.
        const std::lock_guard lock(mutex_);
        work.swap(queued_);
    }
    for (const auto& job : work) job();
}

void DesktopHost::queue(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    queued_.push_back(std::move(work));
}

void DesktopHost::goBack() {
    queue([] { Java_org_kitchenfun_game_AppActivity_myCppFunction(nullptr, nullptr); });
}

void DesktopHost::rateGame() {
    queue([this] {
        // openLink is read when the gate runs this callback, not when the call is queued. The host
        // must still exist by then, since both lambdas hold `this`.
        ParentalGate::open("rate the game", [this] {
            if (openLink) return openLink("rate");
            eng::log::info("the host would now open the game's rating page in the store");
        });
    });
}

void DesktopHost::moreGame() {
    queue([this] {
        ParentalGate::open("see more games", [this] {
            if (openLink) return openLink("more");
            eng::log::info("the host would now open the store page of more games");
        });
    });
}
