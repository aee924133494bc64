/*
 * Builds small scenes, dumps them as JSON text and parses that text again to check what it says.
 * dumpScenes covers the Director's whole stack, dumpNode a single node with its children, and
 * settingLine one stored setting. The Director, the image cache and the settings store are shared
 * by the whole process, so the tests clear or reset them where leftovers would change a result.
 * Frames run through the harness move game time on, which is how a fade is watched to its end.
 */
#include <gtest/gtest.h>
#include <jansson.h>
#include <unistd.h>

#include <filesystem>

#include "engine/media/AssetRoot.h"
#include "engine/media/ImageCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"
#include "shell/SceneDump.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A layer whose class name is chosen by the test, so that the name can be found again in the dump.
class NamedLayer : public Layer {
public:
    explicit NamedLayer(const char* name) : name_(name) {}
    const char* className() const override { return name_; }

private:
    // Only the pointer is kept, so the text must outlive the layer; string literals do.
    const char* name_;
};

// Callers pass temporaries, so after addChild the scene has to hold its own reference to the
// layer.
Ptr<Scene> sceneWith(Ptr<Layer> layer) {
    Ptr<Scene> s = Scene::create();
    s->addChild(layer.get());
    return s;
}

// Owns the parsed tree. The pointers that at and child take out of it are borrowed and end with
// this object. Text that does not parse leaves root null, which json_decref accepts.
struct Json {
    json_t* root = nullptr;
    explicit Json(const std::string& text) {
        json_error_t e;
        root = json_loads(text.c_str(), 0, &e);
    }
    ~Json() { json_decref(root); }
};

// json_number_value gives 0 for a null pointer or a value that is not a number, so comparing with
// 0 does not prove that the key is there.
double num(json_t* j) { return json_number_value(j); }
// Gives nullptr for a missing key, which differs from a key holding JSON null; the tests below
// check for both. A null object also gives nullptr, so chained lookups pass it along.
json_t* at(json_t* o, const char* key) { return json_object_get(o, key); }
json_t* child(json_t* node, size_t i) { return json_array_get(at(node, "children"), i); }

class SceneDump : public ::testing::Test {
protected:
    // The asset root must be set before a test makes its first sprite, as images are named
    // relative to it.
    void SetUp() override { setAssetRoot(TEST_ASSET_DIR); }
    void TearDown() override { ImageCache::instance().clear(); }
    // Built before SetUp and destroyed after TearDown, so the image cache is cleared while the
    // harness still exists.
    testing_support::Harness harness;
};

TEST_F(SceneDump, StackFromBottomToTopWithTheMainLayersClass) {
    auto& d = Director::instance();
    d.runWithScene(sceneWith(make<NamedLayer>("Home")));
    d.pushScene(sceneWith(make<NamedLayer>("Win_Coins")));
    // Without a layer there is no class name to report, and the dump must say null while still
    // listing the scene.
    d.pushScene(Scene::create());  // a scene whose layer failed to build
    Json j(shell::dumpScenes(d));
    ASSERT_TRUE(j.root);
    json_t* scenes = at(j.root, "scenes");
    ASSERT_EQ(json_array_size(scenes), 3u);
    EXPECT_STREQ(json_string_value(at(json_array_get(scenes, 0), "class")), "Home");
    EXPECT_STREQ(json_string_value(at(json_array_get(scenes, 1), "class")), "Win_Coins");
    EXPECT_TRUE(json_is_null(at(json_array_get(scenes, 2), "class")));
    EXPECT_STREQ(json_string_value(at(at(json_array_get(scenes, 0), "root"), "kind")), "layer");
}

