/*
 * Hands out the listed commands front to back, moving each out, then reports End.
 */
#include "shell/ListSource.h"

namespace shell {

CommandSource::Status ListSource::next(Command& out, std::string&, bool) {
    if (commands_.empty()) return Status::End;
    out = std::move(commands_.front());
    commands_.pop_front();
    return Status::Ready;
}

}  // namespace shell
