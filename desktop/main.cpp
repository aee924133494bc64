#include <filesystem>
#include <iostream>
#include <system_error>
#ifdef __GLIBC__  // defined by the headers above
#include <malloc.h>
#endif

#include "desktop/Program.h"
#include "engine/store/Settings.h"
#include "shell/DrawingProbe.h"
#include "shell/Options.h"

namespace {
std::string exePath(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.string();
    return std::filesystem::absolute(argv0, ec).string();
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures are large blocks freed when their scene goes. A fixed mmap
    // threshold gives each back to the system when freed; glibc's default
    // raises the threshold after the first such free and keeps later ones on
    // the heap, where they stay resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
