// A touch the system cancels (the app leaves mid-drag) ends like a release in
// every scene that follows a finger: whatever it held goes home or is let
// go, the touch lock opens, and the next touch works as usual.
#include <functional>
#include <optional>
#include <string>

#include "game/activities/Play1Fixture.h"
#include "game/activities/Play2Fixture.h"
#include "game/activities/Play3Fixture.h"
#include "game/activities/Play4Fixture.h"
#include "game/activities/Play5Fixture.h"
#include "game/activities/Play6Fixture.h"
#include "game/activities/Play7Fixture.h"
#include "game/activities/Play8Fixture.h"
#include "game/common/TouchHandlers.h"
#include "game/minigames/MiniGameFixture.h"
#include "support/GameFixture.h"

using engine::Layer;
using engine::Node;
using engine::Point;

namespace {

using F = testing_support::GameFixture;
using P1 = testing_support::Play1Fixture;
using P2 = testing_support::Play2Fixture;
using P3 = testing_support::Play3Fixture;
using P4 = testing_support::Play4Fixture;
using P5 = testing_support::Play5Fixture;
using P6 = testing_support::Play6Fixture;
using P7 = testing_support::Play7Fixture;
using P8 = testing_support::Play8Fixture;
using MG = testing_support::MiniGameFixture;

// What a row reads off its scene: the node taken (none for a gesture that
// moves nothing of its own), where it belongs, and whether anything is
// still in use (held, locked, a swipe in progress).
struct Probe {
    Node* node;
    Point home;
    bool inUse;
};

// One case of the parameterized test at the end. grab is where the finger lands and carry is where
// it is when the touch ends, so carry has to be a spot where letting go finishes nothing: the test
// expects the tool home again and no coins paid.
struct Row {
    const char* name;
    engine::Ptr<engine::Scene> (*make)();
    std::function<void(F&)> reach;  // brings the tool within reach
    Point grab, carry;
    std::function<Probe(Layer&)> read;
    // Rows that leave this out get the default point; std::nullopt skips that part of the test.
    std::optional<Point> elsewhere = Point{548, 610};  // a touch that takes nothing
};

// Builds a row for a scene whose tool is a DraggedTool. The pick function finds the tool anew on
// each read, since the scene does not exist yet when the row is made. The home is also asked of
// the tool at that moment, so the row follows a home that changes during play.
template <class A>
Row tool(const char* name, Point grab, Point carry, std::function<DraggedTool&(A&)> pick,
         std::function<void(F&)> reach = {}) {
    return {name, &A::createScene, std::move(reach), grab, carry, [pick](Layer& l) {
                A& a = dynamic_cast<A&>(l);
                DraggedTool& t = pick(a);
                // Either sign counts as in use: a tool let go while the touch lock stays shut
                // would still block the next touch.
                return Probe{t.node(), t.home(), t.held() || a.frame.touchLock.locked()};
            }};
}

// Litter has no DraggedTool to ask, so the caller's home point serves both as the grab point and
// as the place the piece must return to. Only piece 0 is read, so home has to be that piece's own
// spot.
template <class A>
Row litterPiece(const char* name, Point home, std::function<void(F&)> reach = {}) {
    return {name, &A::createScene, std::move(reach), home, {400, 200}, [home](Layer& l) {
                A& a = dynamic_cast<A&>(l);
                return Probe{a.cleanUp.litter.piece(0), home, a.cleanUp.litter.dragging() || a.frame.touchLock.locked()};
            }};
}

// Every piece of litter into the bin at `bin`; the towel then slides in.
template <size_t N>
std::function<void(F&)> binAll(const Point (&homes)[N], Point bin) {
    // Copied into a vector that the lambda then holds by value, as the lambda runs long after this
    // call, when the test reaches its row.
    std::vector<Point> pieces(std::begin(homes), std::end(homes));
    return [pieces, bin](F& f) {
        for (Point p : pieces) {
            // Each piece gets its own drag and 1.2 s to settle before the next one is touched.
            f.dragFrom(p, {bin});
            f.advance(1.2);
        }
        f.frames(1);
        f.advance(1.5);
    };
}


std::function<void(F&)> waitFor(double seconds) {
    return [seconds](F& f) { f.advance(seconds); };
}

// One move a frame at `at`, wiggling a point.
void rub(F& f, Point at, int moves) {
    // The x offset goes 0, 1, 0, 1, so each move differs from the one before it. Three moves at x
    // = 300 land on 300, 301 and 300. The frame comes first, which gives the scene time to run
    // between moves.
    for (int i = 0; i < moves; ++i) {
        f.frames(1);
        f.move(at.x + float(i % 2), at.y);
    }
}

// Activity 1: the mud blown away, then the bits picked, the cap on and the plate open.
void mudGone(F& f) {
    // One press lasts through all the mud spots, with 23 moves on each. The points are finger
    // positions worked out from the spots, because the air does not come out under the finger.
    f.down(P1::kDryerAtStart.x, P1::kDryerAtStart.y);
    for (Point m : P1::kMud) rub(f, P1::fingerForAir(m), 23);
    f.up(P1::kDryerAtStart.x, P1::kDryerAtStart.y);
    f.frames(1);
}
// Runs mudGone first and goes on from there. The tweezer visits the bits in one drag, again with
// finger positions rather than tip positions, and the cap is tapped before the plate.
void plateOpen(F& f) {
    mudGone(f);
    std::vector<Point> path;
    for (Point b : P1::kBits) path.push_back(P1::fingerForTip(b));
    f.dragFrom(P1::kTweezerHome, path);
    f.advance(2.5);
    f.tap(P1::kCapTool.x, P1::kCapTool.y);
    f.frames(1);
    f.tap(P1::kPlateTool.x, P1::kPlateTool.y);
    f.advance(0.4);
}

// Activity 3: the blood pressure taken (the syringe may be picked up), the
// injection (the medicine and the juice tool), the blender open, the juice made.
void cuffDone(F& f) {
    f.tap(P3::kTool[Play3::Cuff].x, P3::kTool[Play3::Cuff].y);
    // The extra second puts the end of the cuff's run clearly behind, so the syringe can be taken
    // next.
    f.advance(P3::kCuffTime + 1);
}
// The activity 3 helpers form a chain: each one calls the helper for the stage before it and adds
// a single stage. A row picks the link after which its tool can be taken.
void injected(F& f) {
    cuffDone(f);
    f.dragFrom(P3::kTool[Play3::Syringe], {P3::kArm});
    f.advance(P3::kInjectionTime + 1);
}
void blenderOpen(F& f) {
    injected(f);
    f.tap(P3::kTool[Play3::JuiceTool].x, P3::kTool[Play3::JuiceTool].y);
    f.advance(P3::kPopupTime);
}
void pour(F& f, Point item) {
    f.dragFrom(item, {P3::kJar});
    // Waits out the pour and then one more frame, so the next item is not touched on the very
    // frame the pour ends.
    f.advance(P3::kPourTime);
    f.frames(1);
}
void milkPoured(F& f) {
    blenderOpen(f);
    pour(f, P3::kMilk);
}
void juiceMade(F& f) {
    milkPoured(f);
    pour(f, P3::kSugar);
    // One fruit is enough here; the switch is tapped after it and the mixing time is waited out,
    // which brings the glass within reach.
    f.dragFrom(P3::kFruit[0], {P3::kJar});
    f.tap(P3::kSwitch.x, P3::kSwitch.y);
    f.advance(P3::kMixTime);
}

// Activity 5: every step before `s` done as a child does it.
std::function<void(F&)> stepsBefore(Play5::Step s) {
    // The step's value is used as an index into kPlays, so entries 0 to s - 1 are played and step
    // s itself is left untouched. For step 0 only the opening wait runs.
    return [s](F& f) {
        f.advance(1.5);
        for (int i = 0; i < s; ++i) {
            const P5::StepPlay& p = P5::kPlays[i];
            f.down(p.grab.x, p.grab.y);
            // The press is at the grab point but the rubbing happens at the work point, so the
            // first move carries the tool over.
            rub(f, p.work, p.moves);
            f.up(p.work.x, p.work.y);
            // Each step has its own wait, after which the next tool can be grabbed.
            f.advance(p.nextInReach);
        }
    };
}

// Activity 7: the balloon given, the blender open, milk and sugar poured.
void fruitsNext(F& f) {
    f.drag(P7::kBalloon, P7::kCharacter, 0.5);
    f.advance(P7::kDrop);
    f.tap(P7::kJuicer.x, P7::kJuicer.y);
    f.advance(P7::kBlenderOpen);
    // Milk goes in before sugar, and each pour is waited out before the next drag begins.
    for (Point item : {P7::kMilk, P7::kSugar}) {
        f.drag(item, P7::kJar, 0.5);
        f.advance(P7::kPour);
    }
}

// The reach functions only run the play that comes before the tool in question; rows without one
// can be played as soon as the scene runs.
std::vector<Row> rows() {
    return {
        tool<Play1>("activity 1 dryer", P1::kDryerAtStart, {300, 300}, [](Play1& a) -> DraggedTool& { return a.dryerTool; }),
        tool<Play1>("activity 1 tweezer", P1::kTweezerHome, {300, 150},
                    [](Play1& a) -> DraggedTool& { return a.tweezerTool; }, mudGone),
        tool<Play1>("activity 1 food", P1::kFood[0], {300, 560},
                    [](Play1& a) -> DraggedTool& { return a.foodTools[0]; }, plateOpen),
        litterPiece<Play2>("activity 2 litter", P2::kTrash[0]),
        tool<Play2>("activity 2 towel", P2::kTowelHome, {600, 150},
                    [](Play2& a) -> DraggedTool& { return a.cleanUp.towelTool; }, binAll(P2::kTrash, P2::kBin)),
        litterPiece<Play4>("activity 4 litter", P4::kTrashHome[0]),
        tool<Play4>("activity 4 towel", P4::kTowelHome, {300, 560},
                    [](Play4& a) -> DraggedTool& { return a.cleanUp.towelTool; }, binAll(P4::kTrashHome, P4::kBin)),
        tool<Play3>("activity 3 syringe", P3::kTool[Play3::Syringe], {300, 200},
                    [](Play3& a) -> DraggedTool& { return a.syringeTool; }, cuffDone),
        tool<Play3>("activity 3 medicine", P3::kTool[Play3::Medicine], {300, 200},
                    [](Play3& a) -> DraggedTool& { return a.medicineTool; },
                    injected),
        tool<Play3>("activity 3 blender milk", P3::kMilk, {700, 560},
                    [](Play3& a) -> DraggedTool& { return a.blender.milkTool; }, blenderOpen),
        tool<Play3>("activity 3 blender sugar", P3::kSugar, {700, 560},
                    [](Play3& a) -> DraggedTool& { return a.blender.sugarTool; }, milkPoured),
        tool<Play3>("activity 3 juice glass", P3::kGlass, {300, 560},
                    [](Play3& a) -> DraggedTool& { return a.glassTool; }, juiceMade),
        tool<Play5>("activity 5 shower", P5::kSprayStart, {300, 560},
                    [](Play5& a) -> DraggedTool& { return a.tools[Play5::Shower1]; }, stepsBefore(Play5::Shower1)),
        tool<Play5>("activity 5 shampoo", P5::kShampooPlace, {300, 560},
                    [](Play5& a) -> DraggedTool& { return a.tools[Play5::Shampoo]; }, stepsBefore(Play5::Shampoo)),
        tool<Play5>("activity 5 duster", P5::kDusterPlace, {300, 560},
                    [](Play5& a) -> DraggedTool& { return a.tools[Play5::Duster1]; }, stepsBefore(Play5::Duster1)),
        tool<Play5>("activity 5 towel", P5::kTowelPlace, {300, 560},
                    [](Play5& a) -> DraggedTool& { return a.tools[Play5::Towel]; }, stepsBefore(Play5::Towel)),
        tool<Play6>("activity 6 pocket item", P6::kItemHome[0], {300, 560},
                    [](Play6& a) -> DraggedTool& { return a.itemTools[0]; },
                    [](F& f) {
                        f.tap(P6::kApron.x, P6::kApron.y);
                        f.advance(2.0);
                    }),
        tool<Play7>("activity 7 cake", P7::kCake, {900, 560}, [](Play7& a) -> DraggedTool& { return a.cakeTool; }),
        tool<Play7>("activity 7 balloon", P7::kBalloon, {900, 560},
                    [](Play7& a) -> DraggedTool& { return a.balloonTool; }),
        tool<Play7>("activity 7 blender fruit", Blender::kFruitSpots[1], {900, 560},
                    [](Play7& a) -> DraggedTool& { return a.blender.fruitTools[1]; }, fruitsNext),
        {"activity 8 brush", &Play8::createScene, waitFor(1.5), /*where it rests*/ {768, 120}, {300, 500},
         [](Layer& l) {
             Play8& a = dynamic_cast<Play8&>(l);
             // The home given here is the let-go spot, not the {768, 120} where the brush is first
             // grabbed. The test takes it the second time from this home.
             return Probe{a.brush, P8::kBrushLetGo, a.brushTool.held() || a.frame.touchLock.locked()};
         }},
        {"mini-game 3 swipe", &miniPlay3::createScene, {}, MG::kStageSpot, {560, 400},
         [](Layer& l) {
             miniPlay3& g = dynamic_cast<miniPlay3&>(l);
             // A swipe moves no node, so there is no position to check. Either the holding flag or
             // a tool scale other than 1 marks it as still going on.
             return Probe{nullptr, {}, g.holding || g.currentTool()->scale() != 1.0f};
         }},
        {"mini-game 7 swipe", &miniPlay7::createScene, waitFor(2.5), {548, 630}, {300, MG::kParkY},
         [](Layer& l) { return Probe{nullptr, {}, dynamic_cast<miniPlay7&>(l).moving}; }, std::nullopt},
    };
}

// The helper's listener swallows what it claims and hands a cancel to the
// cancel handler, or without one to the release handler.
TEST(TouchHandlers, ACancelRunsTheCancelHandlerOrElseTheRelease) {
    testing_support::Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    std::vector<std::string> heard;
    auto under = Node::create();
    // This listener would claim the touch if it got one, so its silence shows that the node above
    // swallowed it. It sits at z 0, below the other node at z 1.
    listenForTouches(*under, {[&](const engine::Touch&) { heard.push_back("under began"); return true; }, {},
                              [&](const engine::Touch&) { heard.push_back("under ended"); }});
    scene->addChild(under, 0);
    auto over = Node::create();
    // Only three handlers are given, which leaves the cancel handler empty and sends the cancel to
    // the release handler.
    listenForTouches(*over, {[&](const engine::Touch&) { return true; }, {},
                             [&](const engine::Touch& t) {
                                 heard.push_back("ended at " + std::to_string(int(t.location.x)));
                             }});
    scene->addChild(over, 1);

    h.down(10, 10);
    // Cancelled at x = 40 after a press at x = 10, so the text "ended at 40" shows that the
    // handler gets the cancel's own location.
    h.cancel(40, 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"ended at 40"}));  // swallowed: the one below hears nothing

    heard.clear();
    // The first listener has to go before the second is added, or the node would have both.
    over->removeTouchListeners();
    listenForTouches(*over, {[&](const engine::Touch&) { return true; }, {},
                             [&](const engine::Touch&) { heard.push_back("ended"); },
                             [&](const engine::Touch&) { heard.push_back("cancelled"); }});
    h.down(10, 10);
    h.cancel(10, 10);
    // With both handlers set, a plain tap still ends in the release handler, so the list reads
    // "cancelled" and then "ended".
    h.tap(10, 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"cancelled", "ended"}));
}

