#pragma once
// Keeps the settings store durable in the browser: the store's file lives in
// memory under a folder backed by IndexedDB, so after every frame in which the
// store committed a transaction the folder is written out (FS.syncfs, which
// finishes later). A sync that fails stays pending, as a write on a full disk
// does: it is tried again with the next transaction, a second later, and when
// the page is hidden; the values are safe in memory meanwhile. When the saved
// store could not be read at the page's start, nothing is written during the
// visit, since that would replace the player's saved game with a new one: the
// game plays on its values in memory.
#include <cstdint>

namespace web {

class StoreSync {
public:
    static constexpr int kRetryFrames = 60;

    // After each frame step: starts a sync when the store wrote, or when a
    // failed one is due again.
    void afterFrame(int diskWrites);
    // Now, whatever the timing (the page is being hidden or left).
    void syncNow();
    // The page reports the end of a sync.
    void finished(bool ok);
    // The page could not read the saved store: no sync from now on.
    void keepInMemory();

    bool pending() const { return dirty_ || running_; }
    int failures() const { return failures_; }

private:
    void start();

    int seenWrites_ = 0;
    bool dirty_ = false;    // written since the last sync that succeeded began
    bool running_ = false;  // a sync is under way
    int retryIn_ = 0;       // frames until a failed sync is tried again
    int failures_ = 0;
    bool inMemory_ = false;
};

StoreSync& storeSync();

}  // namespace web
