// Home: its node table, the intro timings, the buttons, the music toggle and
// the exit dialog.
#include <functional>
#include <optional>

#include "MenusFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/common/ProcessExit.h"
#include "game/common/SceneFlow.h"
#include "support/NodeTable.h"

using engine::Node;
using engine::Point;
using testing_support::expectNodeTable;

namespace {

class HomeTest : public testing_support::MenusFixture {
protected:
    // Besides giving the answer, each call checks that the panel, the shade and the flag agree
    // with the menu, so a half-open dialog fails the test wherever this is used.
    bool dialogOpen() const {
        Home* h = home();
        bool shown = h->exitMenu->isVisible();
        EXPECT_EQ(h->exitPanel->isVisible(), shown);
        EXPECT_EQ(h->exitShade->isVisible(), shown);
        EXPECT_EQ(h->exitDialogShown, shown);
        return shown;
    }
};

TEST_F(HomeTest, BuildsEveryNodeOfItsTable) {
    // Has to come before startHome(), since the items' visibility is settled on entry.
    setMusicState(0);  // so that the mute item shows
    Home* h = startHome();
    // Some start values look odd but are needed: the "more item" has opacity 0 because the
    // animation is drawn in its place, and "play" has scale 0 until the intro lets it grow. The
    // dialog's buttons are listed as visible although the dialog is closed, as it is the menu
    // around them that is hidden.
    expectNodeTable({
        {"character 1", h->character1, "h_chr_1.png", {1348, 320}, 15, h, true, 255, 1},
        {"character 2", h->character2, "h_chr_2.png", {-252, 320}, 15, h, true, 255, 1},
        {"eyes 1", h->eyes1, "h_eyes_open.png", {1348, 320}, 16, h, true, 255, 1},
        {"eyes 2", h->eyes2, "h_eyes1_open.png", {-252, 320}, 16, h, true, 255, 1},
        {"hearts", h->hearts, "p_hearts.plist", {568, 270}, 15, h, true, 255, 1},
        {"play ring", h->playRing, "h_play_round.png", {548, -1680}, 20, h, true, 255, 1},
        {"more frame", h->moreGamesFrame, "h_more.png", {278, 90}, 20, h, true, 255, 1.2f},
        {"more anim", h->moreGamesAnimation, "h_moreGames1.png", {278, 90}, 50, h, true, 255, 1},
        {"sound", h->soundItem, "h_sound.png", {768, 540}, 25, h, true, 255, 1},
        {"mute", h->muteItem, "h_mute.png", {768, 540}, 25, h, true, 255, 1},
        {"more item", h->moreGamesItem, "h_moreGames1.png", {278, 90}, 50, h, true, 0, 1},
        {"rate", h->rateItem, "h_rate.png", {128, 90}, 50, h, true, 255, 1},
        {"title", h->titleItem, "h_name.png", {328, 550}, 50, h, true, 255, 1},
        {"play", h->playItem, "h_play.png", {580, 270}, 50, h, true, 255, 0},
        {"shade", h->exitShade, "e_overlay_black.png", {548, 320}, 512, h, false, 200, 1},
        {"panel", h->exitPanel, "e_overlay.png", {548, 320}, 513, h, false, 255, 1},
        {"yes", h->yesItem, "e_btn_yes.png", {443, 148}, 515, h, true, 255, 1},
        {"no", h->noItem, "e_btn_no.png", {653, 148}, 515, h, true, 255, 1},
        {"icon 1", h->iconItems[0], "e_icon_1.PNG", {438, 488}, 515, h, true, 255, 1},
        {"icon 2", h->iconItems[1], "e_icon_2.png", {658, 488}, 515, h, true, 255, 1},
        {"icon 3", h->iconItems[2], "e_icon_3.png", {438, 298}, 515, h, true, 255, 1},
        {"icon 4", h->iconItems[3], "e_icon_4.png", {658, 298}, 515, h, true, 255, 1},
    });
    EXPECT_FALSE(h->exitMenu->isVisible());
    EXPECT_FALSE(h->hearts->isActive());
    EXPECT_FALSE(h->exitDialogShown || h->backKeyBusy || h->nameBusy);
    // The background is looked up by its image, unlike the nodes above, which are reached through
    // Home's own members.
    Node* bg = findByImage("h_bg.png");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->position(), Point(548, 320));
    EXPECT_EQ(bg->localZOrder(), 0);

