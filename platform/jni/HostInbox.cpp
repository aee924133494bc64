/*
 * One mutex guards the queue and the drop count together, so take, which swaps the queue out and
 * zeroes the count, loses no message and counts none twice.
 */
#include "platform/jni/HostInbox.h"

namespace jnihost {

bool HostInbox::post(std::string text) {
    std::lock_guard lock(mutex_);
    if (text.size() > kMaxTextBytes || waiting_.size() >= kMaxWaiting) {
        ++dropped_;
        return false;
    }
    waiting_.push_back(std::move(text));
    return true;
}

void HostInbox::drop() {
    std::lock_guard lock(mutex_);
    ++dropped_;
}

HostInbox::Batch HostInbox::take() {
    Batch batch;
    std::lock_guard lock(mutex_);
    batch.texts.swap(waiting_);
    batch.dropped = dropped_;
    dropped_ = 0;
    return batch;
}

}  // namespace jnihost
