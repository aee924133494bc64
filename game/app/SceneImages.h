#pragma once
// The image files each scene asks for while it is made, by scene class, so
// the game can have them decoded ahead while the scene before it still runs
// (the splash hold, Home, the selection's wait, the loading bar). The table is
// not written by hand: the desktop program records it by making every scene
// of the flow once (game --record-scene-images), and the build keeps it next
// to the asset pack. A file missing from it is simply decoded when first used.
#include <map>
#include <string>
#include <vector>

namespace sceneimages {

using Table = std::map<std::string, std::vector<std::string>>;

// Limits on the table text, which comes from a file.
constexpr size_t kMaxBytes = 1 << 20;
constexpr size_t kMaxLine = 1024;

// Reads "Scene<TAB>file" lines ('#' starts a comment line). Returns "" or
// "line N: what is wrong" (the table is then left empty).
std::string parse(const std::string& text, Table& out);
// The table's text as parse() reads it.
std::string format(const Table& table);

// The table prefetch() uses; empty until set (tests, headless runs without one).
// While a table is set, each scene entering the director holds its own files
// in the image cache for as long as it lives.
void setTable(Table table);
const Table& table();
// Has the engine decode the scene's files ahead, held until the next scene
// to enter has gone (a scene asks in its init, before it runs, or while it
// runs, for the scene after it); the scene asked for holds them itself once
// made. Nothing for a scene not in the table.
void prefetch(const std::string& scene);

}  // namespace sceneimages
