// Another process renaming in the store's folder while the game opens its
// store: the store path exchanged with a link to something else at each
// moment the store opens a file or moves one aside. Whatever it meets, the
// game never hangs, never moves the healthy store aside, and makes nothing
// outside the store's folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <initializer_list>
#include <thread>

#include "StoreFixture.h"
#include "support/Emulation.h"
#include "engine/store/StoreVfs.h"

using store_test::readFile;
using store_test::SettingsTest;
using store_test::writeFile;
namespace fs = std::filesystem;

namespace {

// Ends the test program if the guarded block never returns (a blocking open):
// a failure, not a hang of the whole suite. Generous: it only bounds a hang.
// Under the emulator, which cannot start a thread, ctest's time limit is the guard.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit) {
        if (!testing_support::emulator().empty()) return;
        thread_ = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
                std::fprintf(stderr, "the store hung opening a swapped file\n");
                std::abort();
            }
        });
    }
    ~HangGuard() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_one();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

// The swapping process, played at chosen moments of the store's opening: it
// renames at the `at`-th and `back`-th moment.
struct Swapper {
    std::function<void()> rename;
    int at = 0, back = 0;
    int moments = 0;
};
Swapper* g_swapper = nullptr;

void swapAtMoment(const char*) {
    Swapper& s = *g_swapper;
    ++s.moments;
    if (s.moments == s.at || s.moments == s.back) s.rename();
}

void exchange(const std::string& a, const std::string& b) {
    renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

// Each round starts from nothing: the store closed, its folder and the one outside it empty.
void freshFolders(engine::Settings& store, std::initializer_list<std::string> folders) {
    store.close();
    for (const std::string& f : folders) {
        fs::remove_all(f);
        fs::create_directories(f);
    }
}

ino_t inodeOf(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST_F(SettingsTest, AStoreSwappedWhileOpeningIsNeverMistaken) {
    struct Case {
        const char* name;
        std::function<void(const std::string& link, const std::string& outside)> make;
        // What the other process does at a moment: exchange the store with the link.
        std::function<void(const std::string& store, const std::string& link)> rename = exchange;
    };
    const Case cases[] = {
        {"link to a FIFO",
         [](const std::string& link, const std::string& outside) {
             ASSERT_EQ(mkfifo((outside + "/fifo").c_str(), 0600), 0);
             ASSERT_EQ(symlink((outside + "/fifo").c_str(), link.c_str()), 0);
         }},
        {"link to another file",
         [](const std::string& link, const std::string& outside) {
             writeFile(outside + "/notes.txt", "someone else's notes\n");
             ASSERT_EQ(symlink((outside + "/notes.txt").c_str(), link.c_str()), 0);
         }},
        {"link to /dev/zero",
         [](const std::string& link, const std::string&) { ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0); }},
        {"FIFO put in place of its log",
         [](const std::string& link, const std::string&) { ASSERT_EQ(mkfifo(link.c_str(), 0600), 0); },
         [](const std::string& store, const std::string& link) {
             // Once: it goes where the log is, or takes the log's place.
             if (fs::is_fifo(fs::symlink_status(link))) exchange(store + "-wal", link);
             if (fs::is_fifo(fs::symlink_status(link))) fs::rename(link, store + "-wal");
         }},
    };
    const std::string link = dir + "/swap.db";
    const std::string outside = dir + "-outside";
    int readHealthy = 0, other = 0;
    HangGuard guard(std::chrono::seconds(300));
    for (const auto& c : cases) {
        for (int at = 1; at <= 10; ++at) {
            for (int back : {0, at + 1, at + 2, at + 5}) {
                SCOPED_TRACE(std::string(c.name) + ", exchanged at moment " + std::to_string(at) + " and " +
                             std::to_string(back));
                freshFolders(s(), {dir, outside});
                ASSERT_TRUE(s().open(path));
                ASSERT_TRUE(s().setInt("coin", 340));
                s().close();
                const ino_t healthy = inodeOf(path);
                c.make(link, outside);
                const auto outsideBefore = std::distance(fs::directory_iterator(outside), {});
                const std::string notes = readFile(outside + "/notes.txt");

                Swapper swapper{[&] { c.rename(path, link); }, at, back};
                g_swapper = &swapper;
                engine::setStoreRaceHookForTest(&swapAtMoment);
                int coins = -1;
                {
                    engine::LogCapture quiet;
                    s().open(path);
                    coins = s().getInt("coin");
                    s().close();
                }
                engine::setStoreRaceHookForTest(nullptr);
                g_swapper = nullptr;

                // The healthy store is under one of its two names, whole, and under no other.
                std::string at_name;
                for (const auto& e : fs::directory_iterator(dir)) {
                    if (inodeOf(e.path()) != healthy) continue;
                    EXPECT_TRUE(e.path() == path || e.path() == link) << e.path() << " holds the healthy store";
                    at_name = e.path();
                }
                ASSERT_FALSE(at_name.empty()) << "the healthy store is gone";
                if (fs::is_fifo(fs::symlink_status(path + "-wal"))) fs::remove(path + "-wal");
                s().open(at_name);
                EXPECT_EQ(s().getInt("coin"), 340);
                s().close();
                EXPECT_TRUE(coins == 340 || coins == 0) << coins;
                (coins == 340 ? readHealthy : other)++;

                EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), outsideBefore);
                EXPECT_EQ(readFile(outside + "/notes.txt"), notes);
                for (const char* side : {"-journal", "-wal", "-shm"})
                    EXPECT_FALSE(fs::exists(fs::symlink_status(std::string("/dev/zero") + side))) << side;
            }
        }
    }
    fs::remove_all(outside);
    // The exchanges did meet the store at every kind of moment.
    EXPECT_GT(readHealthy, 0);
    EXPECT_GT(other, 0);
    std::cout << "  " << readHealthy << " runs read the store, " << other << " met the other file\n";
}

// A store made by the first write is made at its path: a link to nothing put
// there at any moment of its making creates nothing where it points.
TEST_F(SettingsTest, AStoreIsNeverMadeThroughALinkPutInItsPlace) {
    const std::string outside = dir + "-outside";
    const std::string target = outside + "/made.db";
    HangGuard guard(std::chrono::seconds(300));
    for (int at = 1; at <= 8; ++at) {
        SCOPED_TRACE("a link put in place at moment " + std::to_string(at));
        freshFolders(s(), {dir, outside});
        ASSERT_TRUE(s().open(path));
        Swapper swapper{[&] {
                            if (!fs::exists(fs::symlink_status(path))) symlink(target.c_str(), path.c_str());
                        },
                        at, 0};
        g_swapper = &swapper;
        engine::setStoreRaceHookForTest(&swapAtMoment);
        {
            engine::LogCapture quiet;
            s().setInt("coin", 340);
            s().flushPending();
            EXPECT_EQ(s().getInt("coin"), 340);
            s().close();
        }
        engine::setStoreRaceHookForTest(nullptr);
        g_swapper = nullptr;
        EXPECT_TRUE(fs::is_empty(outside));
        if (!fs::is_symlink(path)) {  // the link came after the store was made: the store holds the coins
            s().open(path);
            EXPECT_EQ(s().getInt("coin"), 340);
            s().close();
        }
    }
    fs::remove_all(outside);
}
