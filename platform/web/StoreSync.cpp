#include "platform/web/StoreSync.h"

#include <emscripten.h>

EM_JS(void, js_store_sync, (), { gameHost.syncStore(); });

namespace web {

StoreSync& storeSync() {
    static StoreSync* s = new StoreSync;  // lives as long as the page
    return *s;
}

void StoreSync::afterFrame(int diskWrites) {
    if (diskWrites != seenWrites_) {
        seenWrites_ = diskWrites;
        dirty_ = true;
        retryIn_ = 0;
    }
    if (retryIn_ > 0) --retryIn_;
    if (dirty_ && !running_ && !inMemory_ && retryIn_ == 0) start();
}

void StoreSync::syncNow() {
    if (!dirty_) return;
    retryIn_ = 0;
    if (!running_ && !inMemory_) start();
}

void StoreSync::start() {
    running_ = true;
    dirty_ = false;
    js_store_sync();
}

void StoreSync::keepInMemory() {
    inMemory_ = true;
    running_ = false;
    dirty_ = true;
}

void StoreSync::finished(bool ok) {
    running_ = false;
    if (ok) return;
    // What was to be written still is: kept in memory, tried again.
    dirty_ = true;
    retryIn_ = kRetryFrames;
    ++failures_;
}

}  // namespace web

// host.js, when asked to sync a store it could not read.
extern "C" EMSCRIPTEN_KEEPALIVE void game_store_in_memory() { web::storeSync().keepInMemory(); }
