/*
 * Moves each requested path from queue_ through current_ into done_, where the main thread
 * collects the result or drops it. While mutex_ is free, a path in known_ is in exactly one of
 * those three places, which is what lets take() and discard() tell its state. The lock is released
 * only around the decode itself, and changed_ signals both new work and finished work. Worker
 * thread and decodeFor() share decodeNext(), so results and the pixel count in heldPixels_ are
 * kept the same way in both modes.
 */
#include "engine/media/ImagePrefetch.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/media/ImageLimits.h"

namespace engine {

ImagePrefetch::ImagePrefetch(bool thread) : thread_(thread) {}

ImagePrefetch::~ImagePrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    // The join comes before done_ is walked without the lock, because a decode in progress still
    // adds its result there.
    if (worker_.joinable()) worker_.join();
    for (auto& [path, d] : done_)
        if (d.surface) SDL_FreeSurface(static_cast<SDL_Surface*>(d.surface));
}

void ImagePrefetch::request(const std::string& path) {
    // An empty current_ means idle, so an empty path must never enter the queue.
    if (path.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!known_.insert(path).second) return;
        queue_.push_back(path);
    }
    // The path is queued before the thread starts, and run() tests the queue before sleeping, so
    // the first request cannot be missed.
    if (thread_ && !worker_.joinable()) worker_ = std::thread([this] { run(); });
    changed_.notify_all();
}

std::optional<DecodedFile> ImagePrefetch::take(const std::string& path, How& how) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!known_.count(path)) return std::nullopt;
    known_.erase(path);
    auto queued = std::find(queue_.begin(), queue_.end(), path);
    if (queued != queue_.end()) {
        // Not started: the caller decodes it at once rather than wait behind
        // the files queued before it.
        queue_.erase(queued);
        how = How::DecodedHere;
        return std::nullopt;
    }
    how = How::Ready;
    if (current_ == path) {
        how = How::Waited;
        // The worker may already be on another file on waking, so the test is for a change of
        // current_, not for it being empty.
        changed_.wait(lock, [&] { return current_ != path; });
    }
    auto it = done_.find(path);
    DecodedFile d = std::move(it->second);
    done_.erase(it);
    // The order list keeps taken paths until takeFinished() passes over them;
    // without it (no window) it is compacted here.
    if (finishedOrder_.size() > 2 * done_.size() + 64)
        finishedOrder_.erase(std::remove_if(finishedOrder_.begin(), finishedOrder_.end(),
                                            [&](const std::string& p) { return !done_.count(p); }),
                             finishedOrder_.end());
    if (auto* s = static_cast<SDL_Surface*>(d.surface)) heldPixels_ -= int64_t(s->w) * s->h;
    // Refused for the pixels held here, not for the file itself, so the caller is told to decode
    // it as if it had never started.
    if (d.overBudget) {
        how = How::DecodedHere;
        return std::nullopt;
    }
    return d;
}

std::vector<std::pair<std::string, DecodedFile>> ImagePrefetch::takeFinished(int64_t pixelsLeft) {
    std::vector<std::pair<std::string, DecodedFile>> out;
    std::lock_guard<std::mutex> lock(mutex_);
    size_t kept = 0;
    for (size_t i = 0; i < finishedOrder_.size(); ++i) {
        const std::string& path = finishedOrder_[i];
        auto it = done_.find(path);
        if (it == done_.end()) continue;  // taken by take() meanwhile
        auto* s = static_cast<SDL_Surface*>(it->second.surface);
        const int64_t pixels = s ? int64_t(s->w) * s->h : 0;
        // A picture too large for the rest is passed over, not a stop: with 100 pixels left,
        // pictures of 60, 50 and 30 give the first and third.
        if (!s || pixels > pixelsLeft) {
            // Compacts in place; kept never exceeds i, so no unread entry is overwritten.
            finishedOrder_[kept++] = path;  // left for take()
            continue;
        }
        pixelsLeft -= pixels;
        heldPixels_ -= pixels;
        out.emplace_back(path, std::move(it->second));
        done_.erase(it);
        known_.erase(path);
    }
    finishedOrder_.resize(kept);
    return out;
}

bool ImagePrefetch::discard(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A file being decoded stays in known_, so a later call can still discard it.
    if (!known_.count(path) || current_ == path) return false;
    known_.erase(path);
    if (auto queued = std::find(queue_.begin(), queue_.end(), path); queued != queue_.end()) {
        queue_.erase(queued);
        return true;
    }
    auto it = done_.find(path);
    if (it == done_.end()) return true;
    if (auto* s = static_cast<SDL_Surface*>(it->second.surface)) {
        heldPixels_ -= int64_t(s->w) * s->h;
        SDL_FreeSurface(s);
    }
    done_.erase(it);
    finishedOrder_.erase(std::remove(finishedOrder_.begin(), finishedOrder_.end(), path), finishedOrder_.end());
    return true;
}

int ImagePrefetch::workerDecodes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return workerDecodes_;
}

void ImagePrefetch::waitUntilIdle() {
    if (!thread_) {
        decodeFor(std::numeric_limits<double>::infinity());
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Both tests are needed: the last file leaves queue_ before its decode begins.
    changed_.wait(lock, [&] { return queue_.empty() && current_.empty(); });
}

void ImagePrefetch::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) {
            // Not a thread SDL made, so SDL's per-thread data (its error
            // text) is freed here, before the thread ends.
            SDL_TLSCleanup();
            return;
        }
        decodeNext(lock);
    }
}

bool ImagePrefetch::decodeNext(std::unique_lock<std::mutex>& lock) {
    // Set under the same lock as the pop, so take() never finds the path in neither place.
    current_ = queue_.front();
    queue_.pop_front();
    std::string path = current_;
    // Decodes nobody has taken yet stay within the cache's budget too.
    const int64_t pixelsLeft = kImageBudgetPixels - heldPixels_;
    lock.unlock();
    DecodedFile d = decodeImageFile(path, pixelsLeft);
    lock.lock();
    const bool decoded = d.surface != nullptr;
    if (auto* s = static_cast<SDL_Surface*>(d.surface)) heldPixels_ += int64_t(s->w) * s->h;
    // The result is stored before current_ is cleared, within one lock, because take() uses the
    // entry without checking once its wait ends.
    done_.emplace(path, std::move(d));
    finishedOrder_.push_back(path);
    // Failed and refused files count too.
    ++workerDecodes_;
    current_.clear();
    changed_.notify_all();
    return decoded;
}

int ImagePrefetch::decodeFor(double seconds) {
    if (thread_) return 0;
    const double frequency = double(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto since = [&](Uint64 t) { return double(SDL_GetPerformanceCounter() - t) / frequency; };
    int decoded = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        // A file that did not fit is met again on the next call, so its header's pixel count is
        // kept rather than read from disk again.
        if (frontPixels_.first != queue_.front()) frontPixels_ = {queue_.front(), imageFilePixels(queue_.front())};
        const double pixels = double(frontPixels_.second);
        if (!pace_.fits(pixels, seconds - since(start), decoded == 0, kAloneSeconds)) break;
        const Uint64 began = SDL_GetPerformanceCounter();
        // A refusal or failure says nothing of the pace.
        if (decodeNext(lock)) pace_.record(pixels, since(began));
        ++decoded;
    }
    return decoded;
}

}  // namespace engine
