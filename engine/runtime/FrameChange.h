#pragma once
// Tells a host whether the frame it would draw now differs from the one it
// drew last, so that an unchanged frame need be neither drawn nor presented
// while game time goes on.
//
// Exact, not a guess from what was touched: each check lists what the frame
// draws, every picture call the renderer would make (which picture, its part,
// transform, size, tint, opacity, flips, blend) and the fade's black, and
// compares the list with the last check's. Equal lists give the same pixels on
// the same output; pictures are told apart by their serial, never by address.
// So a node that moved and came back, or a new scene that looks like the old
// one, reads as unchanged, and anything that shows differently reads as changed.
#include <cstdint>
#include <vector>

namespace engine {

class Director;

class FrameChange {
public:
    // Whether the director's frame differs from the one at the last call (true
    // on the first call and after forget()); it becomes the one to compare with.
    bool changed(const Director& director);
    // The next call answers true: what was drawn is lost (a window uncovered
    // or resized, something else drawn over it).
    void forget() { known_ = false; }

private:
    std::vector<unsigned char> last_, now_;
    bool known_ = false;
};

}  // namespace engine
