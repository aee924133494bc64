#pragma once
// A node's running actions. The first two live inside the node itself, so
// stepping the common one- or two-action node touches no extra memory.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"

namespace engine {

// 16 bytes. The start frame keeps the low 32 bits of the frame number: an
// action is "new this frame" when they match the current frame's.
struct RunningAction {
    Ptr<Action> action;
    uint32_t startFrame = 0;
    bool alive = false;
};

class RunningActions {
public:
    static constexpr size_t kInline = 2;

    size_t size() const { return count_; }
    bool empty() const { return size() == 0; }
    RunningAction& operator[](size_t i) { return i < kInline ? inline_[i] : overflow_[i - kInline]; }
    const RunningAction& operator[](size_t i) const {
        return i < kInline ? inline_[i] : overflow_[i - kInline];
    }
    void push_back(RunningAction a) {
        if (count_ < kInline) inline_[count_] = std::move(a);
        else overflow_.push_back(std::move(a));
        ++count_;
    }
    void clear() {
        for (size_t i = 0; i < kInline && i < count_; ++i) inline_[i] = {};
        count_ = 0;
        overflow_.clear();
    }
    // Drops the entries that are no longer alive, keeping the order of the rest.
    void removeDead() {
        size_t n = size(), w = 0;
        for (size_t r = 0; r < n; ++r) {
            if (!(*this)[r].alive) continue;
            if (w != r) (*this)[w] = std::move((*this)[r]);
            ++w;
        }
        for (size_t i = w; i < kInline && i < n; ++i) inline_[i] = {};
        if (w <= kInline) overflow_.clear();
        else overflow_.resize(w - kInline);
        count_ = uint32_t(w);
    }

private:
    uint32_t count_ = 0;
    std::array<RunningAction, kInline> inline_{};
    std::vector<RunningAction> overflow_;
};

}  // namespace engine
