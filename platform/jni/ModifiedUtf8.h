#pragma once
// The Java VM's string encoding ("modified UTF-8") and the game's UTF-8.
// Modified UTF-8 writes U+0000 as the two bytes C0 80 and a character above
// U+FFFF as its two UTF-16 surrogates, three bytes each. Neither function
// fails: what cannot be decoded becomes U+FFFD.
#include <string>
#include <string_view>

namespace jnihost {

// UTF-8 (possibly invalid) to modified UTF-8, as NewStringUTF takes it.
std::string toModifiedUtf8(std::string_view utf8);
// Modified UTF-8, as GetStringUTFRegion gives it, to UTF-8; a NUL character
// becomes a 0 byte and a lone surrogate U+FFFD.
std::string fromModifiedUtf8(std::string_view modified);

}  // namespace jnihost
