#pragma once
// Effects every activity uses: item pulses, eye blinks, the sparkle with a
// praise sound, the completion popup's drop, the coin reward and the store
// popups, and the rate / more-games commands. Actions started here run on
// the nodes given and are not kept anywhere.
#include <string>

namespace engine {
class Label;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

class MyClass {
public:
    MyClass() = delete;

    // Endless pulse marking what to use next.
    static void ScaleTo(engine::Node* node);
    // Endless spin.
    static void RotateTo(engine::Node* node);
    // Greys the node out; TintOut brings it back to white.
    static void TintTo(engine::Node* node);
    static void TintOut(engine::Node* node);

    // Endless double blink, 1.6 s per cycle. The names are copied.
    static void eyeOpenClose(engine::Sprite* sprite, const std::string& openImage,
                             const std::string& closedImage);

    // Fires the sparkle for a second with one of the first `soundCount`
    // praise sounds chosen at random.
    static void Sparking(engine::ParticleSystem* particle, int soundCount);

    // Celebration, then the completion popup drops to the centre 1.5 s later.
    static void levelComplete(engine::Node* popup, engine::ParticleSystem* particle);

    // The coin flies to the counter, shrinking; the label shows `total` when it arrives.
    static void coins(engine::Node* coin, engine::Label* label, int total);

    // The coin popup rises in from below.
    static void buyCoins(engine::Node* popup);
    // The mini-store popup drops in from above while `other` slides away down.
    static void miniGameBtn(engine::Node* popup, engine::Node* other);

    static void rateUs();
    static void moreGames();
};
