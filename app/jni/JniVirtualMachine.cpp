/*
 * Implements the engine's virtual machine interface by casting its handles to JNI types and
 * forwarding to the JavaVM. A caller needs an env for its own thread first, then a class, then a
 * method to call, and a failed step yields null. Classes are cached by path under a mutex, because
 * the global references can be used from several threads.
 */
#include "app/jni/JniVirtualMachine.h"

namespace {

JNIEnv* jniEnv(eng::VirtualMachine::Env env) {
    return static_cast<JNIEnv*>(env);
}

// True (after clearing it) when the last call left an exception pending.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

JniVirtualMachine::~JniVirtualMachine() {
    JNIEnv* env = nullptr;
    // Global references are deleted through an env, so the release happens only when the
    // destroying thread is attached.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    for (const auto& [path, cls] : classes_) env->DeleteGlobalRef(cls);
}

eng::VirtualMachine::Env JniVirtualMachine::currentThreadEnv() {
    JNIEnv* env = nullptr;
    // A thread that is not attached gives null here, which tells the caller to attach it and
    // detach it afterwards.
    return vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK ? env : nullptr;
}

eng::VirtualMachine::Env JniVirtualMachine::attachCurrentThread() {
    JNIEnv* env = nullptr;
    return vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK ? env
                                                                                       : nullptr;
}

void JniVirtualMachine::detachCurrentThread() {
    vm_->DetachCurrentThread();
}

eng::VirtualMachine::Class JniVirtualMachine::findClass(Env env, const char* path) {
    // Held for the whole lookup, so two threads asking for the same path cannot both create a
    // global reference.
    const std::lock_guard lock(classesMutex_);
    if (const auto known = classes_.find(path); known != classes_.end()) return known->second;
    JNIEnv* jni = jniEnv(env);
    const jclass local = jni->FindClass(path);
    if (clearedException(jni) || !local) return nullptr;
    const auto global = static_cast<jclass>(jni->NewGlobalRef(local));
    jni->DeleteLocalRef(local);
    // Only found classes are stored, so a path that failed is looked up again next time.
    if (global) classes_.emplace(path, global);
    return global;
}

eng::VirtualMachine::Method JniVirtualMachine::findStaticMethod(Env env, Class cls,
                                                                const char* name,
                                                                const char* signature) {
    JNIEnv* jni = jniEnv(env);
    const jmethodID method = jni->GetStaticMethodID(static_cast<jclass>(cls), name, signature);
    if (clearedException(jni)) return nullptr;
    return method;
}

void JniVirtualMachine::callStaticVoidMethod(Env env, Class cls, Method method) {
    jniEnv(env)->CallStaticVoidMethod(static_cast<jclass>(cls), static_cast<jmethodID>(method));
}