    // The main menu's items in their order; the mute item lies over the sound item.
    const auto& main = h->playItem->parent()->children();
    // An ASSERT, because the lines below index the list up to 3.
    ASSERT_EQ(main.size(), 4u);
    EXPECT_EQ(main[0].get(), h->moreGamesItem);
    EXPECT_EQ(main[1].get(), h->rateItem);
    EXPECT_EQ(main[2].get(), h->titleItem);
    EXPECT_EQ(main[3].get(), h->playItem);
    auto* soundMenu = dynamic_cast<engine::Menu*>(h->soundItem->parent());
    ASSERT_NE(soundMenu, nullptr);
    // Both items are at {768, 540} and both are visible while the music is off, so the order
    // decides which one gets the tap.
    EXPECT_EQ(soundMenu->itemAt({768, 540}), h->muteItem);
}

TEST_F(HomeTest, DrawsItsNodesInZThenCreationOrder) {
    Home* h = startHome();
    // The whole list is compared, so an added or missing child fails the test too. Menu items are
    // children of their menu, which is why the two menus stand here in place of their items. Among
    // equal z values the earlier created node comes first, as with the two characters and the
    // hearts.
    std::vector<Node*> expected = {
        findByImage("h_bg.png"),                                       // 0
        h->character1, h->character2, h->hearts,                       // 15
        h->eyes1, h->eyes2,                                            // 16
        h->playRing, h->moreGamesFrame,                                // 20
        h->soundItem->parent(),                                        // 25
        h->moreGamesAnimation, h->playItem->parent(),                  // 50: the menu lies on top
        h->exitShade, h->exitPanel, h->exitMenu,                       // 512, 513, 515
    };
    std::vector<Node*> actual;
    for (auto& c : h->children()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);
}

// ---- exit dialog ----

TEST_F(HomeTest, BackTwiceWithinOneSecondOpensTheDialogAndKeepsItOpen) {
    startHome();
    back();
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(home()->backKeyBusy);
    frames(59);
    back();  // 0.983 s later: ignored
    EXPECT_TRUE(dialogOpen());
    // The ignored press is silent as well: the one click belongs to the first press.
    EXPECT_EQ(countEffect("m_click.mp3"), 1);
    frames(1);  // 1.0 s: the next press counts again
    EXPECT_FALSE(home()->backKeyBusy);
    back();
    // The back key toggles, so a press that counts closes an open dialog.
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(countEffect("m_click.mp3"), 2);
}

TEST_F(HomeTest, BackWaitBackOpensThenClosesTheDialog) {
    startHome();
    back();
    EXPECT_TRUE(dialogOpen());
    // Longer than the one second during which further presses are ignored; otherwise the next
    // press would do nothing.
    advance(1.2);
    back();
    EXPECT_FALSE(dialogOpen());
    advance(1.2);
    back();
    EXPECT_TRUE(dialogOpen());
}

TEST_F(HomeTest, OnlyTheBackKeyCounts) {
    startHome();
    // Sent straight to the director rather than through back(), to show that another key code
    // changes neither the dialog nor the busy flag and makes no sound.
    director().keyReleased(4);
    EXPECT_FALSE(dialogOpen());
    EXPECT_FALSE(home()->backKeyBusy);
    EXPECT_TRUE(effects().empty());
}

