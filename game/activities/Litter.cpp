/*
 * Keeps a list of pieces and carries one at a time from touch to bin. take() picks a piece and
 * stores its index, drag() moves it and hands it to dropIn() once the finger enters the bin area,
 * and letGo() sends it home. dropIn() marks the piece as binned at once, while the jump that
 * follows plays out as actions and reports through the callbacks.
 */
#include "game/activities/Litter.h"

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "engine/scene/Sprite.h"
#include "game/common/MyClass.h"

using namespace engine;

namespace {
const DragStyle kPieceDrag{{0, 30}, {0, 0}, 1.0f, 0.5};
constexpr int kDraggedZ = 9;
const Point kBinMouth{968, 270};
constexpr double kIntoBin = 0.2, kJump = 0.5;
constexpr double kGrowDelay = 0.2, kGrowTime = 0.5;
constexpr float kGrowScale = 1.4f, kShrinkScale = 0.5f;
constexpr double kSpinTime = 0.2;
constexpr float kSpin = 50;
constexpr const char* kDropSound = "m_items_drop.mp3";
}  // namespace

void Litter::add(Sprite* piece, Point home) {
    pieces_.push_back({piece, DraggedTool(piece, home, kPieceDrag, lock_), false});
    MyClass::ScaleTo(piece);
}

int Litter::take(Point p, const char* sound) {
    if (lock_->locked() || dragging()) return -1;
    for (int i = 0; i < size(); ++i) {
        Piece& piece = pieces_[size_t(i)];
        if (piece.inBin || !piece.sprite->isVisible() || !piece.sprite->boundingBox().contains(p)) continue;
        current_ = dragged_ = i;
        piece.tool.take(sound);
        piece.sprite->setLocalZOrder(kDraggedZ);
        return i;
    }
    return -1;
}

void Litter::drag(Point finger) {
    if (!dragging()) return;
    pieces_[size_t(dragged_)].tool.follow(finger);
    if (binArea_.contains(finger)) dropIn(dragged_);
}

void Litter::dropIn(int i) {
    Piece& piece = pieces_[size_t(i)];
    piece.tool.drop();
    piece.inBin = true;
    // Cleared before onDropped runs, so the callback already finds no drag in progress and
    // allInBin() counting this piece.
    dragged_ = -1;
    audio().playEffect(kDropSound);
    if (onDropped) onDropped(i);
    Sprite* s = piece.sprite;
    s->runAction(sequence({
        moveTo(kIntoBin, binPoint_),
        moveTo(kJump, kBinMouth),
        callFunc([this, i] {
            if (onTop) onTop(i);
        }),
        moveTo(kJump, binPoint_),
        callFunc([this, i, s] {
            s->setVisible(false);
            if (onBinned) onBinned(i);
        }),
    }));
    // Runs beside the moves: the growth spans 0.2 to 0.7 s, ending at the top of the jump, and the
    // shrinking ends at 1.2 s as the piece is hidden.
    s->runAction(sequence({delay(kGrowDelay), scaleTo(kGrowTime, kGrowScale), scaleTo(kGrowTime, kShrinkScale)}));
    s->runAction(repeatForever(rotateBy(kSpinTime, kSpin)));
}

void Litter::letGo() {
    if (!dragging()) return;
    Piece& piece = pieces_[size_t(dragged_)];
    dragged_ = -1;
    Sprite* s = piece.sprite;
    piece.tool.goHome([s] { MyClass::ScaleTo(s); });
}

// True from the last drop on, before that piece's jump has ended; false when no piece was added.
bool Litter::allInBin() const {
    for (const Piece& p : pieces_)
        if (!p.inBin) return false;
    return !pieces_.empty();
}
