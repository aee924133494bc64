// The manifest reader: good lines become entries, faulty ones are reported with
// their line number instead of being half-used.
#include <gtest/gtest.h>

#include <sstream>

#include "assets/generator/Manifest.h"

using assetgen::Entry;
using assetgen::parseManifest;

namespace {
// Wraps the text in a stream for parseManifest, so a test needs no file on disk. Entries and
// errors come back in one Manifest, and the tests look at both sides.
assetgen::Manifest parse(const std::string& text) {
    std::istringstream in(text);
    return parseManifest(in);
}
}  // namespace

TEST(AssetManifest, ReadsEveryKindWithItsOptions) {
    auto m = parse(
        "# comment\n"
        "\n"
        "## Home\n"
        "image h_bg.png 1096 640 #7ec8e3 full\n"
        "image e_icon_1.PNG 140 140 #3a86ff80 ellipse at=10,20,100,90 hole=30,40,20,10 text=top\r\n"
        "## Activity 1\n"
        "font f_MarkerFelt.ttf DejaVuSans-Bold.ttf\n"
        "font f_DalelandsUncialCondensed.otf\n"
        "particles p_done.plist sparkle\n"
        "sound m_click.mp3\n"
        "sound m_bg.mp3 2.0\n"
        "image \"vidor izu logo.png\" 220 220 #3a86ff ellipse\n");
    // The message calls front() on the error list, which is fine because gtest evaluates it only
    // when the check fails, and then the list has an element. The ASSERT also stops the test
    // before the indexing below.
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    // Twelve lines give eight entries: the comment, the blank line and the two section headings
    // produce none. The indexes below follow the order of the remaining lines.
    ASSERT_EQ(m.entries.size(), 8u);
    // The quotes hold a name with blanks together and are not part of it.
    EXPECT_EQ(m.entries[7].file, "vidor izu logo.png");
    EXPECT_EQ(m.entries[7].width, 220);
    const Entry& icon = m.entries[1];
    EXPECT_EQ(icon.kind, Entry::Kind::Image);
    EXPECT_EQ(icon.section, "Home");
    // Lines are counted from 1 and skipped ones count too: comment 1, blank 2, heading 3, h_bg.png
    // 4, this icon 5.
    EXPECT_EQ(icon.line, 5);
    EXPECT_EQ(icon.width, 140);
    EXPECT_EQ(icon.r, 0x3a);
    EXPECT_EQ(icon.b, 0xff);
    // An eight-digit colour carries its alpha in the last pair: #3a86ff80 splits into 3a, 86, ff
    // and 80. The six-digit colour of entry 0 gets alpha 255 instead.
    EXPECT_EQ(icon.a, 0x80);
    EXPECT_EQ(icon.shape, "ellipse");
    // This option is the last on a line ending in \r\n, so an exact match also shows that the
    // carriage return does not stick to the value.
    EXPECT_EQ(icon.text, "top");
    EXPECT_TRUE(icon.at.set);
    // Boxes are written x,y,w,h: at=10,20,100,90 has width 100, and hole=30,40,20,10 has y 40.
    EXPECT_EQ(icon.at.w, 100);
    EXPECT_EQ(icon.hole.y, 40);
    EXPECT_EQ(m.entries[0].a, 255);
    EXPECT_EQ(m.entries[0].shape, "full");
    EXPECT_EQ(m.entries[2].source, "DejaVuSans-Bold.ttf");
    // The second font line names no source and falls back to this face.
    EXPECT_EQ(m.entries[3].source, "DejaVuSans.ttf");
    EXPECT_EQ(m.entries[4].source, "sparkle");
    EXPECT_EQ(m.entries[4].section, "Activity 1");
    // Zero stands for a sound line without a length; an explicit 0 is rejected in the faulty lines
    // below, so the two cannot be confused.
    EXPECT_EQ(m.entries[5].seconds, 0);
    EXPECT_EQ(m.entries[6].seconds, 2.0);
}