TEST_F(HomeTest, HiddenDialogTakesNoTaps) {
    int exits = 0;
    // Stands in for the real exit, which would end the test process.
    setProcessExitHandler([&](int) { ++exits; });
    startHome();
    // The item is still at its place inside the hidden menu, so this tap lands right on it and
    // must be refused.
    tapOn(home()->yesItem);
    tapOn(home()->iconItems[0]);
    // The handler holds a reference to a local variable, so it is removed before the test returns.
    setProcessExitHandler({});
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_FALSE(log().contains("back press"));
    EXPECT_EQ(countHost("OpenIcon1"), 0);
}

TEST_F(HomeTest, NoClosesTheDialog) {
    startHome();
    back();
    frames(10);
    // Drops what opening the dialog may have logged, so the "back press" found below comes from
    // the No button.
    log().clear();
    tapOn(home()->noItem);
    EXPECT_FALSE(dialogOpen());
    // One click from the back key and one from the No button.
    EXPECT_EQ(countEffect("m_click.mp3"), 2);
    EXPECT_TRUE(log().contains("back press"));
    EXPECT_EQ(runningClass(), "Home");
}

TEST_F(HomeTest, YesEndsTheDirectorAndExitsWithStatusZero) {
    std::vector<int> statuses;
    bool endedFirst = false;
    setProcessExitHandler([&](int status) {
        // Noted inside the handler, because only there can the order be seen: the director must
        // already have ended when the exit is asked for.
        endedFirst = director().hasEnded();
        statuses.push_back(status);
    });
    startHome();
    back();
    frames(10);
    tapOn(home()->yesItem);
    setProcessExitHandler({});
    EXPECT_EQ(statuses, std::vector<int>{0});
    EXPECT_TRUE(endedFirst);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_TRUE(log().contains("back press"));
    EXPECT_EQ(countEffect("m_click.mp3"), 2);
}

TEST_F(HomeTest, IconsOpenTheirPromotionsAndKeepTheDialogOpen) {
    startHome();
    back();
    frames(10);
    const char* expected[4] = {"OpenIcon1", "OpenIcon2", "OpenIcon3", "OpenIcon4"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i]);
        // Leaves only this icon's message to compare. The "showAppLink" sent 0.2 s after entry
        // falls within this loop and would otherwise turn up in the list.
        host().messages.clear();
        tapOn(home()->iconItems[i]);
        EXPECT_EQ(hostMessages(), std::vector<std::string>{expected[i]});
        EXPECT_TRUE(dialogOpen());
        frames(30);
    }
    // One click for the back key that opened the dialog and one for each of the four icons. The
    // key itself logs no "back press", so that count is 4.
    EXPECT_EQ(countEffect("m_click.mp3"), 5);
    EXPECT_EQ(countLog("back press"), 4);
}

TEST_F(HomeTest, IconsPulse) {
    Home* h = startHome();
    for (auto* icon : h->iconItems) EXPECT_EQ(icon->numberOfRunningActions(), 1);
    advance(1.0);
    // The pulse shrinks to 0.9 in the first second and grows to 1.1 in the next.
    for (auto* icon : h->iconItems) EXPECT_FLOAT_EQ(icon->scale(), 0.9f);
    advance(1.0);
    for (auto* icon : h->iconItems) EXPECT_FLOAT_EQ(icon->scale(), 1.1f);
}

TEST_F(HomeTest, OpenDialogLeavesTheOtherButtonsWorking) {
    startHome();
    back();
    // Kept at 10 frames on purpose: "showAppLink" goes out 12 frames after entry and would add a
    // third message to the list checked below.
    frames(10);
    tapOn(home()->rateItem);
    tapOn(home()->moreGamesItem);
    tapOn(home()->soundItem);  // music on: the sound item turns it off
    EXPECT_EQ(hostMessages(), (std::vector<std::string>{"rateUs", "moreGames"}));
    EXPECT_EQ(getMusicState(), 0);
    EXPECT_TRUE(dialogOpen());
}

