#pragma once
#include <string>

// A helper class of the host glue; both members do nothing.
class AllHelper {
public:
    void HandleMessage(std::string) {}
    void RemoveAtIndex(int) {}
};
