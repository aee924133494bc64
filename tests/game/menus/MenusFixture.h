#pragma once
// The menu family's fixture: starts Home, the activity selection or the
// loading scene on the headless director and taps their buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/common/MusicState.h"
#include "game/menus/Home.h"
#include "game/menus/ProgressClassScene.h"
#include "game/menus/Selection1.h"
#include "support/GameFixture.h"

namespace testing_support {

class MenusFixture : public GameFixture {
public:
    // The music state is process-wide; every case starts and ends with it on.
    MenusFixture() { setMusicState(1); }
    ~MenusFixture() override { setMusicState(1); }

    Home* startHome() {
        run(Home::createScene());
        return home();
    }
    Selection1* startSelection() {
        run(Selection1::createScene());
        return selection();
    }
    ProgressClassScene* startLoading() {
        run(ProgressClassScene::createScene());
        return loading();
    }
    Home* home() const { return dynamic_cast<Home*>(layer()); }
    Selection1* selection() const { return dynamic_cast<Selection1*>(layer()); }
    ProgressClassScene* loading() const { return dynamic_cast<ProgressClassScene*>(layer()); }

    // The centre of the node's current bounding box, in design points.
    static engine::Point centreOf(const engine::Node* node) {
        engine::Rect box = node->boundingBox();
        engine::Point mid{box.midX(), box.midY()};
        return node->parent() ? node->parent()->convertToWorldSpace(mid) : mid;
    }
    void tapOn(const engine::Node* node) {
        engine::Point p = centreOf(node);
        tap(p.x, p.y);
    }
    // Activity button i (1..8) of the running selection.
    engine::Node* button(int i) const { return selection()->buttons[i - 1]; }
    void tapButton(int i) { tapOn(button(i)); }

    int count(const std::vector<std::string>& list, const std::string& what) const {
        return int(std::count(list.begin(), list.end(), what));
    }
    int countEffect(const std::string& file) const { return count(effects(), file); }
    int countLog(const std::string& line) { return log().count(line); }
    // "character" as stored, or -100 when it was never written.
    int storedCharacter() { return settings().has("character") ? settings().getInt("character") : -100; }

    // Seconds, counted in whole frames from the scene's creation.
    static constexpr int at(double seconds) { return int(seconds * 60.0 + 0.5); }
    // Steps until `frame` frames have passed since the test's scene started.
    void until(int frame) { frames(std::max(0, frame - int(director().frame()))); }
};

}  // namespace testing_support
