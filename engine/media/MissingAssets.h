#pragma once
#include <string>
#include <vector>

namespace engine {

// Which asset names were asked for and not found, in first-miss order.
class MissingAssets {
public:
    static MissingAssets& instance();
    // Returns true the first time a name is reported (callers log only then).
    bool report(const std::string& kind, const std::string& name);
    const std::vector<std::string>& names() const { return names_; }
    void clear() { names_.clear(); }

private:
    std::vector<std::string> names_;
};

}  // namespace engine
