/*
 * Runs each InterfaceJNI host call against a real Java VM inside the test process and checks that
 * it arrives by reading static integer counters on the Java host class. The VM is made once and
 * shared by the tests, while the fixture puts a fresh JniVirtualMachine over it before each test
 * and takes it away afterwards. A call thus goes from InterfaceJNI through the installed
 * eng::VirtualMachine to the Java method, and callsOf reads the result past that layer with plain
 * JNI. MissingLookups can stand in between to make one lookup fail.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "app/InterfaceJNI.h"
#include "app/jni/JniVirtualMachine.h"

#ifndef KITCHEN_JNI_CLASS_PATH
#error "the JNI test needs KITCHEN_JNI_CLASS_PATH (the compiled host class folder)"
#endif

// Read by the sanitizer runtimes when the tests are built with them: the Java
// VM handles its own segmentation faults and keeps some of its allocations
// until the process ends, so only our code is checked for leaks.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}

namespace {

// One Java VM per process: JNI cannot make a second one, even after the first is gone.
JavaVM* javaVm() {
    // The static is initialised once, so a failed start is remembered as null too and every later
    // SetUp fails on it without trying again.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + KITCHEN_JNI_CLASS_PATH;
        // The option only points into classPath, so the string has to live until JNI_CreateJavaVM
        // returns.
        JavaVMOption option{classPath.data(), nullptr};
        JavaVMInitArgs args{JNI_VERSION_1_6, 1, &option, JNI_FALSE};
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // Creating the VM attaches the calling thread to it, which is why mainEnv can ask for an
        // environment without attaching first.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

JNIEnv* mainEnv() {
    // GetEnv leaves null on a thread that is not attached, so this works only on the thread that
    // made the VM.
    JNIEnv* env = nullptr;
    javaVm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// The host class's call counter for `method`.
int callsOf(const std::string& method) {
    JNIEnv* env = mainEnv();
    jclass host = env->FindClass(AppActivityClassName);
    if (!host) {
        // A failed FindClass leaves an exception pending, and most JNI calls are illegal until it
        // is cleared. The -1 cannot pass for a delivered call: before and after are both -1, while
        // the tests expect before + 1, that is 0.
        env->ExceptionClear();
        return -1;
    }
    const jfieldID counter = env->GetStaticFieldID(host, (method + "Calls").c_str(), "I");
    const int calls = env->GetStaticIntField(host, counter);
    // The test thread never returns to Java code, which would free local references, so each one
    // is dropped by hand.
    env->DeleteLocalRef(host);
    return calls;
}

// Sends the lookups of one class or method elsewhere, to play a host that lacks it.
class MissingLookups : public eng::VirtualMachine {
public:
    // A null classPath or methodName lets that lookup through unchanged; a non-null one replaces
    // whatever name was asked for.
    MissingLookups(VirtualMachine& real, const char* classPath, const char* methodName)
        : real_(real), classPath_(classPath), methodName_(methodName) {}
    Env currentThreadEnv() override { return real_.currentThreadEnv(); }
    Env attachCurrentThread() override { return real_.attachCurrentThread(); }
    void detachCurrentThread() override { real_.detachCurrentThread(); }
    Class findClass(Env env, const char* path) override {
        return real_.findClass(env, classPath_ ? classPath_ : path);
    }
    Method findStaticMethod(Env env, Class cls, const char* name, const char* signature) override {
        return real_.findStaticMethod(env, cls, methodName_ ? methodName_ : name, signature);
    }
    void callStaticVoidMethod(Env env, Class cls, Method method) override {
        real_.callStaticVoidMethod(env, cls, method);
    }

private:
    VirtualMachine& real_;
    const char* classPath_;
    const char* methodName_;
};

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(javaVm(), nullptr) << "no Java VM";
        vm_.emplace(javaVm());
        eng::setVirtualMachine(&*vm_);
    }
    void TearDown() override {
        // The global pointer is cleared first, so it never refers to a destroyed vm_.
        eng::setVirtualMachine(nullptr);
        vm_.reset();
    }
    std::optional<JniVirtualMachine> vm_;
};

struct HostCall {
    const char* method;
    void (*call)();
};

const HostCall kHostCalls[] = {
    {"BannerShow_Header", &InterfaceJNI::BannerShow_Header},
    {"BannerHide", &InterfaceJNI::BannerHide},
    {"IntertialCall", &InterfaceJNI::IntertialCall},
    {"GoBack", &InterfaceJNI::GoBack},
    {"RateGame", &InterfaceJNI::RateGame},
    {"MoreGame", &InterfaceJNI::MoreGame},
    {"ImagePermission", &InterfaceJNI::ImagePermission},
};

TEST_F(JniBridge, EveryOperationReachesItsHostMethodOnTheMainThread) {
    for (const HostCall& host : kHostCalls) {
        // Counters live as long as the VM and carry over between tests, so only the difference is
        // checked.
        const int before = callsOf(host.method);
        host.call();
        EXPECT_EQ(callsOf(host.method), before + 1) << host.method;
    }
}

TEST_F(JniBridge, AThreadThatWasNotAttachedIsAttachedForTheCallAndDetachedAfter) {
    for (const HostCall& host : kHostCalls) {
        const int before = callsOf(host.method);
        // Both flags start at the value that fails, so the test passes only if the worker really
        // wrote them.
        bool attachedBefore = true;
        bool attachedAfter = true;
        std::thread worker([&] {
            JNIEnv* env = nullptr;
            attachedBefore =
                javaVm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
            host.call();
            attachedAfter =
                javaVm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
        });
        // The join makes the worker's writes visible and guarantees the call is over before the
        // counter is read.
        worker.join();
        EXPECT_FALSE(attachedBefore);
        EXPECT_EQ(callsOf(host.method), before + 1) << host.method;
        EXPECT_FALSE(attachedAfter) << host.method;
    }
}

TEST_F(JniBridge, AMissingClassOrMethodIsASilentNoOpAndTheVmStaysUsable) {
    struct Case {
        const char* classPath;
        const char* methodName;
    };
    for (const Case& missing :
         {Case{"org/kitchenfun/game/NoSuchActivity", nullptr}, Case{nullptr, "NoSuchMethod"}}) {
        const int before = callsOf("GoBack");
        MissingLookups host(*vm_, missing.classPath, missing.methodName);
        eng::setVirtualMachine(&host);
        InterfaceJNI::GoBack();
        // A failed class or method lookup raises a Java exception, which must not stay pending for
        // the next JNI call.
        EXPECT_FALSE(mainEnv()->ExceptionCheck());
        EXPECT_EQ(callsOf("GoBack"), before);

        // The real bridge goes back in before host leaves scope, and the same call must now raise
        // the counter by one.
        eng::setVirtualMachine(&*vm_);
        InterfaceJNI::GoBack();
        EXPECT_EQ(callsOf("GoBack"), before + 1);
    }
}

TEST_F(JniBridge, OnlyTheNoArgumentVoidSignatureIsLookedUp) {
    JNIEnv* env = mainEnv();
    eng::VirtualMachine::Class host = vm_->findClass(env, AppActivityClassName);
    ASSERT_NE(host, nullptr);
    EXPECT_NE(vm_->findStaticMethod(env, host, "GoBack", "()V"), nullptr);
    EXPECT_EQ(vm_->findStaticMethod(env, host, "GoBack", "(I)V"), nullptr);
    // The failed (I)V lookup must have cleared its own NoSuchMethodError.
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
