#pragma once

#include <string>
#include <vector>

#include "engine/platform/VirtualMachine.h"

namespace testing_support {

// A virtual machine whose host class has every static method and records the
// calls by name. `attached` starts true: the main thread is attached.
class RecordingVirtualMachine : public eng::VirtualMachine {
public:
    std::vector<std::string> calls;
    std::string hostClass;  // the class path asked for, last time
    bool attached = true;
    bool canAttach = true;
    int detaches = 0;

    Env currentThreadEnv() override { return attached ? this : nullptr; }
    Env attachCurrentThread() override {
        if (!canAttach) return nullptr;
        attached = true;
        return this;
    }
    void detachCurrentThread() override {
        attached = false;
        ++detaches;
    }
    Class findClass(Env, const char* path) override {
        hostClass = path;
        return this;
    }
    Method findStaticMethod(Env, Class, const char* name, const char* signature) override {
        pending_ = std::string(signature) == "()V" ? name : "";
        return pending_.empty() ? nullptr : this;
    }
    void callStaticVoidMethod(Env, Class, Method) override { calls.push_back(pending_); }

private:
    std::string pending_;
};

}  // namespace testing_support
