#pragma once
// Time the window loop works on each drawn frame (events, steps, drawing; not
// the wait for the next frame), summed up at exit: mean, 95th and 99th
// percentile, max, how many frames went over the budget of 16.7 ms and how
// many over 50 ms (a stall a child sees), and every frame over the budget
// named by its game time and what happened in it (a scene made, images
// decoded, textures made, settings written); slow frames in a row with
// nothing named are summed up in one line.
#include <string>
#include <vector>

namespace shell {

struct FrameRecord {
    double work = 0;       // seconds: the whole frame
    double steps = 0;      // seconds spent in game steps (scene changes, decodes)
    double draw = 0;       // seconds spent drawing (texture uploads)
    double gameTime = 0;   // game seconds at the frame's end
    std::string events;    // what happened, e.g. "Home made, 12 images decoded"; empty for nothing
};

class FrameStats {
public:
    static constexpr double kBudget = 0.0167;  // one frame at 60 Hz
    static constexpr double kLong = 0.050;     // three frames at 60 Hz lost
    static constexpr double kRunGap = 0.5;     // game seconds between slow frames of one run
    void add(FrameRecord r) { frames_.push_back(std::move(r)); }
    size_t size() const { return frames_.size(); }
    // The summary line, then the frames over the budget, in order.
    std::vector<std::string> report() const;

private:
    std::vector<FrameRecord> frames_;
};

}  // namespace shell
