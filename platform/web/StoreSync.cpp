/*
 * Asks the page for a turn when the store has pending writes or unsaved commits, and does the
 * game's part of that turn. The page calls back through the exported functions: game_store_turn,
 * then game_store_saved if that returned 1, and game_store_turn_ended when it lets the lock go.
 * Progress is kept as commit counts, compared with the store's diskWrites().
 */
#include "platform/web/StoreSync.h"

#include <emscripten.h>

#include "engine/core/Log.h"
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
    if (inMemory_ || asked_ || inTurn_) return;
    if (retryIn_ > 0) {
        --retryIn_;
        return;
    }
    if (store().hasPending() || diskWrites != savedWrites_) ask();
}

void StoreSync::syncNow() {
    if (inMemory_ || asked_ || inTurn_) return;
    if (store().hasPending() || store().diskWrites() != savedWrites_) ask();
}

void StoreSync::ask() {
    // Set before the call: if the page ended the turn within it, setting it afterwards would block
    // later requests.
    asked_ = true;
    js_store_turn();
}

bool StoreSync::turn(bool keepOpen) {
    if (inMemory_) return false;
    inTurn_ = keepOpen;
    if (!closed_) {
        // Opened first, or the pending writes would still find the file locked.
        gate_.open();
        store().writePending(0);
        if (!keepOpen && gated_ && !gate_.close(store().path())) {
            // Out of turn the writes then go straight to this tab's copy,
            // which a turn must not replace: the tab writes as if alone.
            gated_ = false;
            engine::log("settings: another tab's writes to the store may be written over during this visit");
        }
    }
    // With 7 commits here and an eighth during the save, saved(true) records 7, so the eighth
    // still counts as unsaved.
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
    inTurn_ = false;
    if (!read) {
        // afterFrame counts these 60 down and can ask on its 61st call; syncNow does not wait.
        retryIn_ = kRetryFrames;
        ++failures_;
    }
}

void StoreSync::lastTurn(void (*closeStore)()) {
    gate_.open();
    closeStore();
    // From now on turn() leaves gate and store alone and only compares counts.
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
EMSCRIPTEN_KEEPALIVE int game_store_gated() { return web::storeSync().gated() ? 1 : 0; }

}  // extern "C"
