#pragma once
// The persistent settings store: 32-bit ints and strings under case-sensitive
// keys. Writes are durable before they return; a write of the value already
// stored does not touch the disk.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    static Settings& instance();
    // Opens (or on first write creates) the store at `path`. A missing,
    // unreadable or corrupt file is moved aside and the store starts empty.
    void open(const std::string& path);
    void close();
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int def = 0);
    std::string getString(const std::string& key, const std::string& def = "");
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key);
    // The stored value as it is (int or text), empty when absent.
    std::optional<std::variant<int, std::string>> raw(const std::string& key);

    int diskWrites() const { return diskWrites_; }

    ~Settings();

private:
    Settings() = default;
    struct Db;
    bool ensureOpen(bool create);
    void write(const std::string& key, const std::variant<int, std::string>& v);
    std::string path_;
    std::unique_ptr<Db> db_;
    int diskWrites_ = 0;
};

// The default store location under the user's data directory.
std::string defaultSettingsPath();

}  // namespace engine
