/*
 * Checks the conversion between standard UTF-8 and the modified form JNI uses, which writes a zero
 * byte as C0 80 and a character beyond the basic plane as two surrogates of three bytes each. One
 * table of valid pairs is run in both directions; two further tables feed each converter malformed
 * input and expect replacement characters among the text that survives.
 */
#include "platform/jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using jnihost::fromModifiedUtf8;
using jnihost::toModifiedUtf8;

// For example, U+1D11E is F0 9D 84 9E in UTF-8; its surrogates D834 and DD1E make it ED A0 B4 ED
// B4 9E in the modified form.
struct Pair {
    const char* what;
    std::string utf8;
    std::string modified;
};

// Text the two encodings write differently, and text they share.
const Pair kPairs[] = {
    {"empty", "", ""},
    {"ASCII", "calling_method_name", "calling_method_name"},
    {"NUL inside", "a\0b"s, "a\xC0\x80" "b"s},
    {"NUL alone", "\0"s, "\xC0\x80"s},
    {"two bytes", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
    {"three bytes", "\xE2\x98\x83", "\xE2\x98\x83"},
    {"last of the basic plane", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
    {"first beyond it", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
    {"G clef", "\xF0\x9D\x84\x9E", "\xED\xA0\xB4\xED\xB4\x9E"},
    {"last code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
    {"mixed", "x\0\xF0\x9D\x84\x9E\xC3\xA9"s, "x\xC0\x80\xED\xA0\xB4\xED\xB4\x9E\xC3\xA9"s},
};

TEST(ModifiedUtf8, ConvertsBothWays) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(toModifiedUtf8(p.utf8), p.modified);
        EXPECT_EQ(fromModifiedUtf8(p.modified), p.utf8);
    }
}

// JNI takes modified text as a zero-terminated string, so a zero byte inside would cut it short.
TEST(ModifiedUtf8, ModifiedTextHasNoZeroByte) {
    for (const Pair& p : kPairs) EXPECT_EQ(toModifiedUtf8(p.utf8).find('\0'), std::string::npos) << p.what;
}

// U+FFFD lies in the basic plane, so its three bytes are the same in both encodings and serve both
// directions.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Bad {
    const char* what;
    std::string input;
    std::string output;
};

TEST(ModifiedUtf8, InvalidUtf8BecomesReplacementCharacters) {
    // Each rejected byte gives its own replacement, so ED A0 80 yields three. Literals are split
    // before "b" because it would otherwise be read as part of the hex escape.
    const Bad cases[] = {
        {"stray continuation", "a\x80" "b", "a" + kReplacement + "b"},
        {"cut short", "a\xE2\x98", "a" + kReplacement + kReplacement},
        {"overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"overlong NUL", "\xC0\x80", kReplacement + kReplacement},
        {"encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"byte FF", "\xFF", kReplacement},
    };
    for (const Bad& c : cases) EXPECT_EQ(toModifiedUtf8(c.input), c.output) << c.what;
}

TEST(ModifiedUtf8, UnpairedSurrogatesAndBadBytesFromTheVmBecomeReplacementCharacters) {
    // Here a well-formed but unpaired surrogate gives one replacement for its three bytes. After
    // two high surrogates only the first is lost; the second still pairs with the low one.
    const Bad cases[] = {
        {"high surrogate alone", "a\xED\xA0\xB4" "b", "a" + kReplacement + "b"},
        {"high surrogate at the end", "a\xED\xA0\xB4", "a" + kReplacement},
        {"low surrogate alone", "\xED\xB4\x9E", kReplacement},
        {"two high surrogates", "\xED\xA0\xB4\xED\xA0\xB4\xED\xB4\x9E",
         kReplacement + "\xF0\x9D\x84\x9E"},
        {"raw zero byte", "a\0b"s, "a" + kReplacement + "b"},
        {"cut short", "\xE2\x98", kReplacement + kReplacement},
        {"overlong two bytes", "\xC1\xBF", kReplacement + kReplacement},
    };
    for (const Bad& c : cases) EXPECT_EQ(fromModifiedUtf8(c.input), c.output) << c.what;
}

}  // namespace