TEST(AssetManifest, RejectsFaultyLines) {
    const char* bad[] = {
        "image a.png 10 10",                       // no colour
        "image a.png 0 10 #ffffff",                // empty size
        "image a.png 10 10 #fffff",                // short colour
        "image a.png 10 10 #gg0000",               // not hex
        "image a.png 10 10 #ffffff star",          // unknown shape
        "image a.png 10 10 #ffffff at=5,5,6,6",    // box past the edge
        "image a.png 10 10 #ffffff hole=1,1,0,2",  // empty box
        "image a.gif 10 10 #ffffff",               // format the generator cannot write
        "image ../a.png 10 10 #ffffff",            // would write outside the pack
        "image sub/a.png 10 10 #ffffff",
        "font f.ttf ../../etc/passwd",
        "particles p.plist",
        "particles p.plist fireworks",
        "sound m.mp3 0",
        "sound m.mp3 2s",
        "sound m.mp3 1 2",
        "picture a.png",
        "sound",
        "image \"a b.png 10 10 #ffffff",           // unclosed quote
        "image \" a.png\" 10 10 #ffffff",          // leading blank
        "image \"a\tb.png\" 10 10 #ffffff",        // control character
        "image a.png 10 10 #ffffff art=home/../x.svg",      // drawing outside assets/art
        "image a.png 10 10 #ffffff art=/etc/x.svg",
        "image a.png 10 10 #ffffff art=x.svg",               // no scene folder
        "image a.png 10 10 #ffffff art=home/x.png",          // not a drawing
        "image a.png 10 10 #ffffff layer=eyes",               // layer without a drawing
        "image a.png 10 10 #ffffff art=home/x.svg layer=a+",  // empty id
        "image a.png 10 10 #ffffff art=home/x.svg layer=A\"",
        "image a.png 10 10 #ffffff art=home/x.svg crop=0,0,0,5",
        "image a.png 10 10 #ffffff art=home/x.svg crop=0,0,-5,5",    // negative size
        "image a.png 10 10 #ffffff art=home/x.svg var=a\"b",  // would break out of the class
        "font f.ttf art=../x/f.ttf licence=fonts-x",            // face outside the font folder
        "font f.ttf art=truetype/x/f.ttf",                      // no licence to ship
        "font f.ttf DejaVuSans.ttf art=f.ttf licence=fonts-x",
        "sound m.mp3 art=../x.ogg",                          // rendered sound outside its folder
        "sound m.mp3 art=x.mp3",                             // neither Ogg nor WAV
        "sound m.mp3 1 art=x.ogg 2",
        "font f.ttf licence=fonts-q",                        // a licence without its font
    };
    // Every line is parsed by itself, so an entry or error can come from no other line. None ends
    // in a newline, so the reader must also accept a last line without one.
    for (const char* line : bad) {
        auto m = parse(line);
        // A faulty line must leave nothing behind, not even an entry with the fields read before
        // the fault.
        EXPECT_TRUE(m.entries.empty()) << line;
        // One fault line gives one message, however many fields it spoils. This must be an ASSERT
        // because errors[0] is read next.
        ASSERT_EQ(m.errors.size(), 1u) << line;
        // rfind with position 0 can match at the start alone, so this tests for a prefix and
        // leaves the rest of the message free to change.
        EXPECT_EQ(m.errors[0].rfind("line 1: ", 0), 0u) << m.errors[0];
    }
}

TEST(AssetManifest, ReadsADrawingWithItsLayersCropAndVariant) {
    auto m = parse("image a.png 10 20 #ffffff art=home/kid.svg layer=body+eyes-open crop=5,6,7,8 var=pressed+mint\n");
    ASSERT_TRUE(m.errors.empty()) << m.errors[0];
    const auto& e = m.entries.at(0);
    EXPECT_EQ(e.art, "home/kid.svg");
    // The plus sign separates layer ids, while in var= it becomes a blank: pressed+mint is stored
    // as "pressed mint".
    EXPECT_EQ(e.layers, (std::vector<std::string>{"body", "eyes-open"}));
    EXPECT_TRUE(e.crop.set);
    // 5 + 6 + 7 + 8 = 26, so one sum takes in all four numbers of the crop.
    EXPECT_EQ(e.crop.x + e.crop.y + e.crop.w + e.crop.h, 26);
    EXPECT_EQ(e.variant, "pressed mint");
    // A crop may start left of or above the drawing's origin, so negative x and y are good here,
    // while a negative width is among the faulty lines.
    auto left = parse("image a.png 10 20 #ffffff art=home/kid.svg crop=-5,-6,7,8\n");
    ASSERT_TRUE(left.errors.empty()) << left.errors[0];
    EXPECT_EQ(left.entries.at(0).crop.x, -5);
    EXPECT_EQ(left.entries.at(0).crop.y, -6);
}

TEST(AssetManifest, ReadsTheRenderedSoundAndDebianFontOfTheIllustratedPack) {
    auto m = parse(
        "sound m_bg.mp3 2.0 art=home.ogg\n"
        "sound click.wav art=bubble.wav\n"
        "font f.ttf DejaVuSans-Bold.ttf art=truetype/quicksand/Quicksand-Bold.ttf licence=fonts-quicksand\n"
        "font g.otf art=opentype/dosis/Dosis-Bold.otf licence=fonts-dosis\n");
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    ASSERT_EQ(m.entries.size(), 4u);
    EXPECT_EQ(m.entries[0].seconds, 2.0);
    EXPECT_EQ(m.entries[0].art, "home.ogg");
    EXPECT_EQ(m.entries[1].art, "bubble.wav");
    // The generator's font and the illustrated pack's font live side by side in one entry: source
    // keeps the first, art the second.
    EXPECT_EQ(m.entries[2].source, "DejaVuSans-Bold.ttf");
    EXPECT_EQ(m.entries[2].art, "truetype/quicksand/Quicksand-Bold.ttf");
    // For a font, variant holds the licence package rather than a drawing's classes. ArtSoundTest
    // builds the name LICENCE-fonts-quicksand.txt from it.
    EXPECT_EQ(m.entries[2].variant, "fonts-quicksand");
    EXPECT_EQ(m.entries[3].source, "DejaVuSans.ttf");
    EXPECT_EQ(m.entries[3].variant, "fonts-dosis");
}

TEST(AssetManifest, ReportsADuplicateAtItsSecondLine) {
    auto m = parse("sound m_click.mp3\nsound m_coin.mp3\nsound m_click.mp3 2\n");
    // The first m_click.mp3 and m_coin.mp3 stay. The third line is refused for its name although
    // its length differs from the first.
    EXPECT_EQ(m.entries.size(), 2u);
    ASSERT_EQ(m.errors.size(), 1u);
    EXPECT_EQ(m.errors[0].rfind("line 3: ", 0), 0u);
}

TEST(AssetManifest, NameHashIsStable) {
    // Tones are picked from this hash, so a change would silently change every sound.
    EXPECT_EQ(assetgen::nameHash(""), 2166136261u);
    EXPECT_EQ(assetgen::nameHash("a"), 0xe40c292cu);
}
