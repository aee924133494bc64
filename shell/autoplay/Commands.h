#pragma once
// Script commands as the autoplay sends them.
#include "desktop/Script.h"

namespace autoplay {

inline desktop::Command command(desktop::Command::Kind kind, engine::Point from = {},
                                engine::Point to = {}, double seconds = 0) {
    desktop::Command c;
    c.kind = kind;
    c.from = from;
    c.to = to;
    c.seconds = seconds;
    return c;
}

}  // namespace autoplay
