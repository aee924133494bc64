#include "platform/web/StoreSync.h"

#include <emscripten.h>

#include "engine/store/Settings.h"

EM_JS(void, js_store_turn, (), { gameHost.storeTurn(); });

namespace web {

StoreSync& storeSync() {
    static StoreSync* s = new StoreSync;  // lives as long as the page
    return *s;
}

namespace {
engine::Settings& store() { return engine::Settings::instance(); }
}  // namespace


void StoreSync::afterFrame(int diskWrites) {
    if (inMemory_ || asked_ || !gate_.closed()) return;
    if (retryIn_ > 0) {
        --retryIn_;
        return;
    }
    if (store().hasPending() || diskWrites != savedWrites_) ask();
}

void StoreSync::syncNow() {
    if (inMemory_ || asked_ || !gate_.closed()) return;
    if (store().hasPending() || store().diskWrites() != savedWrites_) ask();
}

void StoreSync::ask() {
    asked_ = true;
    js_store_turn();
}

bool StoreSync::turn(bool keepOpen) {
    if (inMemory_) return false;
    if (!closed_) {
        gate_.open();
        store().writePending(0);
        if (!keepOpen) gate_.close(store().path());
    }
    savingWrites_ = store().diskWrites();
    return savingWrites_ != savedWrites_;
}

void StoreSync::saved(bool ok) {
    if (ok)
        savedWrites_ = savingWrites_;
    else
        ++failures_;
}

void StoreSync::turnEnded(bool read) {
    asked_ = false;
    if (!read) {
        retryIn_ = kRetryFrames;
        ++failures_;
    }
}

void StoreSync::lastTurn(void (*closeStore)()) {
    gate_.open();
    closeStore();
    closed_ = true;
}

void StoreSync::keepInMemory() {
    inMemory_ = true;
    gate_.open();
}

bool StoreSync::pending() const {
    return store().hasPending() || store().diskWrites() != (inMemory_ ? 0 : savedWrites_);
}

}  // namespace web

extern "C" {

// host.js, under the tabs' store lock (see StoreSync).
EMSCRIPTEN_KEEPALIVE int game_store_turn(int keepOpen) { return web::storeSync().turn(keepOpen != 0) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void game_store_saved(int ok) { web::storeSync().saved(ok != 0); }
EMSCRIPTEN_KEEPALIVE void game_store_turn_ended(int read) { web::storeSync().turnEnded(read != 0); }
EMSCRIPTEN_KEEPALIVE void game_store_in_memory() { web::storeSync().keepInMemory(); }

}  // extern "C"