// The children are added with z 3, -1, 5 and 7 but must be dumped in drawing order, so the second
// one added comes out first.
TEST_F(SceneDump, NodesCarryTheirStateAndScreenBoxes) {
    auto layer = make<NamedLayer>("Test");
    auto coin = Sprite::create("c_coin.png");  // 64 x 64
    coin->setPosition(100, 50);
    coin->setScale(2);
    coin->setRotation(0);
    coin->setOpacity(128);
    coin->setColor({10, 20, 30});
    auto inner = Node::create();
    // Anchored at its corner and left at the default position, this node sits in the corner of the
    // coin's box.
    inner->setContentSize({10, 10});
    inner->setAnchorPoint({0, 0});
    coin->addChild(inner.get());
    layer->addChild(coin.get(), 3);

    // An image that cannot be found still gives a sprite, dumped with the name asked for, and a
    // hidden node is listed like a visible one.
    auto missing = Sprite::create("no_such_image.png");
    missing->setVisible(false);
    layer->addChild(missing.get(), -1);

    // The accented letter checks that text outside ASCII survives the trip through JSON.
    auto label = Label::create("héllo", "f_MarkerFelt.ttf", 20);
    label->setTextColor({200, 10, 40});
    layer->addChild(label.get(), 5);

    auto item = MenuItemImage::create("c_coin.png", "c_coin.png");
    item->setEnabled(false);
    auto menu = Menu::create({item});
    layer->addChild(menu.get(), 7);

    auto& d = Director::instance();
    d.runWithScene(sceneWith(layer));
    Json j(shell::dumpScenes(d));
    ASSERT_TRUE(j.root);
    json_t* root = at(json_array_get(at(j.root, "scenes"), 0), "root");
    ASSERT_EQ(json_array_size(at(root, "children")), 4u);

    // Drawing order: z -1, 3, 5, 7.
    json_t* m = child(root, 0);
    EXPECT_STREQ(json_string_value(at(m, "kind")), "sprite");
    EXPECT_STREQ(json_string_value(at(m, "image")), "no_such_image.png");
    EXPECT_TRUE(json_is_false(at(m, "visible")));
    EXPECT_EQ(num(at(m, "z")), -1);

    json_t* c = child(root, 1);
    EXPECT_STREQ(json_string_value(at(c, "image")), "c_coin.png");
    EXPECT_EQ(num(at(c, "x")), 100);
    EXPECT_EQ(num(at(c, "scaleX")), 2);
    EXPECT_EQ(num(at(c, "anchorX")), 0.5);
    EXPECT_EQ(num(at(c, "opacity")), 128);
    EXPECT_EQ(num(json_array_get(at(c, "color"), 2)), 30);
    // An image or text that a node does not have is written as null, while the keys for special
    // kinds of node are left out altogether.
    EXPECT_TRUE(json_is_null(at(c, "text")));
    EXPECT_EQ(at(c, "enabled"), nullptr);  // items only
    EXPECT_EQ(at(c, "textColor"), nullptr);  // labels only
    EXPECT_EQ(at(c, "active"), nullptr);   // particles only
    json_t* box = at(c, "box");
    // The box is x, y, width, height on screen. A 64-pixel image at scale 2 is 128 wide, and with
    // its anchor in the middle it starts 64 before its position: 100 - 64 = 36 and 50 - 64 = -14.
    EXPECT_EQ(num(json_array_get(box, 0)), 36);
    EXPECT_EQ(num(json_array_get(box, 1)), -14);
    EXPECT_EQ(num(json_array_get(box, 2)), 128);
    EXPECT_EQ(num(json_array_get(box, 3)), 128);
    json_t* in = child(c, 0);
    EXPECT_STREQ(json_string_value(at(in, "kind")), "node");
    EXPECT_TRUE(json_is_null(at(in, "image")));
    json_t* ibox = at(in, "box");  // the parent's scale reaches the child's screen box
    EXPECT_EQ(num(json_array_get(ibox, 0)), 36);
    EXPECT_EQ(num(json_array_get(ibox, 1)), -14);
    // The content size of 10 times the coin's scale of 2.
    EXPECT_EQ(num(json_array_get(ibox, 2)), 20);
    EXPECT_EQ(num(json_array_get(ibox, 3)), 20);

    json_t* l = child(root, 2);
    EXPECT_STREQ(json_string_value(at(l, "kind")), "label");
    EXPECT_STREQ(json_string_value(at(l, "text")), "héllo");
    json_t* tc = at(l, "textColor");  // beside the node colour, which stays white
    ASSERT_EQ(json_array_size(tc), 3u);
    EXPECT_EQ(num(json_array_get(tc, 0)), 200);
    EXPECT_EQ(num(json_array_get(tc, 1)), 10);
    EXPECT_EQ(num(json_array_get(tc, 2)), 40);
    EXPECT_EQ(num(json_array_get(at(l, "color"), 1)), 255);

    json_t* mn = child(root, 3);
    EXPECT_STREQ(json_string_value(at(mn, "kind")), "menu");
    json_t* it = child(mn, 0);
    EXPECT_STREQ(json_string_value(at(it, "kind")), "item");
    EXPECT_STREQ(json_string_value(at(it, "image")), "c_coin.png");
    EXPECT_TRUE(json_is_false(at(it, "enabled")));
}