// ---- music ----

TEST_F(HomeTest, MusicOffOnEntryStillStartsMusicAndShowsMute) {
    setMusicState(0);
    Home* h = startHome();
    // Checked before call 0 is read, as an empty list has no such element.
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls()[0].what, "music-loop");
    EXPECT_EQ(audio().calls()[0].file, "m_bg.mp3");
    EXPECT_TRUE(h->muteItem->isVisible());
    EXPECT_TRUE(h->soundItem->isVisible());

    // Empties the record so that the indexes below count from this tap.
    audio().clear();
    tapOn(h->soundItem);  // the mute item lies on top
    EXPECT_EQ(getMusicState(), 1);
    EXPECT_FALSE(h->muteItem->isVisible());
    EXPECT_TRUE(h->soundItem->isVisible());
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].what, "effect");
    EXPECT_EQ(audio().calls()[0].file, "m_click.mp3");
    EXPECT_EQ(audio().calls()[1].what, "music");  // once, not looped
    EXPECT_EQ(audio().calls()[1].file, "m_bg.mp3");

    audio().clear();
    tapOn(h->soundItem);
    EXPECT_EQ(getMusicState(), 0);
    EXPECT_TRUE(h->muteItem->isVisible());
    // On entry with the music off both items were visible; after a tap only one of them is. The
    // tap that turns the music off therefore hides the sound item as well as showing the mute
    // item.
    EXPECT_FALSE(h->soundItem->isVisible());
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[1].what, "stop-music");
}

TEST_F(HomeTest, MusicOnEntryLoopsAndTheFirstTapTurnsItOff) {
    Home* h = startHome();
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls()[0].what, "music-loop");
    EXPECT_FALSE(h->muteItem->isVisible());
    // The mute item is hidden this time, so the tap reaches the sound item itself.
    tapOn(h->soundItem);
    EXPECT_EQ(getMusicState(), 0);
    EXPECT_TRUE(h->muteItem->isVisible());
    EXPECT_FALSE(audio().isMusicPlaying());
}

// ---- title, rate, more games ----

TEST_F(HomeTest, TitleTapsDuringItsBounceOnlyClick) {
    Home* h = startHome();
    tapOn(h->titleItem);
    EXPECT_TRUE(h->nameBusy);
    // Six frames are 0.1 s, the middle of the 0.2 s bounce, where the title is at its smallest.
    frames(6);
    EXPECT_FLOAT_EQ(h->titleItem->scale(), 0.85f);
    tapOn(h->titleItem);
    frames(5);
    tapOn(h->titleItem);
    // The first tap gives the click and the name; the two taps during the bounce add only a click
    // each, which makes four sounds.
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_name.mp3", "m_click.mp3", "m_click.mp3"}));
    frames(1);  // 0.2 s after the first tap: the bounce is over
    EXPECT_FALSE(h->nameBusy);
    EXPECT_FLOAT_EQ(h->titleItem->scale(), 1.0f);
    tapOn(h->titleItem);
    // Once the busy flag is clear, the name is spoken again.
    EXPECT_EQ(countEffect("m_name.mp3"), 2);
}

TEST_F(HomeTest, RateAndMoreGamesSendTheirCommands) {
    Home* h = startHome();
    frames(12);  // past "promo"
    host().messages.clear();
    tapOn(h->rateItem);
    tapOn(h->moreGamesItem);  // invisible, under the animation, still tappable
    EXPECT_EQ(hostMessages(), (std::vector<std::string>{"rateUs", "moreGames"}));
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_click.mp3"}));
}

// ---- intro ----

