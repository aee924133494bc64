#pragma once
// Activity 2's gestures: litter into the dustbin, the towel over the stains
// and the chair parts onto the chair, driven the way a child does.
#include <vector>

#include "FrameFixture.h"
#include "game/activities/Play2.h"

namespace testing_support {

class Play2Fixture : public FrameFixture<Play2> {
public:
    // Places the activity 2 layout gives its pieces (design points).
    static inline const engine::Point kTrash[Play2::kTrash] = {{218, 70}, {118, 120}, {548, 90}, {148, 200},
                                                               {228, 220}, {748, 70}, {818, 200}};
    static inline const engine::Point kBin{968, 100};
    static inline const engine::Point kTowelHome{968, 320};
    static inline const engine::Point kStains[Play2::kMud] = {{718, 390}, {798, 420}, {218, 420}, {218, 450},
                                                              {328, 420}};
    // A point over each stain that no other stain covers (stains 2, 3 and 4 overlap).
    static inline const engine::Point kStainAlone[Play2::kMud] = {{718, 390}, {820, 420}, {218, 390},
                                                                  {218, 480}, {350, 420}};
    static inline const engine::Point kPartHome[Play2::kParts] = {{138, 500}, {138, 370}, {138, 245}, {138, 140}};
    static inline const engine::Point kChair{678, 300};
    // From the last stain to the chair's parts showing: the towel waits 1.5 s,
    // leaves in 1 s, 2.1 s pass, the popup grows in 0.5 s.
    static constexpr double kStainsToParts = 1.5 + 1.0 + 2.1 + 0.5;
    // A piece over the bin drops in 0.2 s, jumps out in 0.5 s and falls back in 0.5 s.
    static constexpr double kBinning = 0.2 + 0.5 + 0.5;

    Play2* play2() const { return activity(); }

    // Presses at `grab`, then one move per frame through `path`, releasing at
    // the last point unless `release` is false.
    void dragTo(engine::Point grab, const std::vector<engine::Point>& path, bool release = true) {
        down(grab.x, grab.y);
        for (engine::Point p : path) {
            frames(1);
            move(p.x, p.y);
        }
        if (release) {
            engine::Point last = path.empty() ? grab : path.back();
            up(last.x, last.y);
        }
    }

    // Piece i from its place into the bin; waits until it has fallen in.
    void binPiece(int i) {
        dragTo(kTrash[i], {kBin});
        advance(kBinning);
    }
    // All seven pieces; the towel has then slid in and rests at its place.
    void binAllLitter() {
        for (int i = 0; i < Play2::kTrash; ++i) binPiece(i);
        frames(1);  // stage 2 begins
        advance(1.2);
    }

    // `moves` rubbing moves with the held towel at `at`, wiggling a point.
    void rub(engine::Point at, int moves) {
        for (int i = 0; i < moves; ++i) {
            frames(1);
            move(at.x + float(i % 2), at.y);
        }
    }
    // Takes the towel where it rests and rubs each stain listed until it goes.
    void wipe(const std::vector<int>& stains, bool release = true) {
        down(kTowelHome.x, kTowelHome.y);
        for (int i : stains) rub(kStainAlone[i], 23);
        if (release) up(kTowelHome.x, kTowelHome.y);
    }
    // Every stain, then waits for the chair's close-up to show its parts.
    void wipeAllStains() {
        wipe({0, 1, 2, 3, 4});
        advance(kStainsToParts);
    }
    // Part i from its place onto the chair.
    void placePart(int i) { dragTo(kPartHome[i], {kChair}); }

    // The whole activity as a child plays it, up to the next arrow.
    void playThrough() {
        binAllLitter();
        wipeAllStains();
        for (int i = 0; i < Play2::kParts; ++i) placePart(i);
        advance(0.8 + 0.9);
    }
};

}  // namespace testing_support
