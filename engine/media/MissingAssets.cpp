/*
 * Keeps one process-wide list of distinct names; a linear search turns repeats away, and the kind
 * plays no part in it.
 */
#include "engine/media/MissingAssets.h"

#include <algorithm>

namespace engine {

MissingAssets& MissingAssets::instance() {
    static MissingAssets m;
    return m;
}

bool MissingAssets::report(const std::string& kind, const std::string& name) {
    (void)kind;
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) return false;
    names_.push_back(name);
    return true;
}

}  // namespace engine
