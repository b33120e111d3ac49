/*
 * Checks the order of virtual machine steps behind each host call, using a fake machine that logs
 * what it is asked. The fixture installs the fake; an InterfaceJNI function then asks it for an
 * environment, the host class and a static method, and calls that method. Tests compare the whole
 * log with an expected list. Flags on the fake make a chosen step fail, which shows where the
 * sequence stops and whether an attached thread is detached again. The log only grows, so a test
 * that makes several calls clears it in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InterfaceJNI.h"
#include "engine/platform/VirtualMachine.h"

namespace {

// A virtual machine that writes down each step asked of it; what it lacks
// is set per test.
class StepLog : public eng::VirtualMachine {
public:
    std::vector<std::string> steps;
    bool attached = true;
    bool canAttach = true;
    bool hasClass = true;
    bool hasMethod = true;

    Env currentThreadEnv() override {
        steps.push_back("env");
        // The fake's own address serves as environment, class and method handle, and null means
        // failure. So findClass can check that the env it receives was handed out here.
        return attached ? this : nullptr;
    }
    Env attachCurrentThread() override {
        steps.push_back("attach");
        return canAttach ? this : nullptr;
    }
    void detachCurrentThread() override { steps.push_back("detach"); }
    Class findClass(Env env, const char* path) override {
        steps.push_back(std::string("class ") + path);
        return env == this && hasClass ? this : nullptr;
    }
    Method findStaticMethod(Env, Class, const char* name, const char* signature) override {
        steps.push_back(std::string("method ") + name + " " + signature);
        return hasMethod ? this : nullptr;
    }
    void callStaticVoidMethod(Env, Class, Method) override { steps.push_back("call"); }
};

class HostBridge : public ::testing::Test {
protected:
    void SetUp() override { eng::setVirtualMachine(&vm); }
    // Runs before the vm member is destroyed, so no pointer to a dead machine stays installed.
    void TearDown() override { eng::setVirtualMachine(nullptr); }
    StepLog vm;
    const std::string hostClass = std::string("class ") + AppActivityClassName;
};

struct Operation {
    void (*call)();
    const char* method;
};
constexpr Operation kOperations[] = {
    {&InterfaceJNI::BannerShow_Header, "BannerShow_Header"},
    {&InterfaceJNI::BannerHide, "BannerHide"},
    {&InterfaceJNI::IntertialCall, "IntertialCall"},
    {&InterfaceJNI::GoBack, "GoBack"},
    {&InterfaceJNI::RateGame, "RateGame"},
    {&InterfaceJNI::MoreGame, "MoreGame"},
    {&InterfaceJNI::ImagePermission, "ImagePermission"},
};

TEST_F(HostBridge, EachOperationCallsItsStaticMethodOnTheHostClass) {
    for (const Operation& operation : kOperations) {
        vm.steps.clear();
        operation.call();
        // Comparing the whole list also proves what is absent: a thread that already has an
        // environment is neither attached nor detached.
        EXPECT_EQ(vm.steps, (std::vector<std::string>{
                                "env", hostClass,
                                std::string("method ") + operation.method + " ()V", "call"}))
            << operation.method;
    }
}

TEST_F(HostBridge, AThreadWithoutEnvironmentIsAttachedForTheCallOnly) {
    vm.attached = false;
    InterfaceJNI::GoBack();
    EXPECT_EQ(vm.steps, (std::vector<std::string>{"env", "attach", hostClass, "method GoBack ()V",
                                                  "call", "detach"}));
}

TEST_F(HostBridge, FailuresMakeTheCallANoOp) {
    struct Case {
        const char* what;
        bool attached, canAttach, hasClass, hasMethod;
        std::vector<std::string> steps;
    };
    const std::string method = "method MoreGame ()V";
    // Detach is due only after a successful attach. In the last case env gives null, attach
    // succeeds and the class is found but the method is not, so the call is skipped and detach
    // still ends the list.
    const Case cases[] = {
        {"attach fails", false, false, true, true, {"env", "attach"}},
        {"no host class", true, true, false, true, {"env", hostClass}},
        {"no method", true, true, true, false, {"env", hostClass, method}},
        {"no method, attached here",
         false,
         true,
         true,
         false,
         {"env", "attach", hostClass, method, "detach"}},
    };
    for (const Case& failing : cases) {
        vm.steps.clear();
        vm.attached = failing.attached;
        vm.canAttach = failing.canAttach;
        vm.hasClass = failing.hasClass;
        vm.hasMethod = failing.hasMethod;
        InterfaceJNI::MoreGame();
        EXPECT_EQ(vm.steps, failing.steps) << failing.what;
    }
}

// The bridge keeps nothing of a machine once it is taken away: no call
// reaches it through a pointer, thread or class kept from earlier calls.
TEST_F(HostBridge, OnceTheMachineIsTakenAwayEveryOperationIsANoOp) {
    // This round, with the machine present, gives the bridge its chance to keep something. The log
    // is cleared after the machine is removed, so a later entry could only come through a kept
    // pointer.
    for (const Operation& operation : kOperations) operation.call();
    eng::setVirtualMachine(nullptr);
    vm.steps.clear();
    for (const Operation& operation : kOperations) operation.call();
    EXPECT_TRUE(vm.steps.empty());
}

}  // namespace
