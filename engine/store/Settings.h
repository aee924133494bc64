#pragma once
// The persistent settings store: 32-bit ints and strings under case-sensitive
// keys. Writes are durable before they return; a write of the value already
// stored does not touch the disk.
//
// Reads come from an in-memory copy loaded when the store is opened. A key
// holding text reads through getInt as the number it spells when the whole
// text is a decimal 32-bit integer ("12", "-7"), otherwise as 0; an int read
// through getString gives its decimal text.
//
// A write that fails (disk full, file locked by another process, I/O error)
// is logged and returns false; the in-memory copy then keeps the value that
// is on disk, so reads always show what the next launch will see, and the
// next write of the new value tries the disk again.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, std::string>;

    // The process-wide store. Until open() is called it uses
    // defaultSettingsPath(), opened on first use.
    static Settings& instance();
    // Opens (or on first write creates) the store at `path`. A missing,
    // unreadable or corrupt file is moved aside and the store starts empty.
    void open(const std::string& path);
    // Releases the database; the next use opens path() again.
    void close();
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    // True when the value is stored durably (or was stored already).
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    bool has(const std::string& key);
    // The stored value as it is (int or text), empty when absent.
    std::optional<Value> raw(const std::string& key);

    // Committed writes since the process started.
    int diskWrites() const { return diskWrites_; }

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    Settings() = default;
    struct Db;
    bool ensureOpen(bool create);
    bool write(const std::string& key, const Value& v);
    const Value* find(const std::string& key);
    std::string path_;
    std::unique_ptr<Db> db_;
    std::map<std::string, Value> values_;
    bool opened_ = false;
    int failedWrites_ = 0;  // consecutive failed writes, logged once per run of failures
    int diskWrites_ = 0;
};

// The default store location under the user's data directory.
std::string defaultSettingsPath();

}  // namespace engine
