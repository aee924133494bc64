#pragma once
// Intrusive reference counting. A Ptr<T> holds one reference; an object is
// destroyed when its last reference goes. Single-threaded by design.
// A WeakPtr<T> names an object without keeping it alive and reads null once
// the object is gone.
#include <cstddef>
#include <utility>

namespace engine {

// Shared by an object and the weak handles that name it; freed with the last of them.
struct LivenessFlag {
    int holders;
    bool alive;
};

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() {
        if (flag_) {
            flag_->alive = false;
            if (--flag_->holders == 0) delete flag_;
        }
    }
    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    int referenceCount() const { return refs_; }
    // The flag that turns false when this object is destroyed (made on first
    // use); the caller holds it and gives it back with dropLiveness().
    LivenessFlag* acquireLiveness() {
        if (!flag_) flag_ = new LivenessFlag{1, true};
        ++flag_->holders;
        return flag_;
    }
    static void dropLiveness(LivenessFlag* f) {
        if (f && --f->holders == 0) delete f;
    }

private:
    int refs_ = 0;
    LivenessFlag* flag_ = nullptr;  // a pointer, not a shared_ptr: every node and action carries it
};

template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) { if (p_) p_->retain(); }
    Ptr(const Ptr& o) : p_(o.p_) { if (p_) p_->retain(); }
    Ptr(Ptr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Ptr(const Ptr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~Ptr() { if (p_) p_->release(); }
    Ptr& operator=(Ptr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Reads as a raw pointer only while it is kept: a raw pointer taken from a
    // temporary would dangle as soon as the statement ends, so that does not
    // compile (keep the Ptr, or pass it on as a Ptr).
    operator T*() const& { return p_; }
    operator T*() const&& = delete;

private:
    T* p_ = nullptr;
};

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) : p_(p), flag_(p ? p->acquireLiveness() : nullptr) {}
    WeakPtr(const WeakPtr& o) : p_(o.p_), flag_(o.flag_) { if (flag_) ++flag_->holders; }
    WeakPtr(WeakPtr&& o) noexcept : p_(o.p_), flag_(o.flag_) { o.p_ = nullptr; o.flag_ = nullptr; }
    WeakPtr& operator=(WeakPtr o) noexcept {
        std::swap(p_, o.p_);
        std::swap(flag_, o.flag_);
        return *this;
    }
    ~WeakPtr() { Ref::dropLiveness(flag_); }
    // The object, or null once it has been destroyed.
    T* get() const { return flag_ && flag_->alive ? p_ : nullptr; }
    bool expired() const { return get() == nullptr; }

private:
    T* p_ = nullptr;
    LivenessFlag* flag_ = nullptr;
};

template <class T, class... A>
Ptr<T> make(A&&... a) { return Ptr<T>(new T(std::forward<A>(a)...)); }

}  // namespace engine
