/*
 * Queues host messages under a mutex and hands them over in batches, so threads share just the
 * queue and the drop counter.
 */
#include "game/bridge/HostInbox.h"

#include "engine/core/Log.h"
#include "game/bridge/Bridge.h"

namespace bridge {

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

bool HostInbox::hasRoom(size_t bytes) {
    std::lock_guard lock(mutex_);
    return bytes <= kMaxTextBytes && waiting_.size() < kMaxWaiting;
}

HostInbox::Batch HostInbox::take() {
    Batch batch;
    std::lock_guard lock(mutex_);
    // Swapping copies no text and keeps the time under the lock short.
    batch.texts.swap(waiting_);
    batch.dropped = dropped_;
    dropped_ = 0;
    return batch;
}

void HostInbox::deliver() {
    // take() has released the lock by the time messages are delivered, so a call-back may post
    // again; that text waits for the next call.
    Batch batch = take();
    if (batch.dropped > 0)
        engine::log("host: %zu message(s) dropped: over %zu bytes, or %zu already waiting",
                    batch.dropped, kMaxTextBytes, kMaxWaiting);
    for (const std::string& text : batch.texts) receive(text.data(), text.size());
}

}  // namespace bridge
