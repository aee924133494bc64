# Configure check results for emscripten's wasm32 target (Debian's
# emscripten), written by platform/web/check_cache.py from a configure run.
# They depend on the target's libc alone, so each is asked once here rather
# than by compiling a test program with emcc at every configure. A change
# of this file rebuilds its library (scripts/web-libs stamps it).
set(HAVE_BUILTIN_CTZL "1" CACHE INTERNAL "Test HAVE_BUILTIN_CTZL")
set(HAVE_STDDEF_H "1" CACHE INTERNAL "Have include stddef.h")
set(HAVE_STDINT_H "1" CACHE INTERNAL "Have include stdint.h")
set(HAVE_SYS_TYPES_H "1" CACHE INTERNAL "Have include sys/types.h")
set(HAVE_VERSION_SCRIPT "1" CACHE INTERNAL "Test HAVE_VERSION_SCRIPT")
set(INLINE_WORKS "1" CACHE INTERNAL "Test INLINE_WORKS")
