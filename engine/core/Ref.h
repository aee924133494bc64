#pragma once
// Intrusive reference counting. A Ptr<T> holds one reference; an object is
// destroyed when its last reference goes. Single-threaded by design.
// A WeakPtr<T> names an object without keeping it alive and reads null once
// the object is gone.
#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() {
        if (alive_) *alive_ = false;
    }
    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    int referenceCount() const { return refs_; }
    // A flag that turns false when this object is destroyed (made on first use).
    std::shared_ptr<const bool> liveness() {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

private:
    int refs_ = 0;
    std::shared_ptr<bool> alive_;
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
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) : p_(p) { if (p_) alive_ = p_->liveness(); }
    // The object, or null once it has been destroyed.
    T* get() const { return alive_ && *alive_ ? p_ : nullptr; }
    bool expired() const { return get() == nullptr; }

private:
    T* p_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

template <class T, class... A>
Ptr<T> make(A&&... a) { return Ptr<T>(new T(std::forward<A>(a)...)); }

}  // namespace engine
