#pragma once
// The persistent settings store: 32-bit ints and strings under case-sensitive
// keys, in an SQLite file.
//
// Reads come from an in-memory copy loaded when the store is opened, and
// always give the newest value set in this run. Loading stops at a budget
// (250,000 rows, 16 MiB kept; one log line): a key it did not reach is read
// from the file the first time it is asked for and kept from then on. A key holding text reads
// through getInt as the number it spells when the whole text is a decimal
// 32-bit integer ("12", "-7"), otherwise as 0; an int read through getString
// gives its decimal text. A value of another type written by some other tool
// (a real, a blob, a null, an integer beyond 32 bits) reads as its text, so
// as 0 through getInt; a row whose key is not text is left out.
//
// Durability. A write that changes a value becomes pending and is written at
// once when it can be; a write returns true when its values are committed
// (a write of the value already there does not touch the disk). When the
// disk cannot take it now (another process holds the lock, the disk is full,
// an I/O error) the write returns false and stays pending: the director's
// frame step calls flushPending(), and the next write tries again too. Every
// attempt writes all pending values in one transaction, so values set
// together (setValues, setInts) are stored all together or not at all, also
// across a crash. At most one attempt a frame waits for a lock, and for at
// most kFrameWaitMs; after a failure that is not a lock, frame steps retry
// every half second (a new change at once). A run of failed attempts is
// logged once, and once more when writing works again. close() makes a last
// attempt, waiting up to kCloseWaitMs; opening waits up to kOpenWaitMs.
// A commit goes to SQLite's write-ahead log without waiting for the disk: it
// survives a crash of the app at once, a power loss once the system has
// written it out. writePending() (as the app leaves) and closing copy the
// log into the database, which waits for the disk; so does a frame's commit
// when the log has grown very long.
//
// Read-modify-write. update() runs a change on the values as they are on
// disk, inside one write transaction (BEGIN IMMEDIATE), so a change another
// process made meanwhile is built on, never written over. The change runs at
// once on the values in memory (reads give its result straight away), then
// again inside each attempt on disk, after the writes set before it; once it
// is on disk, every key it read or set reads as the transaction left it.
//
// Opening. A file that SQLite reports as damaged, that is not a database or
// that is a database without our table is moved aside to "<file>.corrupt-N"
// and the store starts empty. Any other trouble keeps the file: a store that
// cannot be opened for writing (a read-only file or mount, a full disk) is
// read through a read-only connection and writes stay pending (on a
// read-only store each write logs one line); a store that cannot be read at
// all is not written during this run, since writing values derived from
// defaults could overwrite the player's: the game runs on values in memory,
// and open() says so (refusal()). So it is with a path that is not a regular
// file (through links) nor absent: a pipe, a device, a folder, a link to
// nothing. The table is rebuilt when its shape would fail every write (no
// primary key, other columns), the old one kept beside it. A value over
// 1 MiB reads as absent, unread.
//
// The file is data, never code: its triggers and views never run (they are
// left in the file, one log line names them) and SQL cannot write its schema
// as a table. What is opened is checked, not only its name beforehand: the
// database and its side files must be regular files once opened (see
// StoreVfs.h), side files are made only beside it, a new store is made at
// its path, not through a link put there meanwhile, and a store judged damaged is moved aside only while its
// path still names that very file (otherwise it is read again).
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, std::string>;

    // The values one update() sees and sets: those of the transaction it runs in.
    class Transaction {
    public:
        int getInt(const std::string& key, int def = 0);
        std::string getString(const std::string& key, const std::string& def = "");
        void setInt(const std::string& key, int value);
        void setString(const std::string& key, const std::string& value);

    private:
        friend class Settings;
        using Source = std::function<std::optional<Value>(const std::string&)>;
        explicit Transaction(Source source) : source_(std::move(source)) {}
        const Value* find(const std::string& key);
        Source source_;
        std::map<std::string, std::optional<Value>> seen_;  // every key read or set, as it now stands
        std::map<std::string, Value> set_;
    };
    // A change may run more than once (on memory, then at each attempt on
    // disk), so it reads and sets only through its transaction and keeps any
    // outcome it reports in state it owns.
    using Change = std::function<void(Transaction&)>;

    // The longest wait for another connection's lock: per frame, at the last
    // attempt before closing, and when the store is first read.
    static constexpr int kFrameWaitMs = 4;
    static constexpr int kCloseWaitMs = 1000;
    static constexpr int kOpenWaitMs = 2000;

    // The process-wide store. Until open() is called it uses
    // defaultSettingsPath(), opened on first use.
    static Settings& instance();
    // Opens (or on first write creates) the store at `path` and reads it.
    // False when it cannot be used at all; refusal() says why.
    bool open(const std::string& path);
    const std::string& refusal() const { return refusal_; }
    // Tries the pending writes a last time and releases the database; the
    // next use opens path() again.
    void close();
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    bool has(const std::string& key);
    // The value as it is (int or text), empty when absent.
    std::optional<Value> raw(const std::string& key);

    // True when the value is on disk (or was already).
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    // Several keys in one transaction: after a crash the file holds all of
    // them or none. True when all are on disk.
    bool setValues(const std::vector<std::pair<std::string, Value>>& values);
    bool setInts(std::initializer_list<std::pair<std::string, int>> values);
    // Runs `change` on the stored values in one write transaction. True when
    // it is on disk; false keeps it pending like a write.
    bool update(Change change);

    // The director's frame step: tries the pending values, waiting at most
    // kFrameWaitMs for a lock (after a failure that is not a lock, only every
    // few frames). True when nothing is left pending; cheap when nothing is.
    bool flushPending();
    // Tries the pending values now, waiting at most `waitMs` for a lock, and
    // copies the write-ahead log into the database, waiting for the disk (as
    // the app goes to the background). True when nothing is left pending.
    bool writePending(int waitMs);
    bool hasPending() const { return !pending_.empty(); }
    // How many values and updates wait for the disk.
    size_t pendingCount() const;

    // Committed transactions since the process started.
    int diskWrites() const { return diskWrites_; }

    // A connection of its own, as another process would have (instance()
    // is the one the game uses).
    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    struct Db;
    // What waits for the disk, in the order it was asked for: values set
    // (consecutive writes share one entry) or one update.
    struct Pending {
        std::map<std::string, Value> values;
        Change change;
        std::vector<std::string> keys;  // what the change set in memory
    };
    enum class Access { Unread, ReadOnly, Writable };
    void load();
    bool readStore();  // false when the file changed under the path while it was read
    bool connect();
    bool attempt(int waitMs);
    bool write(const std::vector<std::pair<std::string, Value>>& values);
    bool isPending(const std::string& key) const;
    void tryNow(const std::string& what);
    void noteFailure(const std::string& what);
    void refuse(const std::string& why);
    const Value* find(const std::string& key);

    std::string path_;
    std::unique_ptr<Db> db_;  // the connection that writes; null until one can be opened
    std::unique_ptr<Db> reader_;  // reads what loading left out while no connection writes
    std::map<std::string, Value> values_;
    bool complete_ = true;          // values_ holds every key the file has
    std::set<std::string> absent_;  // keys not loaded and found absent in the file
    bool readFailed_ = false;       // reading a key not loaded failed (logged once a run)
    std::vector<Pending> pending_;  // set but not yet on disk
    Access access_ = Access::Writable;
    std::string refusal_;  // why the store cannot be used at all, or empty
    bool unsynced_ = false;  // commits not yet copied from the log into the database
    bool opened_ = false;
    bool waitedThisFrame_ = false;  // an attempt failed since the last frame step
    int framesToRetry_ = 0;         // frame steps until a failure that is not a lock is retried
    int failedAttempts_ = 0;        // since the last success, logged once per run
    int diskWrites_ = 0;
    std::string journalSaid_;  // the journal mode the last open of this path read
};

// The default store location under the user's data directory.
std::string defaultSettingsPath();

}  // namespace engine
