/*
 * Converts text between standard UTF-8 and the VM's modified UTF-8, in both directions. Each
 * direction is one loop: a decoder reads a unit at the index and moves the index on, then the unit
 * is appended in the other encoding. Both decoders advance by at least one byte whatever they
 * find, so the loops end on any input. Characters above U+FFFF are split into surrogates one way
 * and paired again the other way. Nothing is kept between calls.
 */
#include "platform/jni/ModifiedUtf8.h"

#include <cstdint>

namespace jnihost {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character of standard (strict) UTF-8 at `i` and advances past
// it; a malformed sequence yields U+FFFD and advances by one byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    // The cast matters where char is signed: a byte from 0x80 up would come out negative and match
    // none of the lead byte ranges.
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length;
    char32_t c;
    char32_t min;
    // C0 and C1 are left out because they could only start an overlong form of a character below
    // 0x80, and leads above F4 because they lie past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The caller keeps i below the size, so the subtraction cannot wrap. A cut-off sequence costs
    // one U+FFFD per byte: E2 82 at the end of the text gives two.
    if (s.size() - i < size_t(length)) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const uint8_t b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // E0 80 80 decodes to 0, below the minimum 0x800, and is refused as overlong. ED A0 80 decodes
    // to U+D800 and is refused as a surrogate.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += size_t(length);
    return c;
}

// Appends a code point below U+10000 in the one-to-three byte form both
// encodings share; `nulAsTwoBytes` gives modified UTF-8's C0 80 for U+0000.
void appendShort(std::string& out, char32_t c, bool nulAsTwoBytes) {
    if (c == 0 && nulAsTwoBytes) {
        out += char(0xC0);
        out += char(0x80);
    } else if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        // U+20AC becomes E2 82 AC. Surrogates are written here without complaint, which
        // toModifiedUtf8 relies on.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x10000) {
        appendShort(out, c, false);
        return;
    }
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
}

// Decodes one unit of modified UTF-8 at `i`: a character up to U+FFFF, where
// a surrogate comes out as itself (U+D800..U+DFFF) for the caller to pair.
char32_t decodeModifiedUnit(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 > 0 && b0 < 0x80) {
        ++i;
        return b0;
    }
    const auto continuation = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    if ((b0 & 0xE0) == 0xC0 && continuation(i + 1)) {
        const char32_t c = char32_t(b0 & 0x1F) << 6 | (byte(i + 1) & 0x3F);
        // C1 81 decodes to 0x41 and is turned down here, so it falls through to the single-byte
        // step below.
        if (c == 0 || c >= 0x80) {  // C0 80 is NUL; other short forms are malformed
            i += 2;
            return c;
        }
    } else if ((b0 & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
        const char32_t c = char32_t(b0 & 0x0F) << 12 | char32_t(byte(i + 1) & 0x3F) << 6 |
                           (byte(i + 2) & 0x3F);
        if (c >= 0x800) {
            i += 3;
            return c;
        }
    }
    // A raw 0 byte and the four-byte leads from F0 up also end here, so a standard four-byte
    // character yields four U+FFFD.
    ++i;
    return kReplacement;
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c < 0x10000) {
            appendShort(out, c, true);
        } else {
            // U+1F600 leaves v = 0xF600, which splits into D83D and DE00.
            const char32_t v = c - 0x10000;
            appendShort(out, 0xD800 + (v >> 10), true);
            appendShort(out, 0xDC00 + (v & 0x3FF), true);
        }
    }
    return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        char32_t c = decodeModifiedUnit(modified, i);
        if (isHighSurrogate(c)) {
            // The look-ahead moves a copy of the index. When no low surrogate follows, i stays put
            // and the next unit is decoded again in its own right.
            size_t next = i;
            const char32_t low = next < modified.size() ? decodeModifiedUnit(modified, next) : 0;
            if (isLowSurrogate(low)) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i = next;
            } else {
                c = kReplacement;
            }
        } else if (isLowSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace jnihost
