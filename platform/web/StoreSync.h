#pragma once
// Keeps the settings store durable in the browser, and one store across the
// page's tabs. The store's file lives in memory under a folder backed by
// IndexedDB. A tab writes only in its turn at the store, which the page takes
// under a lock its tabs share (Web Locks) after putting the freshest stored
// file in place: the writes then run on that copy, as a write transaction on
// the desktop runs on the file another process may have written, and only
// what this tab changed is written. The tab keeps its turn while no other
// tab asks for it, writing each commit out (FS.syncfs, which finishes later),
// and ends it when another tab asks, when the page is hidden or at the end.
// Out of its turn its writes are held back (StoreGate) and wait in memory
// (reads give them at once) until it asks for the next turn. A write out that
// fails keeps the turn and is tried again a second later, as a write on a full
// disk is. When the saved store could not be read at the page's start,
// nothing is written during the visit, since that would replace the player's
// saved game with a new one: the game plays on its values in memory.
#include "platform/web/StoreGate.h"

namespace web {

class StoreSync {
public:
    // Frames to wait after a turn in which the stored file could not be read.
    static constexpr int kRetryFrames = 60;

    // After each frame step: out of its turn, asks for one when writes wait.
    void afterFrame(int diskWrites);
    // Now, whatever the timing (the page is being hidden or left).
    void syncNow();

    // The page has the lock and the freshest file in place: writes what
    // waits, and holds back what comes after unless KEEPOPEN. True when
    // there is something to save; the page then reports how it went (saved).
    bool turn(bool keepOpen);
    void saved(bool ok);
    // The page lets the lock go; READ says whether the stored file could be read.
    void turnEnded(bool read);

    // The game's end, in its last turn: CLOSESTORE makes the store's last
    // write, which turn() and saved() then make durable.
    void lastTurn(void (*closeStore)());

    // The page could not read the saved store: writes stay in memory.
    void keepInMemory();

    bool pending() const;
    // Whether this tab's copy is written only in its turns, so a turn may
    // begin by replacing it with the stored file.
    bool gated() const { return gated_; }
    int failures() const { return failures_; }

private:
    void ask();

    StoreGate gate_;
    int savedWrites_ = 0;   // the store's commits when the last save that worked began
    int savingWrites_ = 0;  // when the save under way began
    bool asked_ = false;    // a turn is asked for or under way
    int retryIn_ = 0;
    int failures_ = 0;
    bool inMemory_ = false;
    bool closed_ = false;   // the store is closed: the game has ended
    bool inTurn_ = false;   // the page holds the lock and the gate is open
    bool gated_ = true;     // the gate works
};

StoreSync& storeSync();

}  // namespace web
