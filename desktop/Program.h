#pragma once
// The desktop program: the game with the stand-in host, in a window or
// headless, or recording the scene image table.
#include "shell/Options.h"

namespace desktop {

// Runs until the script ends, the window closes or the game ends itself;
// returns the exit status.
int run(shell::Options options);

}  // namespace desktop
