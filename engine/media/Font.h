#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

class Image;

// Renders one line of text; null for a missing or broken font (logged once).
std::shared_ptr<const Image> renderText(const std::string& fontFile, float size,
                                        const std::string& text, Color3 color);

}  // namespace engine
