/*
 * Checks the queue that holds host messages until the game takes them: post() accepts or refuses a
 * text, and take() hands over what waits together with the number dropped. Both limits, on length
 * and on how many may wait, are tried at their edge and one past it. Each take() empties the queue
 * and restarts the count.
 */
#include "game/bridge/HostInbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bridge::HostInbox;

TEST(HostInbox, HandsOverEverythingInOrderOnce) {
    HostInbox inbox;
    EXPECT_TRUE(inbox.post("one"));
    // The explicit length keeps the NUL inside the text; a plain literal would end at "t".
    EXPECT_TRUE(inbox.post(std::string("t\0o", 3)));
    EXPECT_TRUE(inbox.post(""));
    HostInbox::Batch batch = inbox.take();
    EXPECT_EQ(batch.texts, (std::vector<std::string>{"one", std::string("t\0o", 3), ""}));
    EXPECT_EQ(batch.dropped, 0u);
    EXPECT_TRUE(inbox.take().texts.empty());
}

TEST(HostInbox, RefusesWhatIsTooLongOrTooMany) {
    struct Case {
        const char* what;
        size_t posts;
        size_t length;
        size_t kept;
    } cases[] = {
        {"longest allowed", 1, HostInbox::kMaxTextBytes, 1},
        {"one byte over", 1, HostInbox::kMaxTextBytes + 1, 0},
        {"as many as may wait", HostInbox::kMaxWaiting, 10, HostInbox::kMaxWaiting},
        {"one more than may wait", HostInbox::kMaxWaiting + 1, 10, HostInbox::kMaxWaiting},
        {"a flood", 10 * HostInbox::kMaxWaiting, 10, HostInbox::kMaxWaiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostInbox inbox;
        for (size_t i = 0; i < c.posts; ++i) {
            // What a host asks before copying a message agrees with what post does.
            bool room = inbox.hasRoom(c.length);
            EXPECT_EQ(room, inbox.post(std::string(c.length, 'x')));
        }
        HostInbox::Batch batch = inbox.take();
        EXPECT_EQ(batch.texts.size(), c.kept);
        // Every refused post is counted: a flood of ten times kMaxWaiting drops nine times
        // kMaxWaiting.
        EXPECT_EQ(batch.dropped, c.posts - c.kept);
        // Taking makes room again and starts a new count.
        EXPECT_EQ(c.length <= HostInbox::kMaxTextBytes, inbox.post(std::string(c.length, 'y')));
        EXPECT_EQ(inbox.take().dropped, c.length <= HostInbox::kMaxTextBytes ? 0u : 1u);
    }
}

TEST(HostInbox, CountsMessagesDroppedBeforeTheyCame) {
    HostInbox inbox;
    // drop() counts a message without any text, and a successful post() between two drops does not
    // reset the count.
    inbox.drop();
    inbox.post("kept");
    inbox.drop();
    HostInbox::Batch batch = inbox.take();
    EXPECT_EQ(batch.texts, std::vector<std::string>{"kept"});
    EXPECT_EQ(batch.dropped, 2u);
    EXPECT_EQ(inbox.take().dropped, 0u);
}

}  // namespace
