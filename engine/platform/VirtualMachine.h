#pragma once

namespace eng {

// The platform's virtual machine as the host activity lives in it (a Java VM
// on Android). Handles are opaque; null means "none" or "not found".
class VirtualMachine {
public:
    using Env = void*;
    using Class = void*;
    using Method = void*;

    virtual ~VirtualMachine() = default;
    // The calling thread's environment, or null when the thread is not attached.
    virtual Env currentThreadEnv() = 0;
    // Attaches the calling thread; null when attaching fails.
    virtual Env attachCurrentThread() = 0;
    virtual void detachCurrentThread() = 0;
    // `path` uses slashes, e.g. "org/example/kitchen/AppActivity".
    virtual Class findClass(Env env, const char* path) = 0;
    virtual Method findStaticMethod(Env env, Class cls, const char* name,
                                    const char* signature) = 0;
    virtual void callStaticVoidMethod(Env env, Class cls, Method method) = 0;
};

// The process's virtual machine, set by the host at start-up; null when none.
VirtualMachine* virtualMachine();
void setVirtualMachine(VirtualMachine* vm);

}  // namespace eng
