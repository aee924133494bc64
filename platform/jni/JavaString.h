#pragma once
// Java strings to and from the game's UTF-8 text, through the VM's modified
// UTF-8 (see ModifiedUtf8.h): any text crosses whole, NUL characters and
// characters beyond U+FFFF included.
#include <jni.h>

#include <cstddef>
#include <optional>
#include <string>

namespace jnihost {

// The text of `s`, or nothing when `s` is null, longer than `maxBytes` in the
// VM's encoding, or cannot be read (no exception is left pending).
std::optional<std::string> fromJava(JNIEnv* env, jstring s, size_t maxBytes);
// A new local reference, or null (with the VM's OutOfMemoryError pending).
jstring toJava(JNIEnv* env, const std::string& text);

}  // namespace jnihost