class CancelledTouchTest : public testing_support::GameFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(CancelledTouchTest, EndsLikeAReleaseAndTheNextTouchWorks) {
    const Row& r = GetParam();
    run(r.make());
    // Calling an empty std::function throws, and several rows have no reach.
    if (r.reach) r.reach(*this);
    frames(1);
    Layer& scene = *layer();
    // Without this check, a tool already in use would let the "not taken" check pass though the
    // touch did nothing.
    ASSERT_FALSE(r.read(scene).inUse) << "in use before the touch";

    // Presses, then moves twice, 4 points apart, with frames between. It leaves the finger down,
    // so the caller must end the touch, at carry.x + 4 where the last move was.
    auto take = [&](Point grab) {
        down(grab.x, grab.y);
        frames(1);
        move(r.carry.x, r.carry.y);
        frames(1);
        move(r.carry.x + 4, r.carry.y);
    };
    // The default of -1 stands for a key not stored yet, so the comparison after the cancel also
    // catches a key that was newly written.
    const int coin = settings().getInt("coin", -1), winnings = settings().getInt("COINS", -1);
    take(r.grab);
    ASSERT_TRUE(r.read(scene).inUse) << "not taken";
    cancel(r.carry.x + 4, r.carry.y);
    // Gives the tool time to travel home before its position is compared.
    advance(2.0);
    Probe after = r.read(scene);
    EXPECT_FALSE(after.inUse) << "still in use after the cancel";
    EXPECT_EQ(settings().getInt("coin", -1), coin) << "a cancelled touch paid";
    EXPECT_EQ(settings().getInt("COINS", -1), winnings) << "a cancelled touch paid";
    if (after.node) {
        EXPECT_EQ(after.node->position(), after.home) << "not home after the cancel";
    }

    if (r.elsewhere) {  // a touch elsewhere carries nothing along
        down(r.elsewhere->x, r.elsewhere->y);
        move(r.elsewhere->x + 30, r.elsewhere->y - 30);
        up(r.elsewhere->x + 30, r.elsewhere->y - 30);
        advance(0.1);
        if (after.node) {
            EXPECT_EQ(after.node->position(), after.home) << "moved by a touch elsewhere";
        }
    }
    // The brush of activity 8 shows why: it is first grabbed at {768, 120} but afterwards rests at
    // its let-go spot. A swipe has no node and starts from its old grab point again.
    take(after.node ? after.home : r.grab);  // a tool is taken again where it now rests
    EXPECT_TRUE(r.read(scene).inUse) << "the next touch does not take it";
    up(r.carry.x + 4, r.carry.y);
    advance(2.0);
    EXPECT_FALSE(r.read(scene).inUse);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CancelledTouchTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             // GoogleTest accepts no spaces or dashes in a parameter name, so
                             // "mini-game 3 swipe" becomes "minigame3swipe". Row names must still
                             // differ once stripped. The cast keeps a negative char out of
                             // isalnum, where it would be undefined behaviour.
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
