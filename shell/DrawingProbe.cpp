/*
 * Finds out whether the display's OpenGL is a software rasterizer by asking a short-lived child
 * process, and turns an Auto choice into Gl or Software. resolveDrawing calls probeGlRenderer,
 * which forks; the child opens a hidden GL window and writes the renderer's name into a pipe,
 * while the parent reads up to a deadline, then reaps the child. An empty answer matches no known
 * rasterizer, so a failed or late probe ends in Gl.
 */
#include "shell/DrawingProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/core/Log.h"

namespace shell {

namespace {

constexpr size_t kMaxText = 256;

// In the child: a hidden 1 x 1 GL window, its context, and the renderer's name.
std::string glRendererHere() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
    // Nothing made here is destroyed: the child exits right after, and the system takes it all
    // back.
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return "";
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

long long nowMs() {
    // The monotonic clock keeps the deadline right when the wall clock is set during the wait.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

}  // namespace

bool isSoftwareGl(const std::string& r) {
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR",
                                            "GDI Generic", "Apple Software Renderer"};
    for (const char* s : kSoftware)
        if (r.find(s) != std::string::npos) return true;
    return false;
}

std::string probeGlRenderer(int timeoutMs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "";
    }
    if (pid == 0) {
        close(fds[0]);
        // The GL library's warnings are not the game's.
        if (int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) dup2(null, STDERR_FILENO);
        // Cut to 256 bytes, the text fits in the empty pipe, so the write does not wait for the
        // parent.
        std::string r = glRendererHere().substr(0, kMaxText);
        ssize_t ignored = write(fds[1], r.data(), r.size());
        (void)ignored;
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(0);
    }
    // The parent's copy of the write end must go first, or the read below would not see the end of
    // the pipe when the child exits.
    close(fds[1]);
    // Read until the child closes its end; a child that has not by the
    // deadline (or whose pipe fails) is killed, so the wait below never hangs.
    std::string text;
    char buf[kMaxText];
    const long long deadline = nowMs() + timeoutMs;
    bool ended = false, late = false;
    while (!ended) {
        const long long left = deadline - nowMs();
        pollfd p{fds[0], POLLIN, 0};
        const int n = left > 0 ? poll(&p, 1, int(left)) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            late = n == 0;
            break;
        }
        ssize_t got = read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        ended = got == 0;
        // Once 256 bytes are held this appends nothing, but reading goes on until the end of the
        // pipe.
        text.append(buf, std::min(size_t(got), kMaxText - text.size()));
    }
    close(fds[0]);
    if (!ended) kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (late) engine::log("window: the GL probe took over %d ms; drawing with GL", timeoutMs);
    return ended ? text : std::string();
}

Drawing resolveDrawing(Drawing d, int probeWaitMs) {
    if (d != Drawing::Auto) return d;
    std::string r = probeGlRenderer(probeWaitMs);
    if (!isSoftwareGl(r)) return Drawing::Gl;
    engine::log("window: drawing in software: the display's GL is itself software (%s)", r.c_str());
    return Drawing::Software;
}

}  // namespace shell
