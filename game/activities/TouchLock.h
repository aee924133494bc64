#pragma once
// An activity's touch lock: one thing in use at a time. Whatever a touch
// starts (a tool, an item, a store popup) closes it, and opens it when done
// or back home; while it is closed no other touch starts anything. The
// activity frame owns the one lock; tools and mechanics are handed that lock,
// never a copy.
class TouchLock {
public:
    TouchLock() = default;
    TouchLock(const TouchLock&) = delete;
    TouchLock& operator=(const TouchLock&) = delete;

    bool locked() const { return locked_; }
    void lock() { locked_ = true; }
    void unlock() { locked_ = false; }
    void set(bool locked) { locked_ = locked; }

private:
    bool locked_ = false;
};
