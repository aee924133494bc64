// The placeholder sizes make the scenes playable: hit areas are the images'
// bounds at the positions the scenes place them, so the sizes decide what a
// finger can reach and which areas collide.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/Pack.h"

namespace {

struct Pt {
    float x, y;
};

struct Area {
    float x, y, w, h;  // bottom-left origin, design points
    bool contains(Pt p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    float overlap(const Area& o) const {
        float dx = std::min(x + w, o.x + o.w) - std::max(x, o.x);
        float dy = std::min(y + h, o.y + o.h) - std::max(y, o.y);
        return dx > 0 && dy > 0 ? dx * dy : 0;
    }
};

struct Size {
    int w = 0, h = 0;
};

Size sizeOf(const std::string& file) {
    const assetgen::Entry* e = pack::find(file);
    EXPECT_NE(e, nullptr) << file;
    return e ? Size{e->width, e->height} : Size{};
}

// Bounds of a sprite whose anchor point (ax, ay) sits at p.
Area placed(const std::string& file, Pt p, float ax = 0.5f, float ay = 0.5f) {
    Size s = sizeOf(file);
    return {p.x - s.w * ax, p.y - s.h * ay, float(s.w), float(s.h)};
}

std::string numbered(const std::string& prefix, int i, const std::string& ext = ".png") {
    return prefix + std::to_string(i) + ext;
}

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

}  // namespace

TEST_F(Layout, FingerSizedButtonsAndTools) {
    std::vector<std::string> files = {"p1_dryer.png", "p1_tweezer.png", "p1_cap_1.png", "p1_plate.png",
                                      "h_play.png", "h_sound.png", "h_mute.png", "h_rate.png",
                                      "h_moreGames1.png", "h_name.png", "h_next.png", "e_btn_yes.png",
                                      "e_btn_no.png", "c_home.png", "c_rate_us.png", "c_play_again.png",
                                      "c_next.png", "c_more_games.png"};
    for (int i = 1; i <= 4; ++i) files.push_back(i == 1 ? "e_icon_1.PNG" : numbered("e_icon_", i));
    for (int i = 1; i <= 8; ++i) files.push_back(numbered("s1_btn_", i));
    for (const auto& f : files) {
        Size s = sizeOf(f);
        EXPECT_GE(std::min(s.w, s.h), 80) << f;
    }
    // Pressed images replace the normal ones in place, so they match in size.
    for (const char* f : {"h_play", "h_next", "e_btn_yes", "e_btn_no", "c_home", "c_rate_us", "c_play_again",
                          "c_next", "c_more_games"}) {
        Size a = sizeOf(std::string(f) + ".png"), b = sizeOf(std::string(f) + "_p.png");
        EXPECT_TRUE(a.w == b.w && a.h == b.h) << f;
    }
}

// Selection buttons stand on their bottom-middle point; they may touch at the
// edges but no button may hide much of another.
TEST_F(Layout, SelectionButtonsBarelyOverlap) {
    const Pt foot[8] = {{518, 270}, {808, 270}, {248, 220}, {163, 110}, {598, 135}, {798, 30}, {908, 170}, {373, 40}};
    std::vector<Area> b;
    for (int i = 0; i < 8; ++i) b.push_back(placed(numbered("s1_btn_", i + 1), foot[i], 0.5f, 0.0f));
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(b[i].x, 0) << "button " << i + 1;
        EXPECT_LE(b[i].x + b[i].w, 1096) << "button " << i + 1;
        EXPECT_LE(b[i].y + b[i].h, 640) << "button " << i + 1;
        for (int j = i + 1; j < 8; ++j)
            EXPECT_LE(b[i].overlap(b[j]), 0.1f * std::min(b[i].w * b[i].h, b[j].w * b[j].h))
                << "buttons " << i + 1 << " and " << j + 1;
    }
}

// The loading bar slides from x -52 to 548 behind the frame: it must be out of
// the frame's window at the start and fill the window at the end.
TEST_F(Layout, LoadingBarIsHiddenAtStartAndFillsTheWindowAtTheEnd) {
    auto frame = pack::load("s_bg.png");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->w, 1096);
    ASSERT_EQ(frame->h, 640);
    Area start = placed("s_load_bar.png", {-52, 320}), end = placed("s_load_bar.png", {548, 320});
    int clear = 0;
    SDL_LockSurface(frame.get());
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) {
            if (pack::alphaAt(frame.get(), x, y) == 255) continue;
            ++clear;
            Pt p{x + 0.5f, 640 - y - 0.5f};
            ASSERT_TRUE(end.contains(p)) << "see-through at " << x << "," << y << " outside the finished bar";
            ASSERT_FALSE(start.contains(p)) << "bar shows through at the start, " << x << "," << y;
        }
    SDL_UnlockSurface(frame.get());
    EXPECT_GT(clear, 0);
}

