/*
 * Tests how a menu turns touches into item callbacks: which item a press picks, when it shows as
 * selected and whether the release fires it. The fixture runs a scene with one menu at z order 10,
 * and item() fills it with 100 by 100 items that add their name to a shared list. The tests drive
 * touches through the harness and mostly compare that list.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchListener.h"
#include "support/Harness.h"

using engine::MenuItem;
using engine::Ptr;

namespace {
struct MenuTest : ::testing::Test {
    testing_support::Harness h;
    Ptr<engine::Scene> scene = engine::Scene::create();
    Ptr<engine::Menu> menu = engine::Menu::create();
    std::vector<std::string> fired;
    void SetUp() override {
        h.director().runWithScene(scene);
        scene->addChild(menu, 10);
    }
    MenuItem* item(const std::string& name, float x, float y) {
        Ptr<MenuItem> i(new MenuItem);
        i->setContentSize({100, 100});
        i->setPosition(x, y);
        i->setCallback([this, name](MenuItem*) { fired.push_back(name); });
        menu->addItem(i);
        // The local Ptr ends here; the menu keeps the item alive, so the raw pointer is valid
        // while the item stays in it.
        return i.get();
    }
};
}  // namespace

TEST_F(MenuTest, FiresOnReleaseOverTheItemAndShowsItPressedMeanwhile) {
    MenuItem* a = item("a", 200, 200);
    h.down(210, 190);
    EXPECT_TRUE(a->isSelected());
    h.move(400, 400);
    EXPECT_FALSE(a->isSelected());
    h.up(400, 400);  // released away from it: nothing
    EXPECT_TRUE(fired.empty());
    h.down(200, 200);
    h.move(400, 400);
    h.move(230, 230);
    h.up(230, 230);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, HitTestUsesTheCurrentScale) {
    MenuItem* a = item("a", 200, 200);
    a->setScale(0);
    h.tap(200, 200);
    EXPECT_TRUE(fired.empty());  // scale 0 cannot be hit
    a->setScale(0.5f);
    // At half scale the box around 200 is 50 wide and covers 175 to 225: 240 misses and 220 hits.
    h.tap(240, 200);
    EXPECT_TRUE(fired.empty());  // outside the half-size box
    h.tap(220, 200);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, DisabledHiddenAndTransparentItems) {
    MenuItem* a = item("a", 200, 200);
    MenuItem* b = item("b", 500, 200);
    MenuItem* c = item("c", 800, 200);
    a->setEnabled(false);
    b->setVisible(false);
    c->setOpacity(0);  // invisible but tappable
    h.tap(200, 200);
    h.tap(500, 200);
    h.tap(800, 200);
    EXPECT_EQ(fired, (std::vector<std::string>{"c"}));
    menu->setVisible(false);  // a hidden menu takes no touch
    h.tap(800, 200);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, LaterItemOnTopWinsAndClaimsTheTouch) {
    item("under", 200, 200);
    // The boxes cover 150 to 250 and 200 to 300, so the tap at 230 is inside both and the order of
    // adding decides.
    item("over", 250, 200);
    auto l = engine::make<engine::TouchListener>();
    bool layerAsked = false;
    l->began = [&](const engine::Touch&) { layerAsked = true; return true; };
    scene->addTouchListener(l);
    h.tap(230, 200);
    EXPECT_EQ(fired, (std::vector<std::string>{"over"}));
    EXPECT_FALSE(layerAsked);
}

TEST_F(MenuTest, ToggleSwitchesThenFires) {
    Ptr<MenuItem> on(new MenuItem), off(new MenuItem);
    on->setContentSize({80, 80});
    off->setContentSize({80, 80});
    int seen = -1;
    // The index moves before the callback runs, so the first tap reports 1 and the second wraps
    // from the last item back to 0.
    auto t = engine::MenuItemToggle::create({on, off}, [&](MenuItem* s) {
        seen = static_cast<engine::MenuItemToggle*>(s)->selectedIndex();
    });
    t->setPosition(600, 500);
    menu->addItem(t);
    h.tap(600, 500);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(on->isVisible());
    h.tap(600, 500);
    EXPECT_EQ(seen, 0);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    MenuItem* a = item("a", 200, 200);
    // Drops the tree's and the fixture's references to the menu while its own item is still
    // calling back.
    a->setCallback([this](MenuItem*) { menu->removeFromParent(); menu = nullptr; });
    h.tap(200, 200);
    EXPECT_TRUE(scene->children().empty());
}
