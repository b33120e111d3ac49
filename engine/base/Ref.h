#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// Intrusive reference count. Objects start with one reference owned by whoever
// created them; factories hand that reference to the autorelease pool, which
// drops it after the current frame, so an object survives only if something
// (the tree, an action, a listener list) retained it by then.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release();
    Ref* autorelease();
    int referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refs_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning handle that retains while it holds an object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : ptr_(object) {  // NOLINT(google-explicit-constructor)
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(ptr_, o.ptr_);
        return *this;
    }

    void reset() {
        if (ptr_) std::exchange(ptr_, nullptr)->release();
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const T* o) const { return ptr_ == o; }

private:
    T* ptr_ = nullptr;
};

// Builds an object, runs its init with `args` and hands it to the autorelease
// pool. Yields nullptr when allocation or init fails, also when either throws:
// factories are called from game code that expects no exceptions.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = nullptr;
    try {
        object = new (std::nothrow) T();
        if (!object || !object->init(std::forward<Args>(args)...)) {
            if (object) object->release();
            return nullptr;
        }
        object->autorelease();
    } catch (...) {
        if (object) object->release();
        return nullptr;
    }
    return object;
}

}  // namespace eng
