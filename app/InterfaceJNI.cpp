#include "app/InterfaceJNI.h"

#include "engine/platform/VirtualMachine.h"

const char* const AppActivityClassName = "org/kitchenfun/game/AppActivity";

namespace {

// Calls the host activity's static void method `name`, attaching the calling
// thread for the length of the call when it is not attached yet.
void callHost(const char* name) {
    eng::VirtualMachine* vm = eng::virtualMachine();
    if (!vm) return;
    eng::VirtualMachine::Env env = vm->currentThreadEnv();
    const bool attachedHere = env == nullptr;
    if (attachedHere) {
        env = vm->attachCurrentThread();
        if (!env) return;
    }
    if (eng::VirtualMachine::Class host = vm->findClass(env, AppActivityClassName)) {
        if (eng::VirtualMachine::Method method = vm->findStaticMethod(env, host, name, "()V"))
            vm->callStaticVoidMethod(env, host, method);
    }
    if (attachedHere) vm->detachCurrentThread();
}

}  // namespace

void InterfaceJNI::BannerShow_Header() {
    callHost("BannerShow_Header");
}
void InterfaceJNI::BannerHide() {
    callHost("BannerHide");
}
void InterfaceJNI::IntertialCall() {
    callHost("IntertialCall");
}
void InterfaceJNI::GoBack() {
    callHost("GoBack");
}
void InterfaceJNI::RateGame() {
    callHost("RateGame");
}
void InterfaceJNI::MoreGame() {
    callHost("MoreGame");
}
void InterfaceJNI::ImagePermission() {
    callHost("ImagePermission");
}
