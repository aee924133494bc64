#pragma once
#include <string>

namespace engine {

// The asset folder all loaders read from.
void setAssetRoot(const std::string& dir);
const std::string& assetRoot();
std::string assetPath(const std::string& name);

}  // namespace engine
