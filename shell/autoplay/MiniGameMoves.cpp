#include "shell/autoplay/Autoplay.h"

#include <cmath>

#include "shell/autoplay/Commands.h"
#include "shell/autoplay/SceneQuery.h"

namespace autoplay {

using shell::Command;
using engine::Point;

// Mini-game 1: every odd cell of each grid tapped, until the finish panel.
bool Autoplay::oddCells(const Step& s, Command& out, std::string& error) {
    if (!findVisible(s.target).empty()) return false;
    if (!pending_.empty()) {
        out = command(Command::Kind::Tap, pending_.back());
        pending_.pop_back();
        if (pending_.empty()) sub_ = 1;
        return true;
    }
    if (sub_ == 1) {  // the grid was tapped: let the next one come
        sub_ = 0;
        out = command(Command::Kind::Wait, {}, {}, 0.6);
        return true;
    }
    for (const Seen& cell : findVisible(s.node)) pending_.push_back(cell.centre());
    if (pending_.empty()) out = waitFrame();
    else return act(out, error);
    return true;
}

// Mini-game 3: the tool on the stage swiped toward the side its box stands on.
bool Autoplay::sortTools(const Step& s, Command& out) {
    if (!findVisible(s.target).empty()) return false;
    auto spots = findVisible("stageSelector.png");
    auto tools = findVisible(s.node);
    const Seen* spot = best(spots);
    const Seen* tool = nullptr;
    std::string toolImage;
    if (spot)
        for (const Seen& t : tools) {
            Point d = t.centre() - spot->centre();
            if (std::fabs(d.x) < 30 && std::fabs(d.y) < 30) {
                tool = &t;
                toolImage = imageOf(*t.node);
            }
        }
    auto boxes = tool ? findVisible("box_" + toolImage) : std::vector<Seen>{};
    const Seen* box = best(boxes);
    if (!tool || !box || sub_ == 1) {
        sub_ = 0;
        out = command(Command::Kind::Wait, {}, {}, tool && box ? 0.3 : 0.05);
        return true;
    }
    // Swiped toward the side its box stands on.
    Point from = tool->centre();
    out = command(Command::Kind::Drag, from, {box->centre().x, from.y}, 0.1);
    sub_ = 1;
    return true;
}

// Mini-game 7: the fish steered down to a food and back up while no other fish is near.
bool Autoplay::steerFish(const Step& s, Command& out, std::string& error) {
    if (!findVisible(s.target).empty()) return false;
    // The finger takes the fish where it goes.
    auto steer = [this](Point to, double then) {
        queued_.push_back(command(Command::Kind::Down, {to.x, to.y + 10}));
        queued_.push_back(command(Command::Kind::Move, to));
        queued_.push_back(command(Command::Kind::Up, to));
        queued_.push_back(command(Command::Kind::Wait, {}, {}, then));
    };
    auto players = findVisible(s.node);
    // A food under the game's home button is left alone: the finger would press it.
    auto buttons = findVisible(s.avoid);
    const Seen* reachable = nullptr;
    auto foods = findVisible("~mp7_food_[0-9]\\.png");
    for (const Seen& f : foods) {
        bool covered = false;
        for (const Seen& b : buttons) {
            engine::Rect near(b.box.origin.x - 30, b.box.origin.y - 30, b.box.size.width + 60,
                              b.box.size.height + 60);
            covered = covered || near.contains(f.node->position()) ||
                      near.contains({f.node->position().x, s.restY});
        }
        if (!covered && !reachable) reachable = &f;
    }
    if (players.empty() || !reachable || sub_ >= s.moves) {
        out = command(Command::Kind::Wait, {}, {}, 0.2);
        return true;
    }
    Point fish = players.front().node->position(), food = reachable->node->position();
    if (std::fabs(fish.x - food.x) > 5 || std::fabs(fish.y - s.restY) > 5) {
        steer({food.x, s.restY}, 2.1);
        return act(out, error);
    }
    // Down to the food only while no other fish swims near its lane.
    for (const Seen& other : findVisible("~mp7_fish_[0-9]\\.png"))
        if (other.box.origin.y + other.box.size.height >= food.y - 50 &&
            food.x > other.box.origin.x - 430 && food.x < other.box.origin.x + other.box.size.width + 430) {
            out = command(Command::Kind::Wait, {}, {}, 0.05);
            return true;
        }
    steer(food, 0.5);
    steer({food.x, s.restY}, 0.6);
    ++sub_;
    return act(out, error);
}

}  // namespace autoplay
