#pragma once
// A fresh settings file in a scratch folder for each test, and file helpers.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace store_test {

namespace fs = std::filesystem;

inline std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own.
inline void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

inline int linesContaining(const engine::LogCapture& log, const std::string& part) {
    int n = 0;
    // A line counts once however often it holds the text.
    for (const auto& l : log.lines()) n += l.find(part) != std::string::npos;
    return n;
}

// A scratch folder for a store file, removed with everything in it.
class ScratchStore : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/settings.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string dir, path;
};

class SettingsTest : public ScratchStore {
protected:
    void SetUp() override {
        ScratchStore::SetUp();
        s().open(path);
    }
    void TearDown() override {
        s().close();
        ScratchStore::TearDown();
    }
    static engine::Settings& s() { return engine::Settings::instance(); }
    void reopen() {
        s().close();
        s().open(path);
    }
    // Files named "<store>.corrupt-N": stores that were moved aside.
    int filesMovedAside() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos;
        return n;
    }
};

}  // namespace store_test
