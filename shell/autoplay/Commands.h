#pragma once
// Script commands as the autoplay sends them.
#include "shell/Script.h"

namespace autoplay {

inline shell::Command command(shell::Command::Kind kind, engine::Point from = {},
                                engine::Point to = {}, double seconds = 0) {
    shell::Command c;
    c.kind = kind;
    c.from = from;
    c.to = to;
    c.seconds = seconds;
    return c;
}

}  // namespace autoplay
