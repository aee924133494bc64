#pragma once
// How large the pictures from outside may be, and how many of them the
// image cache keeps. Image files come from outside, so their size is read
// from the header and checked before anything is decoded.
#include <cstdint>

namespace engine {

// A side larger than any screen's; 16 M pixels is 64 MiB decoded; the budget
// is four such pictures (256 MiB), far beyond what the game's art needs.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t(16) << 20;
constexpr int64_t kImageBudgetPixels = int64_t(64) << 20;
// Decoded bytes of pictures no scene needs any more that the cache keeps, the
// most recently used first: the small pictures a scene shows now and then and
// a good part of the scene before. A scene that can be gone back to is best
// held by the scene that leads back to it (hold() with `ahead`), which keeps
// all of it however large.
constexpr int64_t kIdleBudgetBytes = int64_t(8) << 20;

}  // namespace engine
