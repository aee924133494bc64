#pragma once
// Files the program writes (the settings store, logs) must be regular files
// or not exist yet: opening a pipe waits for a reader, a device would be
// written over. A symbolic link is followed and its target checked.
#include <string>

namespace engine {

// Empty when `path` names a regular file (through links) or nothing at all;
// otherwise what it is instead: "is a FIFO", "is a link to nothing", ...
std::string notRegularFile(const std::string& path);

// For a file opened with O_NONBLOCK (so that a FIFO put in its place cannot
// block the open): true when what was opened is a regular file, which is
// then made blocking again; false otherwise (the caller closes it).
bool regularOnceOpened(int fd);

}  // namespace engine
