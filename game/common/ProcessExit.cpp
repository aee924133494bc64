/*
 * Routes every exit through one replaceable function; an installed handler may return, so callers
 * must not count on exitProcess ending the program.
 */
#include "game/common/ProcessExit.h"

#include <cstdlib>

namespace {
std::function<void(int)>& handler() {
    static std::function<void(int)> h;
    return h;
}
}  // namespace

void exitProcess(int status) {
    if (handler()) handler()(status);
    else std::exit(status);
}

void setProcessExitHandler(std::function<void(int)> h) { handler() = std::move(h); }
