/*
 * Builds the autoplay's whole route as plain data: small helpers make single steps, each
 * activity's plan strings them together, and route joins the plans into one list that is carried
 * out elsewhere. An activity's plan starts with open(n) and ends with finish(n), which leaves
 * Selection1 showing, the scene where the next open taps its button. Most timing is written as
 * fixed pauses placed after the step that sets off an animation, so a scene whose timing changes
 * needs its pauses changed here too. The plans share no variables, but they do share the game's
 * coins, so their order in route matters.
 */
#include "shell/autoplay/Plans.h"

#include <string>

namespace autoplay {

namespace {
using K = Step::Kind;
using engine::Point;

// The braces fill Step's fields in declaration order (kind, scene, node, target) and leave the
// rest at their defaults, so reordering those fields in Step would silently change these helpers.
Step tap(const std::string& scene, const std::string& node) { return {K::Tap, scene, node, ""}; }
// With faint set, the target is the least opaque match instead of the top one, which is needed
// when the dragged picture and its destination have the same name.
Step drag(const std::string& scene, const std::string& node, const std::string& target,
          double seconds = 0.5, bool faint = false) {
    Step s{K::Drag, scene, node, target};
    s.seconds = seconds;
    s.faint = faint;
    return s;
}
// The offset is added to each target's centre, so it says where the tool goes relative to the
// spot, not where the tool works relative to the finger.
Step rub(const std::string& scene, const std::string& tool, const std::string& patches,
         Point offset = {}) {
    Step s{K::Rub, scene, tool, patches};
    s.offset = offset;
    return s;
}
// The length is counted in frames, not in seconds as for a drag.
Step scrub(const std::string& scene, const std::string& tool, const std::string& over, int moves) {
    Step s{K::Scrub, scene, tool, over};
    s.moves = moves;
    return s;
}
// The empty scene means any scene, so a pause may run across a scene change.
Step pause(double seconds) {
    Step s{K::Pause, "", "", ""};
    s.seconds = seconds;
    return s;
}
// An empty node is passed where the scene itself is what the plan waits for.
Step waitFor(const std::string& scene, const std::string& node) { return {K::WaitFor, scene, node, ""}; }
// The node field carries the name of the picture to save, not something to look for in the scene.
Step shot(const std::string& name) { return {K::Shot, "", name, ""}; }

// The two plans must be different vectors, since inserting a vector's own range into itself is
// undefined.
void add(Plan& plan, const Plan& more) { plan.insert(plan.end(), more.begin(), more.end()); }

// The selection's button for activity n, the loading scene (its picture with
// the bar halfway; the scene lasts 6.8 s whatever is done), the activity open.
Plan open(int n) {
    // For n = 3 the names become Play3, s1_btn_3.png and activity3, so the scene classes and
    // button pictures have to keep this numbering.
    const std::string play = "Play" + std::to_string(n);
    return {tap("Selection1", "s1_btn_" + std::to_string(n) + ".png"),
            waitFor("ProgressClassScene", ""), pause(2.5), shot("loading"), waitFor(play, "c_coin_menu.png"),
            pause(1.5), shot("activity" + std::to_string(n))};
}

// The next arrow, the completion popup, its next button back to the selection.
Plan finish(int n) {
    const std::string play = "Play" + std::to_string(n);
    const std::string name = "activity" + std::to_string(n);
    // The closing 4.5 s equals the wait route makes when the selection first appears, so the
    // following open finds the selection in the same state either way.
    return {shot(name + "_done"), tap(play, "h_next.png"), waitFor(play, "c_next.png"),
            pause(3), shot(name + "_complete"), tap(play, "c_next.png"),
            waitFor("Selection1", "s1_btn_1.png"), pause(4.5)};
}

// Litter into the dustbin, one piece after another.
Plan litter(const std::string& scene, const std::string& prefix, int pieces) {
    Plan p;
    // Pieces are numbered from 1: prefix p2_trash_ with 7 pieces gives p2_trash_1.png to
    // p2_trash_7.png. Each takes 0.3 s of dragging and 1.5 s of waiting, 12.6 s for the seven;
    // zero pieces give an empty plan.
    for (int i = 1; i <= pieces; ++i) {
        p.push_back(drag(scene, prefix + std::to_string(i) + ".png", "p3_dustbin1.png", 0.3));
        p.push_back(pause(1.5));
    }
    return p;
}

Plan play1() {
    // In the patterns below the doubled backslash reaches the matcher as one, making the dot
    // literal; p1_mud_3.png matches but p1_mud_10.png does not, as the set takes a single digit.
    // The offsets undo the tools' reach: for mud centred at x = 400 the dryer is aimed at 500.
    Plan p = open(1);
    // The dryer blows 100 points left of the finger, the tweezer picks 100 above it.
    add(p, {rub("Play1", "p1_dryer.png", "~p1_mud_[0-9]\\.png", {100, 0}), pause(2.6),
            shot("activity1_mud"),
            rub("Play1", "p1_tweezer.png", "~p1_vegi_[0-9]\\.png", {0, -100}), pause(2.6),
            shot("activity1_bits"), tap("Play1", "p1_cap_1.png"), pause(0.5),
            shot("activity1_cap"), tap("Play1", "p1_plate.png"), pause(0.6),
            shot("activity1_plate")});
    for (int i = 1; i <= 5; ++i) {
        const std::string food = "p1_plate_" + std::to_string(i) + ".png";
        // The food and its place on the plate go by one picture name, so only the faint flag
        // separates the destination from the piece being dragged.
        p.push_back(drag("Play1", food, food, 0.5, true));
    }
    add(p, {pause(1.2), shot("activity1_plate_full"), pause(1.8)});
    add(p, finish(1));
    return p;
}

Plan play2() {
    Plan p = open(2);
    add(p, litter("Play2", "p2_trash_", 7));
    add(p, {shot("activity2_litter"), pause(1.5),
            rub("Play2", "p1_towel.png", "~p1_mud_[0-9]\\.png"), pause(6), shot("activity2_chair")});
    for (int i = 1; i <= 4; ++i) {
        // All four pieces are dropped on the first apply picture, whichever piece it is; only the
        // dragged name changes with i.
        p.push_back(drag("Play2", "p2_chair_" + std::to_string(i) + ".png", "p2_chair_apply_1.png", 0.3));
        p.push_back(pause(0.5));
    }
    add(p, {shot("activity2_chair_done"), pause(2)});
    add(p, finish(2));
    return p;
}

// The blender of activities 3 and 7: milk, sugar, a fruit, the switch.
// Pictures while the milk pours and once the jar is full ("" for none).
Plan blender(const std::string& scene, const std::string& fruit, const std::string& pouring,
             const std::string& full) {
    // Milk and sugar each get 7.5 s before the next ingredient (4 + 3.5 around the picture for the
    // milk), while the fruit needs only 0.5 s. The plan ends on the switch without waiting, so the
    // caller adds the mixing time. An empty picture name still leaves a shot step in the list.
    return {pause(0.7), drag(scene, "p7_milk.png", "p7_blender_1.png"), pause(4),
            shot(pouring), pause(3.5), drag(scene, "p7_suger.png", "p7_blender_1.png"),
            pause(7.5), drag(scene, fruit, "p7_blender_1.png"), pause(0.5), shot(full),
            tap(scene, "p7_on.png")};
}

Plan play3() {
    Plan p = open(3);
    // Tools 1, 2 and 5 are tapped, while 3 and 4 have to be carried to the character. Tool 5 comes
    // last because the blender's steps follow from it.
    add(p, {tap("Play3", "p3_tool_1.png"), pause(4), shot("activity3_thermometer"), pause(4.5),
            tap("Play3", "p3_tool_2.png"), pause(2.5), shot("activity3_cuff"), pause(3),
            drag("Play3", "p3_tool_3.png", "p3_rect.png"), pause(3), shot("activity3_syringe"),
            pause(4), drag("Play3", "p3_tool_4.png", "p3_lips_open.png"), pause(4.5),
            tap("Play3", "p3_tool_5.png"), pause(0.7), shot("activity3_blender")});
    add(p, blender("Play3", "p7_fruit1.png", "activity3_pouring", ""));
    // The capital extension is part of the picture's name; findVisible compares names with case.
    add(p, {pause(3.5), shot("activity3_juice"), drag("Play3", "p7_juice.PNG", "p3_lips_open.png"),
            pause(7)});
    add(p, finish(3));
    return p;
}

// Item `index` of tab `tab` on a store panel whose pictures start with `prefix`.
Step item(const std::string& scene, const std::string& prefix, int tab, int index) {
    // Prefix p4_btn_ with tab 1 and index 3 gives p4_btn_1_3.png, while the tab's own button is
    // p4_btn_1.png.
    return tap(scene, prefix + std::to_string(tab) + "_" + std::to_string(index) + ".png");
}

// Mini-games 1, 3 and 7 from their selection (its picture once the buttons
// have spun and grown, 1 s in), each played to its finish panel.
Plan miniGames() {
    // Expects the tap that opens miniSelection to have just been made, and ends by tapping its
    // cross, so the caller must wait for its own scene again. In the first game the wait accepts
    // any item picture, but the taps go only to items 2, 4 and 6. The last number of the fish step
    // is its moves field: three foods to eat.
    return {waitFor("miniSelection", "vidor izu logo.png"), pause(1.2), shot("minigame_selection"),
            tap("miniSelection", "vidor izu logo.png"), waitFor("miniPlay1", "~mgp1_item[0-9]\\.png"),
            pause(3), shot("minigame1"),
            {K::OddCells, "miniPlay1", "~mgp1_item[246]\\.png", "mg_over_bg.png"},
            pause(1), shot("minigame1_finish"), tap("miniPlay1", "done_button.png"),
            tap("miniSelection", "icone.png"), waitFor("miniPlay3", "stageSelector.png"), pause(1.5),
            shot("minigame3"), {K::Sort, "miniPlay3", "~tool_[0-9]\\.png", "gameOver_bg.png"},
            pause(1.5), shot("minigame3_finish"), tap("miniPlay3", "done_button.png"),
            tap("miniSelection", "Voz Uvev Logo.png"), waitFor("miniPlay7", "mp7_fish.png"),
            pause(2), shot("minigame7"),
            {K::Fish, "miniPlay7", "mp7_fish.png", "mg_over_bgww.png", {}, 0, 3}, pause(1),
            shot("minigame7_finish"), tap("miniPlay7", "mg_btn_done.png"),
            tap("miniSelection", "ms_btn_cross.png")};
}

Plan play4() {
    Plan p = open(4);
    add(p, litter("Play4", "p4_trash_", 7));
    add(p, {shot("activity4_litter"), pause(1.5),
            rub("Play4", "p1_towel.png", "~p1_mud_[0-9]\\.png"), pause(3), shot("activity4_mud"),
            tap("Play4", "p4_btn_1.png"), pause(0.6), shot("activity4_tab"),
            // Item 3 costs 100: bought.
            item("Play4", "p4_btn_", 1, 3), waitFor("Play4", "c_coin_buy.png"), pause(1),
            shot("activity4_buy"), tap("Play4", "c_coin_buy.png"), pause(0.5),
            // Item 4 costs 300: too few coins, the mini-store; its reward video.
            item("Play4", "p4_btn_", 1, 4), waitFor("Play4", "c_coin_buy.png"), pause(1),
            tap("Play4", "c_coin_buy.png"), waitFor("Play4", "c_btn_store_1.png"), pause(1),
            shot("activity4_store"), tap("Play4", "c_btn_store_1.png"), pause(3),
            waitFor("Play4", "c_btn_store_2.png"), pause(1), tap("Play4", "c_btn_store_2.png")});
    // Must directly follow the tap on the second store button, as its first step waits for
    // miniSelection.
    add(p, miniGames());
    // Back in Play4, item 1 of both tabs is chosen with no buy button to wait for, unlike items 3
    // and 4 above.
    add(p, {waitFor("Play4", "c_btn_store_3.png"), pause(0.5), tap("Play4", "c_btn_store_3.png"),
            pause(0.5), item("Play4", "p4_btn_", 1, 1), pause(1.5), tap("Play4", "p4_btn_2.png"),
            pause(0.6), item("Play4", "p4_btn_", 2, 1), pause(0.5)});
    add(p, finish(4));
    return p;
}

Plan play5() {
    Plan p = open(5);
    const std::string hair = "p5_chr_hairs.png";
    // Each product is poured, worked in and rinsed before the next. No waitFor guards these
    // stages: the lather is scrubbed 8.5 s after the shampoo drag (3 + 5.5) and the conditioner
    // 9.5 s after its own. The worked-in layers are named as both tool and target, so the finger
    // scrubs them over themselves.
    add(p, {scrub("Play5", "p5_handSpray.png", hair, 200), pause(5.5), shot("activity5_shower"),
            drag("Play5", "p5_shampoo.png", hair), pause(3), shot("activity5_pouring"), pause(5.5),
            scrub("Play5", "p5_shampoo_hair.png", "p5_shampoo_hair.png", 180), pause(2.5),
            shot("activity5_shampoo"), scrub("Play5", "p5_handSpray.png", hair, 200), pause(3),
            drag("Play5", "p1_conditioner.png", hair), pause(9.5),
            scrub("Play5", "p5_conditioner_hair.png", "p5_conditioner_hair.png", 180), pause(2.5),
            scrub("Play5", "p5_handSpray.png", hair, 200), pause(2), shot("activity5_drops"),
            rub("Play5", "p5_towel.png", "p5_water.png"), pause(2.5)});
    add(p, finish(5));
    return p;
}

Plan play6() {
    Plan p = open(6);
    add(p, {tap("Play6", "p6_apran_1.png"), pause(0.6), shot("activity6_pockets")});
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // Item and outline have different names here, so the ordinary choice of target is enough.
        p.push_back(drag("Play6", "p6_item_" + n + ".png", "p6_item_shade_" + n + ".png", 0.4));
        p.push_back(pause(0.2));
    }
    add(p, {pause(1), shot("activity6_pockets_done"), pause(1.5), tap("Play6", "p6_mobile.png"),
            pause(1), shot("activity6_phone"), tap("Play6", "p6_unlock_btn.png"), pause(0.6),
            tap("Play6", "p6_button_2.png"), pause(2.2), tap("Play6", "p6_btn_1.png"), pause(0.6),
            shot("activity6_catalogue"),
            // The third hair style costs 100: bought.
            item("Play6", "p6_btn_", 1, 3), waitFor("Play6", "c_coin_buy.png"), pause(1),
            tap("Play6", "c_coin_buy.png"), pause(1), item("Play6", "p6_btn_", 1, 1), pause(1.5),
            tap("Play6", "p6_btn_2.png"), pause(0.6),
            item("Play6", "p6_btn_", 2, 1), pause(0.5)});
    add(p, finish(6));
    return p;
}

Plan play7() {
    Plan p = open(7);
    add(p, {drag("Play7", "p7_cake.png", "p7_plate.png"), pause(1.5),
            drag("Play7", "p7_baloon_1.png", "p7_chr.png"), pause(1.5), shot("activity7_balloon"),
            tap("Play7", "p7_juicer.png")});
    // Skips the pouring picture and takes the full jar, the reverse of activity 3.
    add(p, blender("Play7", "p7_fruit2.png", "", "activity7_blender"));
    add(p, {pause(1.5), shot("activity7_mixing"), pause(2), tap("Play7", "p7_btn_1.png"), pause(0.5),
            shot("activity7_bibs"), tap("Play7", "p7_btn_3.png"), pause(1)});
    add(p, finish(7));
    return p;
}

Plan play8() {
    Plan p = open(8);
    for (int plate = 1; plate <= 11; ++plate) {
        // The mud has the same name on every plate, so the plate's own number is what shows that
        // the next one has arrived.
        p.push_back(waitFor("Play8", "p8_plate_" + std::to_string(plate) + ".png"));
        p.push_back(pause(0.5));
        p.push_back(rub("Play8", "p8_brush.png", "p1_mud_3.png"));
        // Taken before the 4 s pause, while the first plate is still the current one; one picture
        // stands for all eleven.
        if (plate == 1) p.push_back(shot("activity8_clean"));
        p.push_back(pause(4));
    }
    p.push_back(pause(1));
    add(p, finish(8));
    return p;
}
}  // namespace

Plan route(bool fromHome) {
    Plan p;
    // Only a launch passes through the splash, so a repeat from Home would wait for it in vain.
    if (!fromHome) add(p, {waitFor("SplashScene", ""), shot("splash")});
    // Home's picture once the characters have flown in and the play button has grown (6.4 s in).
    add(p, {waitFor("Home", ""), pause(6.5), shot("home"), {K::FreshStore, "Home", "", ""},
            tap("Home", "h_play.png"), waitFor("Selection1", "s1_btn_8.png"), pause(4.5),
            shot("selection")});
    // Activity 4 second, while the coins are too few for its dearer item.
    for (auto* play : {play1, play4, play2, play3, play5, play6, play7, play8}) add(p, play());
    // Home again; its exit dialog opened and closed with "no".
    add(p, {{K::Back, "Selection1", "", ""}, waitFor("Home", "h_play.png"), pause(1),
            {K::Back, "Home", "", ""}, waitFor("Home", "e_btn_no.png"), pause(0.5), shot("home_exit"),
            tap("Home", "e_btn_no.png"), pause(1), waitFor("Home", "h_play.png")});
    return p;
}

}  // namespace autoplay