// The popups' buttons lie on their panels: completion items in the popup
// image's own coordinates, the exit dialog's items in screen coordinates over
// the centred panel.
TEST_F(Layout, PopupButtonsSitOnTheirPanels) {
    auto popup = pack::load("c_complete.png");
    ASSERT_TRUE(popup);
    SDL_LockSurface(popup.get());
    struct Item {
        const char* file;
        Pt at;
    };
    const Item items[] = {{"c_home.png", {438, 400}},
                          {"c_rate_us.png", {658, 400}},
                          {"c_play_again.png", {438, 285}},
                          {"c_next.png", {658, 285}},
                          {"c_more_games.png", {548, 165}}};
    std::vector<Area> placedItems;
    for (const auto& it : items) {
        Area a = placed(it.file, it.at);
        placedItems.push_back(a);
        for (Pt corner : {Pt{a.x, a.y}, Pt{a.x + a.w, a.y}, Pt{a.x, a.y + a.h}, Pt{a.x + a.w, a.y + a.h}}) {
            int px = int(corner.x), py = popup->h - 1 - int(corner.y);
            ASSERT_TRUE(px >= 0 && py >= 0 && px < popup->w && py < popup->h) << it.file << " leaves the popup";
            EXPECT_EQ(pack::alphaAt(popup.get(), px, py), 255) << it.file << " corner off the panel";
        }
    }
    SDL_UnlockSurface(popup.get());
    for (size_t i = 0; i < placedItems.size(); ++i)
        for (size_t j = i + 1; j < placedItems.size(); ++j)
            EXPECT_EQ(placedItems[i].overlap(placedItems[j]), 0) << items[i].file << " / " << items[j].file;

    Area panel = placed("e_overlay.png", {548, 320});
    const Item exitItems[] = {{"e_btn_yes.png", {443, 148}}, {"e_btn_no.png", {653, 148}},
                              {"e_icon_1.PNG", {438, 488}},  {"e_icon_2.png", {658, 488}},
                              {"e_icon_3.png", {438, 298}},  {"e_icon_4.png", {658, 298}}};
    std::vector<Area> exits;
    for (const auto& it : exitItems) {
        Area a = placed(it.file, it.at);
        exits.push_back(a);
        EXPECT_TRUE(panel.contains({a.x, a.y}) && panel.contains({a.x + a.w, a.y + a.h})) << it.file;
    }
    for (size_t i = 0; i < exits.size(); ++i)
        for (size_t j = i + 1; j < exits.size(); ++j)
            EXPECT_EQ(exits[i].overlap(exits[j]), 0) << exitItems[i].file << " / " << exitItems[j].file;
}

// Activity 1's tray: each tool has its own area, so a touch picks one tool.
TEST_F(Layout, Activity1ToolsDoNotShareTrayArea) {
    const std::vector<std::pair<std::string, Pt>> tools = {
        {"p1_dryer.png", {133, 485}}, {"p1_tweezer.png", {138, 320}}, {"p1_cap_1.png", {148, 220}},
        {"p1_plate.png", {138, 120}}};
    Area tray = placed("p1_bar.png", {148, 320});
    for (size_t i = 0; i < tools.size(); ++i) {
        Area a = placed(tools[i].first, tools[i].second);
        EXPECT_TRUE(tray.contains({a.x, a.y}) && tray.contains({a.x + a.w, a.y + a.h})) << tools[i].first;
        for (size_t j = i + 1; j < tools.size(); ++j)
            EXPECT_EQ(a.overlap(placed(tools[j].first, tools[j].second)), 0)
                << tools[i].first << " / " << tools[j].first;
    }
}

// The dryer follows the finger 50 points low and blows 100 points left of the
// finger; its air particle sits at (3, 120) in the dryer, so the nozzle should
// be near the blowing point. The held bits ride at (28, 65) in the tweezer,
// which follows 70 points high and picks 100 points above the finger.
TEST_F(Layout, Activity1ToolsWorkAtTheirPoints) {
    Size dryer = sizeOf("p1_dryer.png");
    Pt nozzle{3 - dryer.w / 2.f, 120 - dryer.h / 2.f - 50};  // relative to the finger
    EXPECT_NEAR(nozzle.x, -100, 15);
    EXPECT_NEAR(nozzle.y, 0, 15);

    Size tweezer = sizeOf("p1_tweezer.png"), bit = sizeOf("p1_vegi_1.png");
    Pt held{28 - tweezer.w / 2.f, 65 - tweezer.h / 2.f + 70};
    EXPECT_LE(std::fabs(held.x - 0), bit.w / 2.f);
    EXPECT_LE(std::fabs(held.y - 100), bit.h / 2.f);

}

// Food goes onto targets that stand close together; each target's centre must
// stay outside the other targets so the plate reads as five distinct places,
// and all of them lie on the big plate.
TEST_F(Layout, Activity1FoodTargetsAreDistinct) {
    const Pt target[5] = {{773, 380}, {740.5f, 370}, {740.5f, 280}, {820, 242}, {868, 370}};
    const Pt start[5] = {{278, 420}, {408, 420}, {328, 270}, {498, 170}, {548, 400}};
    Area plate = placed("p1_plate_back.png", {808, 320});
    for (int i = 0; i < 5; ++i) {
        std::string file = numbered("p1_plate_", i + 1);
        Area t = placed(file, target[i]);
        EXPECT_TRUE(plate.contains(target[i])) << file;
        for (int j = 0; j < 5; ++j) {
            if (i == j) continue;
            EXPECT_FALSE(t.contains(target[j])) << "target " << j + 1 << " lies in target " << i + 1;
            EXPECT_EQ(placed(file, start[i]).overlap(placed(numbered("p1_plate_", j + 1), start[j])), 0)
                << "food " << i + 1 << " / " << j + 1;
        }
    }
}
