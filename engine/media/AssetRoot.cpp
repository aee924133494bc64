/*
 * Keeps one process-wide folder string and joins asset names to it.
 */
#include "engine/media/AssetRoot.h"

namespace engine {

namespace {
std::string& rootDir() {
    static std::string root;
    return root;
}
}  // namespace

void setAssetRoot(const std::string& dir) {
    // Trailing slashes go but a lone one stays: "a//" becomes "a", while "/" is kept for assetPath
    // to join without doubling it.
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    rootDir() = d;
}

const std::string& assetRoot() { return rootDir(); }

std::string assetPath(const std::string& name) {
    const std::string& root = rootDir();
    if (root.empty()) return name;
    if (root == "/") return root + name;
    return root + "/" + name;
}

}  // namespace engine
