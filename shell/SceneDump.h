#pragma once
// JSON pictures of the scene stack for scripts and tests.
#include <string>

namespace engine {
class Director;
class Node;
}  // namespace engine

namespace shell {

// {"scenes":[{"class":"Home","root":NODE},...]} from the bottom of the stack
// to the top, on one line.
std::string dumpScenes(const engine::Director& director);
// One node and its subtree, on one line.
std::string dumpNode(const engine::Node& node);

// {"key":KEY,"value":V}: the stored int or text, null when absent.
std::string settingLine(const std::string& key);

}  // namespace shell
