#pragma once
// Cross builds run the suite through a user-mode emulator (GAME_EMULATOR names
// it). Some things the emulator itself cannot do on the build machine: qemu's
// user mode never returns from creating a thread or forking a process there,
// and a death test re-executes the test program, which only the emulator can
// run. Tests that need them skip under emulation and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// The emulator command the suite runs under, or "" on the machine's own processor.
inline std::string emulator() {
    const char* e = std::getenv("GAME_EMULATOR");
    return e ? e : "";
}

inline constexpr const char* kNoThreadsUnderEmulator = "the emulator never returns from creating a thread";
inline constexpr const char* kNoAudioDeviceUnderEmulator =
    "opening the audio device starts a thread, and the emulator never returns from creating one";
inline constexpr const char* kNoForkUnderEmulator = "the emulator never returns from fork()";
inline constexpr const char* kNoDeathTestUnderEmulator =
    "a death test re-executes the test program, which only the emulator can run";

}  // namespace testing_support

// Skips the current test (or test suite, in SetUpTestSuite) under emulation.
#define SKIP_UNDER_EMULATOR(reason)                                                   \
    do {                                                                              \
        if (!::testing_support::emulator().empty())                                   \
            GTEST_SKIP() << "under " << ::testing_support::emulator() << ": " << (reason); \
    } while (0)
