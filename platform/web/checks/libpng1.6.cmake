# Configure check results for emscripten's wasm32 target (Debian's
# emscripten), written by platform/web/check_cache.py from a configure run.
# They depend on the target's libc alone, so each is asked once here rather
# than by compiling a test program with emcc at every configure. A change
# of this file rebuilds its library (scripts/web-libs stamps it).
set(HAVE_LD_VERSION_SCRIPT "1" CACHE INTERNAL "Test HAVE_LD_VERSION_SCRIPT")
