#pragma once
// Opening files from outside (assets, scripts) safely: only a regular file
// is opened, so a pipe, a device or a folder under a file's name reads as a
// missing file instead of blocking or failing half way; whole-file reads
// are bounded and done in pieces.
#include <cstddef>
#include <string>

struct SDL_RWops;

namespace engine {

// An open descriptor of the regular file at `path` (the caller closes it),
// or -1 for anything else.
int openRegularFile(const std::string& path);

// An SDL reader over the regular file at `path` (closing it closes the
// file), or null for anything else.
SDL_RWops* openAssetReader(const std::string& path);

enum class FileRead { Ok, Missing, TooLarge, Failed };
// Reads the whole regular file at `path` into `out` when it holds at most
// `maxBytes`.
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::string& out);

}  // namespace engine
