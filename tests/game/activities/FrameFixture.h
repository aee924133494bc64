#pragma once
// The fixture of every activity: starts the activity class on the headless
// director and reads and drives its frame (coin counter and store, host
// commands, the next arrow and the completion popup's buttons).
#include <algorithm>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/store/Settings.h"
#include "game/activities/ActivityFrame.h"
#include "game/app/AppDelegate.h"
#include "support/GameFixture.h"

namespace testing_support {

template <class Activity>
class FrameFixture : public GameFixture {
public:
    Activity* start() {
        run(Activity::createScene());
        return activity();
    }
    Activity* activity() const { return dynamic_cast<Activity*>(layer()); }
    ActivityFrame& frame() const { return activity()->frame; }

    std::string coinText() const { return frame().coinLabel->string(); }
    int storedCoins() { return settings().getInt("coin", -1); }
    // The balance in the file, read through a connection of its own: what
    // the app would leave if it were ended now.
    int coinsOnDisk() {
        engine::Settings disk;
        disk.open(settings().path());
        return disk.getInt("coin", -1);
    }

    // The app as its host drives it: to the background and back, and its end.
    void goToBackground() { app_.applicationDidEnterBackground(); }
    void returnToForeground() { app_.applicationWillEnterForeground(); }
    void quitApp() { app_.applicationWillTerminate(); }
    int count(const std::string& effect) const {
        auto e = effects();
        return int(std::count(e.begin(), e.end(), effect));
    }

    // Taps a menu item (the next arrow, a popup button) where it stands now.
    void tapButton(engine::MenuItem* item) {
        engine::Point p = item->parent()->convertToWorldSpace(item->position());
        tap(p.x, p.y);
    }
    // Shows the next arrow, taps it and waits for the popup to settle.
    void openCompletionPopup() {
        frame().showNextArrow();
        tapButton(frame().nextArrow);
        advance(1.5 + 1.5 + 0.2 + 0.5);
    }

private:
    AppDelegate app_;
};

}  // namespace testing_support
