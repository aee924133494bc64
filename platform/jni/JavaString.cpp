#include "platform/jni/JavaString.h"

#include "platform/jni/ModifiedUtf8.h"

namespace jnihost {

std::optional<std::string> fromJava(JNIEnv* env, jstring s, size_t maxBytes) {
    if (!s) return std::nullopt;
    const jsize units = env->GetStringLength(s);
    // Every UTF-16 unit takes at least one byte: a string with more units is
    // refused before its encoded length is even asked for.
    if (units < 0 || size_t(units) > maxBytes) return std::nullopt;
    const jsize bytes = env->GetStringUTFLength(s);
    if (bytes < 0 || size_t(bytes) > maxBytes) return std::nullopt;
    std::string modified(size_t(bytes) + 1, '\0');  // the VM writes a terminating NUL
    env->GetStringUTFRegion(s, 0, units, modified.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    modified.resize(size_t(bytes));
    return fromModifiedUtf8(modified);
}

jstring toJava(JNIEnv* env, const std::string& text) {
    // Modified UTF-8 has no 0 byte, so the C string holds all of the text.
    return env->NewStringUTF(toModifiedUtf8(text).c_str());
}

}  // namespace jnihost