TEST_F(HomeTest, PromoIsSentPointTwoSecondsAfterEveryVisit) {
    startHome();
    // At 60 frames a second, 11 frames are 0.183 s and the twelfth completes the 0.2 s.
    frames(11);
    EXPECT_TRUE(hostMessages().empty());
    frames(1);
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"showAppLink"});

    // Into an activity and back with its back key: Home is created anew.
    director().replaceScene(flow::activity(1).get(), 1.0);
    // Waits out the one-second transition, so the back key is pressed when the activity has fully
    // taken over.
    advance(1.0);
    back();
    ASSERT_EQ(runningClass(), "Home");
    frames(11);
    // The count is still that of the first visit; the new Home sends its own message one frame
    // later.
    EXPECT_EQ(countHost("showAppLink"), 1);
    frames(1);
    EXPECT_EQ(countHost("showAppLink"), 2);
}

TEST_F(HomeTest, CharactersAndEyesFlyInBetweenTwoAndThreeSeconds) {
    Home* h = startHome();
    struct Row { Node* node; Point start, end; };
    // Each pair of eyes has the same start and end as its character, so the face stays together
    // during the flight.
    const Row rows[] = {
        {h->character1, {1348, 320}, {968, 220}},
        {h->eyes1, {1348, 320}, {968, 220}},
        {h->character2, {-252, 320}, {858, 220}},
        {h->eyes2, {-252, 320}, {858, 220}},
    };
    until(at(2.0));
    for (const auto& r : rows) EXPECT_EQ(r.node->position(), r.start);
    // Halfway through an even flight each node is at the mean of its two points. For character 1
    // that is (1348 + 968) / 2 = 1158 across and (320 + 220) / 2 = 270 up; for character 2 it is
    // 303 across.
    until(at(2.5));
    for (const auto& r : rows) {
        EXPECT_NEAR(r.node->position().x, (r.start.x + r.end.x) / 2, 0.01);
        EXPECT_NEAR(r.node->position().y, (r.start.y + r.end.y) / 2, 0.01);
    }
    until(at(3.0));
    for (const auto& r : rows) EXPECT_EQ(r.node->position(), r.end);
}

TEST_F(HomeTest, EyesBlink) {
    Home* h = startHome();
    // One frame past the mark, so the test does not hang on which side of 0.2 s the image changes.
    until(at(0.2) + 1);
    EXPECT_EQ(h->eyes1->imageName(), "h_eyes_closed.png");
    EXPECT_EQ(h->eyes2->imageName(), "h_eyes1_closed.png");
    until(at(0.4) + 1);
    EXPECT_EQ(h->eyes1->imageName(), "h_eyes_open.png");
    EXPECT_EQ(h->eyes2->imageName(), "h_eyes1_open.png");
}

TEST_F(HomeTest, MoreGamesAnimationShowsImageKAfterHalfASecondTimesK) {
    Home* h = startHome();
    EXPECT_EQ(h->moreGamesAnimation->imageName(), "h_moreGames1.png");
    for (int k = 1; k <= 16; ++k) {
        // The seven images repeat: k = 7 gives image 7, k = 8 gives image 1 again and k = 16 gives
        // image 2. Sixteen steps thus cover the wrap twice.
        int image = (k - 1) % 7 + 1;
        std::string expected = "h_moreGames" + std::to_string(image) + ".png";
        until(at(0.5 * k) - 1);
        // For k = 1 the formula below would ask for image 0, which is not in the cycle; the first
        // image is checked before the loop instead.
        if (k > 1) {
            std::string before = "h_moreGames" + std::to_string((k - 2) % 7 + 1) + ".png";
            EXPECT_EQ(h->moreGamesAnimation->imageName(), before) << "just before step " << k;
        }
        until(at(0.5 * k));
        EXPECT_EQ(h->moreGamesAnimation->imageName(), expected) << "step " << k;
    }
    // Only the animation node changes its picture. The tappable item beneath it keeps the first
    // image.
    EXPECT_EQ(h->moreGamesItem->normalImageName(), "h_moreGames1.png");
}