// An item's image is the one it draws at that moment.
TEST_F(SceneDump, ItemsShowTheImageTheyDrawNow) {
    struct Case {
        const char* what;
        const char* disabled;  // "" for none
        const char* pressed;
        bool enabled, selected;
        const char* shown;
    };
    // Being disabled outranks being pressed, and where the wanted image is absent or not found the
    // normal one is shown.
    const Case cases[] = {
        {"normal", "c_coin.png", "c_home_p.png", true, false, "c_home.png"},
        {"pressed", "c_coin.png", "c_home_p.png", true, true, "c_home_p.png"},
        {"disabled", "c_coin.png", "c_home_p.png", false, false, "c_coin.png"},
        {"disabled while pressed", "c_coin.png", "c_home_p.png", false, true, "c_coin.png"},
        {"disabled without its image", "", "c_home_p.png", false, false, "c_home.png"},
        {"pressed image missing", "", "no_such_pressed.png", true, true, "c_home.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mind the order: create takes the pressed image before the disabled one, the struct lists
        // them the other way round.
        auto item = MenuItemImage::create("c_home.png", c.pressed, c.disabled);
        item->setEnabled(c.enabled);
        if (c.selected) item->selected();
        Json j(shell::dumpNode(*item));
        EXPECT_STREQ(json_string_value(at(j.root, "image")), c.shown);
    }

    // A toggle shows what its current choice draws.
    auto on = MenuItemImage::create("c_home.png", "c_home_p.png");
    auto off = MenuItemImage::create("c_next.png", "c_next_p.png");
    auto toggle = MenuItemToggle::create({on, off});
    // Index 1 picks the second item, off. Pressing the toggle must reach that item, so its pressed
    // image is the one reported.
    toggle->setSelectedIndex(1);
    toggle->selected();
    Json j(shell::dumpNode(*toggle));
    EXPECT_STREQ(json_string_value(at(j.root, "image")), "c_next_p.png");
}

// During a fade the outgoing scene is listed just under the one replacing it,
// marked as leaving; once the fade ends it is gone.
TEST_F(SceneDump, TheLeavingSceneIsListedWhileTheFadeRuns) {
    struct Case {
        const char* what;
        bool covered;  // a scene under the one replaced
    };
    for (const Case c : {Case{"alone", false}, Case{"over a covered scene", true}}) {
        SCOPED_TRACE(c.what);
        auto& d = Director::instance();
        // Both cases run inside one test on the same Director, so the scenes of the first must be
        // gone before the second starts.
        d.reset();
        std::vector<std::string> below;
        if (c.covered) {
            d.runWithScene(sceneWith(make<NamedLayer>("Home")).get());
            d.pushScene(sceneWith(make<NamedLayer>("Old")).get());
            below = {"Home"};
        } else {
            d.runWithScene(sceneWith(make<NamedLayer>("Old")).get());
        }
        d.replaceScene(sceneWith(make<NamedLayer>("New")).get(), 1.0);

        // Class names in order, "+" marking a leaving scene.
        auto listed = [&d] {
            // Dumps anew on each call, so the same lambda serves during and after the fade.
            Json j(shell::dumpScenes(d));
            std::vector<std::string> out;
            size_t n;
            json_t* scene;
            json_array_foreach(at(j.root, "scenes"), n, scene) {
                json_t* leaving = at(scene, "leaving");
                // The key is present only on a leaving scene, and then it is true; it is never
                // written as false.
                EXPECT_TRUE(!leaving || json_is_true(leaving));
                out.push_back(std::string(json_string_value(at(scene, "class"))) + (leaving ? "+" : ""));
            }
            out.push_back(json_is_true(at(j.root, "fading")) ? "fading" : "still");
            return out;
        };
        // In the covered case this gives Home, Old+, New, fading during the fade and Home, New,
        // still after it.
        std::vector<std::string> during = below, after = below;
        during.insert(during.end(), {"Old+", "New", "fading"});
        after.insert(after.end(), {"New", "still"});
        EXPECT_EQ(listed(), during);
        harness.frames(30);
        EXPECT_EQ(listed(), during);
        // The fade lasts 1.0 s, or 60 frames. The first 30 end halfway through, and 31 more make
        // 61, one frame past the end.
        harness.frames(31);
        EXPECT_EQ(listed(), after);
    }
}

// A new layer with no action and no child, dumped without being in a scene.
TEST_F(SceneDump, RunningActionsAreCounted) {
    auto layer = make<NamedLayer>("Test");
    Json before(shell::dumpNode(*layer));
    EXPECT_EQ(num(at(before.root, "actions")), 0);
    EXPECT_EQ(json_array_size(at(before.root, "children")), 0u);
}

// Numbers are written bare and text in quotes. Keys are case-sensitive: "COIN" was not stored, so
// it gives null although "coin" exists.
TEST(SettingLine, IntTextAndAbsent) {
    auto path = std::filesystem::temp_directory_path() / ("dump_settings_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(path);
    auto& s = Settings::instance();
    s.open(path.string());
    s.setInt("coin", 30);
    s.setString("rewardVideo", "showVideo");
    EXPECT_EQ(shell::settingLine("coin"), "{\"key\":\"coin\",\"value\":30}");
    EXPECT_EQ(shell::settingLine("rewardVideo"), "{\"key\":\"rewardVideo\",\"value\":\"showVideo\"}");
    EXPECT_EQ(shell::settingLine("COIN"), "{\"key\":\"COIN\",\"value\":null}");
    s.close();
    // The store is closed before its files go. The empty suffix is the database itself, the other
    // two are the side files SQLite may keep next to it.
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + ext);
}

}  // namespace
