#pragma once

#include <jni.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/platform/VirtualMachine.h"

// The engine's virtual machine interface over a real Java VM (JNI 1.6).
//
// A failed class or method lookup leaves a Java exception pending, and JNI
// allows no further calls until it is cleared; the lookups clear it so a
// missing host method stays a silent no-op. Exceptions thrown by the host
// method itself are left pending for the host to see.
//
// Classes found are kept as global references: a thread that is attached for
// good (the main thread) never returns from a native frame, so local
// references made on it would pile up.
class JniVirtualMachine : public eng::VirtualMachine {
public:
    explicit JniVirtualMachine(JavaVM* vm) : vm_(vm) {}
    ~JniVirtualMachine() override;
    JniVirtualMachine(const JniVirtualMachine&) = delete;
    JniVirtualMachine& operator=(const JniVirtualMachine&) = delete;

    Env currentThreadEnv() override;
    Env attachCurrentThread() override;
    void detachCurrentThread() override;
    Class findClass(Env env, const char* path) override;
    Method findStaticMethod(Env env, Class cls, const char* name, const char* signature) override;
    void callStaticVoidMethod(Env env, Class cls, Method method) override;

private:
    JavaVM* vm_;
    std::mutex classesMutex_;
    std::unordered_map<std::string, jclass> classes_;  // global references
};
