#pragma once
// Litter the child drags into the dustbin: each piece wobbles where it lies,
// follows the finger 30 points above it, and once the finger is over the bin
// drops in with a spin: it jumps out of the bin's mouth (`onTop`) and falls
// back in, where it disappears (`onBinned`). A piece let go elsewhere goes
// home over 0.5 s and wobbles again. The touch lock stays closed from the
// pick until the piece is home or binned.
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/activities/DraggedTool.h"
#include "game/activities/TouchLock.h"

namespace engine {
class Sprite;
}

class Litter {
public:
    explicit Litter(TouchLock* lock) : lock_(lock) {}

    void setBin(engine::Rect dropZone, engine::Point binPoint) {
        binArea_ = dropZone;
        binPoint_ = binPoint;
    }
    // A piece at its home; its wobble starts.
    void add(engine::Sprite* piece, engine::Point home);

    // The first piece not yet binned whose current box holds `p` is taken,
    // with `sound`, when no piece is dragged and the lock is open; -1 if none.
    int take(engine::Point p, const char* sound);
    // The dragged piece follows the finger; over the bin it drops.
    void drag(engine::Point finger);
    // Let go: a dragged piece goes home.
    void letGo();

    bool dragging() const { return dragged_ >= 0 && pieces_[size_t(dragged_)].tool.held(); }
    int current() const { return current_; }
    bool inBin(int i) const { return pieces_[size_t(i)].inBin; }
    bool allInBin() const;
    int size() const { return int(pieces_.size()); }
    engine::Sprite* piece(int i) const { return pieces_[size_t(i)].sprite; }

    std::function<void(int)> onDropped;  // the piece is let go over the bin
    std::function<void(int)> onTop;      // the piece is at the top of its jump
    std::function<void(int)> onBinned;   // the piece has fallen in and is hidden

private:
    struct Piece {
        engine::Sprite* sprite;
        DraggedTool tool;
        bool inBin;
    };
    void dropIn(int i);
    TouchLock* lock_;
    std::vector<Piece> pieces_;
    engine::Rect binArea_;
    engine::Point binPoint_;
    int dragged_ = -1;
    int current_ = 0;
};
