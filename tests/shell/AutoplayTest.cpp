/*
 * Builds small scenes of sprites and plays autoplay plans on them, checking what the player finds,
 * where it touches and how it reports a step it cannot do. A plan becomes a command source, a
 * script runner pulls commands from it before each frame, and the touches pass through the target
 * to the director and on to the scene's menus and listeners. The scene's answer, such as a moved
 * or hidden sprite, is what later steps see. Time passes only as frames are stepped, so waits cost
 * no real seconds by design of the loop.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/media/AssetRoot.h"
#include "engine/media/ImageCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TouchListener.h"
#include "shell/ScriptRunner.h"
#include "shell/autoplay/Autoplay.h"
#include "shell/autoplay/SceneQuery.h"
#include "support/Harness.h"

using namespace engine;
using autoplay::Step;

namespace {

// The class name is what a step's scene name is compared with, so the plans here say "Test".
class TestLayer : public Layer {
public:
    const char* className() const override { return "Test"; }
};

// Touches go to the director, as the desktop program's do.
class DirectorTarget : public shell::ScriptTarget {
public:
    std::vector<std::string> shots;
    // Stays at (-1, -1) until a first touch, a place no test aims at.
    Point lastDown{-1, -1};
    void touchDown(Point p) override {
        lastDown = p;
        Director::instance().touchBegan(p);
    }
    void touchMove(Point p) override { Director::instance().touchMoved(p); }
    void touchUp(Point p) override { Director::instance().touchEnded(p); }
    void back() override {}
    void background() override {}
    void foreground() override {}
    bool inBackground() const override { return false; }
    void host(const std::string&) override {}
    std::string shot(const std::string& name) override {
        shots.push_back(name);
        return "";
    }
    std::string dump() override { return "{}"; }
    std::string setting(const std::string&) override { return "{}"; }
};

// Each test gets a scene holding one empty layer, and fills that layer before it calls play().
class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any sprite is made, because the tests name pictures by bare file name.
        setAssetRoot(TEST_ASSET_DIR);
        layer = make<TestLayer>();
        Ptr<Scene> scene = Scene::create();
        scene->addChild(layer.get());
        harness.director().runWithScene(scene);
    }
    // The image cache is one shared instance, so it is emptied to keep pictures from carrying over
    // into the next test.
    void TearDown() override { ImageCache::instance().clear(); }

    // The returned pointer does not own the sprite: it is good only while the parent keeps the
    // child. Without a parent the sprite goes on the layer.
    Sprite* add(const char* image, Point at, Node* parent = nullptr) {
        auto s = Sprite::create(image);
        s->setPosition(at);
        (parent ? parent : layer.get())->addChild(s.get());
        return s.get();
    }
    // Plays the plan frame by frame, for at most `seconds` of game time.
    shell::ScriptRunner::State play(autoplay::Plan plan, autoplay::Autoplay::Hooks hooks = {},
                                      double seconds = 100) {
        autoplay::Autoplay source(std::move(plan), std::move(hooks));
        std::ostringstream out;
        shell::ScriptRunner runner(source, target, out, "autoplay");
        // The default of 100 seconds is 6000 frames, enough for a step to run into its 30 second
        // limit. A plan still going at the end returns Running, which matches neither Finished nor
        // Failed.
        for (int f = 0; f < int(seconds * 60); ++f) {
            if (runner.beforeFrame(true) != shell::ScriptRunner::State::Running) break;
            harness.frames(1);
        }
        // Copied out because the runner is gone once play() returns.
        error = runner.error();
        return runner.state();
    }

    // Declared ahead of the layer, so it is destroyed after the layer's reference is dropped.
    testing_support::Harness harness;
    Ptr<TestLayer> layer;
    DirectorTarget target;
    std::string error;
};

TEST_F(Autoplay, SeesOnlyWhatAChildCanSee) {
    add("c_coin.png", {100, 100});                    // 64 x 64, on screen
    add("c_coin.png", {1400, 100});                   // off screen
    add("c_coin.png", {200, 100})->setVisible(false);  // hidden
    Sprite* hiddenParent = add("c_arrow.png", {300, 300});
    hiddenParent->setVisible(false);
    add("c_coin.png", {10, 10}, hiddenParent);        // under a hidden parent
    add("no_such_image.png", {400, 400});              // no picture: an empty box
    Sprite* faint = add("c_coin.png", {500, 100});
    faint->setOpacity(1);                              // faint, yet seen
    // A leading "~" makes the rest a pattern that must cover the whole file name: "~c_coin" finds
    // nothing, while "~c_.*\.png" finds both coins. An escaped dot matches only a dot, so
    // "~c\.coin\.png" misses the underscore. Of the five coins added, the plain one and the faint
    // one count.
    const struct {
        const char* image;
        size_t seen;
    } cases[] = {
        {"c_coin.png", 2}, {"~c_.*\\.png", 2}, {"~c_coin", 0}, {"no_such_image.png", 0},
        {"c_arrow.png", 0}, {"", 0}, {"~c_[a-c]oin\\.png", 2}, {"~c_[d-z]oin\\.png", 0},
        {"~c_[xc]o.n\\.png.*", 2}, {"~c.coin\\.png", 2}, {"~c\\.coin\\.png", 0}, {"~c_coin\\.pn", 0},
        {"~[a-z]*_coin\\.png", 2}, {"~c_coin.png", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(autoplay::findVisible(c.image).size(), c.seen) << c.image;
    auto coins = autoplay::findVisible("c_coin.png");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_FLOAT_EQ(coins[0].centre().x, 100);
    EXPECT_FLOAT_EQ(coins[0].centre().y, 100);
    EXPECT_EQ(coins[1].opacity, 1);
    EXPECT_EQ(autoplay::topClass(), "Test");
}

TEST_F(Autoplay, TapsTheCentreOfTheCurrentBox) {
    int fired = 0;
    auto item = MenuItemImage::create("c_coin.png", "c_coin.png", [&](MenuItem*) { ++fired; });
    item->setPosition({700, 300});
    item->setAnchorPoint({1, 1});
    item->setScale(3);  // other art: 192 points square, below and left of its place
    auto menu = Menu::create({item});
    // With the menu at the origin, the item's position is also its place on the layer, which the
    // expected point below relies on.
    menu->setPosition({0, 0});
    layer->addChild(menu.get());
    EXPECT_EQ(play({{Step::Kind::Tap, "Test", "c_coin.png", ""}}), shell::ScriptRunner::State::Finished)
        << error;
    EXPECT_EQ(fired, 1);
    // Anchored at its top right corner, the item spans 508 to 700 across and 108 to 300 in height,
    // so the tap must land at (604, 204), not at the item's position.
    EXPECT_FLOAT_EQ(target.lastDown.x, 700 - 96);
    EXPECT_FLOAT_EQ(target.lastDown.y, 300 - 96);
}

TEST_F(Autoplay, DragsOntoTheFaintOutlineOrTheTopTarget) {
    const struct {
        bool faint;
        Point end;
    } cases[] = {{true, {600, 400}}, {false, {900, 200}}};
    for (const auto& c : cases) {
        layer->removeAllChildren();
        Sprite* piece = add("c_coin.png", {100, 100});
        add("c_coin.png", {600, 400})->setOpacity(1);
        add("c_arrow.png", {900, 200});
        // In the faint case piece and target share one picture, so only opacity tells them apart.
        Step s{Step::Kind::Drag, "Test", "c_coin.png", c.faint ? "c_coin.png" : "c_arrow.png"};
        s.seconds = 0.2;
        s.faint = c.faint;
        // The piece follows the finger.
        auto listener = make<TouchListener>();
        listener->began = [](const Touch&) { return true; };
        // Only moves shift the piece, so it ends exactly on the target only if the drag sends a
        // move there before lifting.
        listener->moved = [piece](const Touch& t) { piece->setPosition(t.location); };
        layer->addTouchListener(listener);
        EXPECT_EQ(play({s}), shell::ScriptRunner::State::Finished) << error;
        EXPECT_FLOAT_EQ(piece->position().x, c.end.x);
        EXPECT_FLOAT_EQ(piece->position().y, c.end.y);
    }
}

TEST_F(Autoplay, StopsNamingTheStepItCannotDo) {
    add("c_coin.png", {100, 100});
    const struct {
        Step step;
        const char* message;
    } cases[] = {
        {{Step::Kind::Tap, "Test", "c_arrow.png", ""},
         "autoplay: stuck at step 2 (Test: tap c_arrow.png): no 'c_arrow.png' to be seen after 30 s"},
        {{Step::Kind::Tap, "Home", "c_coin.png", ""},
         "autoplay: stuck at step 2 (Home: tap c_coin.png): the top scene is Test, not Home after 30 s"},
        {{Step::Kind::Drag, "Test", "c_coin.png", "c_arrow.png"},
         "(Test: drag c_coin.png onto c_arrow.png): no 'c_arrow.png' to be seen"},
    };
    for (const auto& c : cases) {
        // This step succeeds, as a tap needs only a visible sprite and no handler, so the failing
        // one is reported as step 2, counted from 1.
        Step first{Step::Kind::Tap, "Test", "c_coin.png", ""};
        EXPECT_EQ(play({first, c.step}), shell::ScriptRunner::State::Failed);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(Autoplay, AStuckStepLeavesAPictureWhenAsked) {
    autoplay::Autoplay::Hooks hooks;
    hooks.shots = true;
    EXPECT_EQ(play({{Step::Kind::WaitFor, "Test", "c_arrow.png", ""}}, hooks),
              shell::ScriptRunner::State::Failed);
    // Comparing the whole list also proves that just one picture was asked for.
    EXPECT_EQ(target.shots, std::vector<std::string>{"autoplay_stuck"});
}

TEST_F(Autoplay, RubsEachPatchUntilItIsGone) {
    Sprite* tool = add("c_arrow.png", {100, 500});
    Sprite* patches[] = {add("c_coin.png", {400, 300}), add("c_coin.png", {700, 300})};
    int moves[2] = {};
    auto listener = make<TouchListener>();
    // The press must begin on the tool, which itself stays where it is throughout.
    listener->began = [tool](const Touch& t) { return tool->boundingBox().contains(t.location); };
    // A patch thins with every move over it that the tool makes 100 points to the left.
    listener->moved = [&](const Touch& t) {
        for (int i = 0; i < 2; ++i) {
            Point tip = t.location - Point{100, 0};
            // The order of the tests matters: a move counts only while the patch is visible and
            // under the tip. The twentieth hides it, so later passes leave the count at 20.
            if (patches[i]->isVisible() && patches[i]->boundingBox().contains(tip) && ++moves[i] == 20)
                patches[i]->setVisible(false);
        }
    };
    layer->addTouchListener(listener);
    Step rub{Step::Kind::Rub, "Test", "c_arrow.png", "c_coin.png"};
    // Matches the listener's 100 points: to rub the patch at (400, 300) the finger has to be
    // around (500, 300).
    rub.offset = {100, 0};
    EXPECT_EQ(play({rub}), shell::ScriptRunner::State::Finished) << error;
    EXPECT_EQ(moves[0], 20);
    EXPECT_EQ(moves[1], 20);
}

}  // namespace
