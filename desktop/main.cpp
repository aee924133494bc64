#include <filesystem>
#include <iostream>
#include <system_error>
#ifdef __GLIBC__  // defined by the headers above
#include <malloc.h>
#endif

#include "desktop/Program.h"
#include "engine/media/ImageLimits.h"
#include "engine/store/Settings.h"
#include "shell/DrawingProbe.h"
#include "shell/Options.h"

namespace {
std::string exePath(const char* argv0) {
    std::error_code ec;
    // On Linux this link names the running binary whatever argv[0] holds; if reading it fails,
    // argv[0] is made absolute.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.string();
    return std::filesystem::absolute(argv0, ec).string();
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are large blocks, freed when no scene needs them and soon
    // followed by others of like sizes. On the heap (up to 32 MiB, the most
    // glibc takes on a 64-bit system) a freed picture's memory serves the
    // next one at once, where an mmap of its own would be handed back and the
    // next picture's pages cleared by the kernel again. One heap for every
    // thread, so that what the prefetch worker decoded and the main thread
    // freed serves either; free memory at its top past the cache's idle
    // budget goes back to the system.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(engine::kIdleBudgetBytes));
    mallopt(M_ARENA_MAX, 1);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    shell::OptionsResult parsed = shell::parseOptions(args);
    if (!parsed.ok()) {
        std::cerr << "game: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << shell::usage();
        return 0;
    }
    shell::Options options = parsed.options;
    if (std::string e = shell::resolveOptions(options, exePath(argv[0]),
                                                engine::defaultSettingsPath());
        !e.empty()) {
        std::cerr << "game: " << e << '\n';
        return 2;
    }
    // The probe forks, so it runs while this process has one thread.
    if (shell::opensWindow(options)) options.drawing = shell::resolveDrawing(options.drawing, options.probeWaitMs);
    return desktop::run(std::move(options));
}