TEST_F(HomeTest, PlayRingRisesSpinsThenThePlayButtonGrows) {
    Home* h = startHome();
    // The ring waits until 2.0 s, rises until 3.0 s and has turned by 180 degrees at 5.1 s. The
    // play button starts to grow at 5.9 s and is full size half a second later, so at 6.15 s it is
    // at 0.5.
    until(at(2.0));
    EXPECT_EQ(h->playRing->position(), Point(548, -1680));
    until(at(3.0));
    EXPECT_EQ(h->playRing->position(), Point(568, 270));
    until(at(5.1));
    EXPECT_NEAR(h->playRing->rotation(), 180, 0.01);
    until(at(5.9));
    EXPECT_FLOAT_EQ(h->playItem->scale(), 0);
    until(at(6.15));
    EXPECT_NEAR(h->playItem->scale(), 0.5, 1e-4);
    until(at(6.4));
    EXPECT_FLOAT_EQ(h->playItem->scale(), 1);
    // A later look shows that the button stays at full size.
    advance(2.0);
    EXPECT_FLOAT_EQ(h->playItem->scale(), 1);
}

// ---- play ----

TEST_F(HomeTest, PlayBeforeItShowsDoesNothing) {
    Home* h = startHome();
    // Just before the button starts to grow at 5.9 s, so its scale is still 0 and the tap finds
    // nothing there.
    until(at(5.8));
    tap(580, 270);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(h->playItem->isEnabled());
    // Long enough for a wrongly started departure to show, as a real one changes the scene 2.5 s
    // after the tap.
    advance(5.0);
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_FALSE(director().isFading());
}

TEST_F(HomeTest, PlayAtSixSecondsLeadsToSelectionAfterItsPressAnimation) {
    Home* h = startHome();
    // A weak pointer, so the test can see when Home is destroyed without keeping it alive itself.
    engine::WeakPtr<engine::Layer> homeLayer(h);
    until(at(6.0));
    // At 6.0 s the button is 0.1 s into its half second of growth, about scale 0.2. It can be
    // tapped before it is full size.
    ASSERT_GT(h->playItem->scale(), 0.1f);
    ASSERT_LT(h->playItem->scale(), 0.5f);
    tap(580, 270);
    EXPECT_EQ(effects(), (std::vector<std::string>{"m_click.mp3", "m_play.mp3"}));
    EXPECT_FALSE(h->playItem->isEnabled());
    tap(580, 270);  // disabled: no second tap
    EXPECT_EQ(countEffect("m_play.mp3"), 1);

    frames(12);  // 0.2 s: squeezed sideways
    EXPECT_NEAR(h->playRing->scaleX(), 0.9, 1e-4);
    EXPECT_NEAR(h->playRing->scaleY(), 1.0, 1e-4);
    // With the 12 frames above this makes 42 frames, or 0.7 s since the tap.
    frames(12 + 18);  // 0.7 s: the hearts restart
    EXPECT_TRUE(h->hearts->isActive());
    host().messages.clear();
    tapOn(h->rateItem);  // the other buttons still work while Home is leaving
    EXPECT_EQ(hostMessages(), std::vector<std::string>{"rateUs"});
    // Stops one frame short of 2.5 s after the tap, so the single frame that follows must bring
    // the change of scene.
    until(at(6.0 + 2.5) - 1);
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_FALSE(director().isFading());
    frames(1);
    EXPECT_EQ(runningClass(), "Selection1");
    EXPECT_TRUE(director().isFading());
    // Home stopped its own actions before it left.
    EXPECT_EQ(h->moreGamesAnimation->numberOfRunningActions(), 0);
    EXPECT_EQ(h->eyes1->numberOfRunningActions(), 0);
    until(at(6.0 + 3.5) - 1);
    EXPECT_TRUE(director().isFading());
    frames(1);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(runningClass(), "Selection1");
    // The fade has let go of the old scene, and with its actions stopped nothing else keeps Home
    // alive.
    EXPECT_TRUE(homeLayer.expired());
}

}  // namespace
