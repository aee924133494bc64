// Scenes and nodes removed by their own handlers stay alive until the handler's
// dispatch is over, and are released then.
#include <gtest/gtest.h>

#include <functional>

#include "engine/action/Action.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchListener.h"
#include "support/Harness.h"

using engine::Director;
using engine::MenuItem;
using engine::Node;
using engine::Ptr;
using engine::Scene;

namespace {

// Presses land on this point. Menu items are centred on it; plain nodes need no box, since their
// listeners claim any touch.
const engine::Point kAt{300, 300};

// What can run a handler.
enum class Source { MenuItem, TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Action, Scheduled };

// Hangs `handler` on `node`: as its call-back (node is a menu item), a touch
// or key listener that claims everything, an action or a scheduled call.
void hang(Node* node, Source source, std::function<void()> handler) {
    // Both listeners are made whatever the source, and the switch sets the one handler that
    // matters. The default began claims the touch, because a move, release or cancel reaches a
    // listener only through its claim. Menu items, actions and scheduled calls return early
    // without a listener.
    auto touch = engine::make<engine::TouchListener>();
    touch->began = [](const engine::Touch&) { return true; };
    auto key = engine::make<engine::KeyListener>();
    switch (source) {
        case Source::MenuItem:
            static_cast<MenuItem*>(node)->setCallback([handler](MenuItem*) { handler(); });
            return;
        case Source::TouchBegan:
            touch->began = [handler](const engine::Touch&) { handler(); return true; };
            break;
        case Source::TouchMoved: touch->moved = [handler](const engine::Touch&) { handler(); }; break;
        case Source::TouchEnded: touch->ended = [handler](const engine::Touch&) { handler(); }; break;
        case Source::TouchCancelled: touch->cancelled = [handler](const engine::Touch&) { handler(); }; break;
        case Source::KeyPressed: key->pressed = [handler](int) { handler(); }; break;
        case Source::KeyReleased: key->released = [handler](int) { handler(); }; break;
        case Source::Action:
            // The 0.1 second wait here and in the scheduled call matches the 0.1 that fire()
            // advances, so the handler runs in that advance and not while the scene is being set
            // up.
            node->runAction(engine::sequence({engine::delay(0.1), engine::callFunc(handler)}));
            return;
        case Source::Scheduled: node->scheduleOnce([handler](float) { handler(); }, 0.1f, "go"); return;
    }
    node->addTouchListener(touch);
    node->addKeyListener(key);
}

// One dispatch that reaches the handler hung for `source`.
void fire(testing_support::Harness& h, Source source) {
    // A menu item fires on release, so it shares the full tap with TouchEnded. Moved and cancelled
    // need a press first to make the claim. After TouchBegan and TouchMoved the touch is still
    // down.
    switch (source) {
        case Source::MenuItem:
        case Source::TouchEnded: h.tap(kAt.x, kAt.y); break;
        case Source::TouchBegan: h.down(kAt.x, kAt.y); break;
        case Source::TouchMoved:
            h.down(kAt.x, kAt.y);
            h.move(kAt.x + 5, kAt.y);
            break;
        case Source::TouchCancelled:
            h.down(kAt.x, kAt.y);
            h.director().touchCancelled(kAt);
            break;
        case Source::KeyPressed: h.director().keyPressed(engine::kKeyBack); break;
        case Source::KeyReleased: h.director().keyReleased(engine::kKeyBack); break;
        case Source::Action:
        case Source::Scheduled: h.advance(0.1); break;
    }
}

// Puts a tappable item at kAt into a menu.
void placeAtKAt(engine::Menu* menu, const Ptr<MenuItem>& item) {
    // Items are hit inside a box centred on their position, so this one covers 250 to 350 on both
    // axes.
    item->setContentSize({100, 100});
    item->setPosition(kAt);
    menu->addItem(item);
}

// Adds one to an int of the test when the object dies. The int must outlive the object, and Base
// needs a virtual destructor for the override.
template <class Base>
struct Counted : Base {
    int* destroyed;
    explicit Counted(int* d) : destroyed(d) {}
    ~Counted() override { ++*destroyed; }
};

// What a handler saw of its layer after it had removed the layer's scene.
struct Seen {
    int calls = 0;
    // The starting values here differ from what the test expects (0, false, 0), so a handler that
    // never ran cannot pass for one that saw a proper clean-up.
    int destroyedMeanwhile = -1;
    bool running = true;
    int actions = -1;
    int read = 0, bumped = 0;
};

// The main layer of a pushed scene. Its handler sits on a child (a button)
// and, like a game's handler, goes on using the layer after it has left.
struct Doomed : engine::Layer {
    int* destroyed;
    Seen* seen;
    std::function<void()> leave;
    int score = 0;
    Doomed(int* d, Seen* s) : destroyed(d), seen(s) {
        // Keeps an action going while the layer runs, so a count of 0 after leaving shows that the
        // clean-up stopped it.
        runAction(engine::repeatForever(engine::rotateBy(1, 90)));
    }
    ~Doomed() override { ++*destroyed; }
    int bump() { return ++score; }
    void leaveAndCarryOn() {
        ++seen->calls;
        // This may drop the last owner of the layer's scene. What follows goes through this
        // object's members, so it relies on the dispatch still holding the scene. With score set
        // to 41, bump() must return 42.
        leave();
        seen->destroyedMeanwhile = *destroyed;
        seen->running = isRunning();
        seen->actions = numberOfRunningActions();
        score = 41;
        seen->read = score;
        seen->bumped = bump();
    }
};

struct RemovalDuringDispatchTest : ::testing::Test {
    testing_support::Harness h;
    Director& director() { return h.director(); }
};

}  // namespace

// Each case puts a doomed scene over a base scene, fires one handler that makes it leave, and
// looks at it before the dispatch, inside the handler through Seen, and afterwards, when the
// destructor must have run once.
TEST_F(RemovalDuringDispatchTest, SceneLeavingFromItsOwnHandlerLivesUntilTheDispatchEnds) {
    enum class Leave {
        Pop,
        Replace,      // without a fade
        CutItsFade,   // it is the outgoing scene of a fade; its handler replaces again
        End,
    };
    struct Case {
        const char* name;
        Source source;
        Leave leave;
    } cases[] = {
        {"menu item pops", Source::MenuItem, Leave::Pop},
        {"touch began pops", Source::TouchBegan, Leave::Pop},
        {"touch moved pops", Source::TouchMoved, Leave::Pop},
        {"touch ended pops", Source::TouchEnded, Leave::Pop},
        {"touch cancelled pops", Source::TouchCancelled, Leave::Pop},
        {"key pressed pops", Source::KeyPressed, Leave::Pop},
        {"key released pops", Source::KeyReleased, Leave::Pop},
        {"action pops", Source::Action, Leave::Pop},
        {"scheduled call pops", Source::Scheduled, Leave::Pop},
        {"touch began replaces", Source::TouchBegan, Leave::Replace},
        {"menu item replaces", Source::MenuItem, Leave::Replace},
        {"action of the outgoing scene replaces", Source::Action, Leave::CutItsFade},
        {"scheduled call of the outgoing scene replaces", Source::Scheduled, Leave::CutItsFade},
        {"menu item ends the director", Source::MenuItem, Leave::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        int destroyed = 0;
        Seen seen;
        Ptr<Scene> base = Scene::create(), replacement = Scene::create();
        director().runWithScene(base);
        engine::WeakPtr<Doomed> weak;
        {
            // The block ends the test's own Ptrs to scene, layer and button, leaving the director
            // to own the scene; otherwise the destroyed count would stay 0.
            Ptr<Scene> scene = Scene::create();
            Ptr<Doomed> layer(new Doomed(&destroyed, &seen));
            scene->addChild(layer);
            weak = layer.get();
            layer->leave = [this, &c, replacement] {
                if (c.leave == Leave::Pop) director().popScene();
                else if (c.leave == Leave::End) director().end();
                else director().replaceScene(replacement);
            };
            Ptr<Node> button;
            if (c.source == Source::MenuItem) {
                Ptr<MenuItem> item(new MenuItem);
                auto menu = engine::Menu::create();
                placeAtKAt(menu, item);
                layer->addChild(menu);
                button = item;
            } else {
                button = Node::create();
                layer->addChild(button);
            }
            // Raw, since a Ptr kept in the handler would form a cycle: the layer owns the button,
            // the button the handler, and the handler the layer, which would then never die.
            Doomed* self = layer.get();
            hang(button, c.source, [self] { self->leaveAndCarryOn(); });
            director().pushScene(scene);
            // The fade lasts 1 second and fire() advances 0.1, so the handler runs while its scene
            // is still fading out. Its replaceScene has no duration and ends the fade, hence the
            // isFading() check below.
            if (c.leave == Leave::CutItsFade) director().replaceScene(Scene::create(), 1.0);
        }
        ASSERT_FALSE(weak.expired());

        fire(h, c.source);

        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.destroyedMeanwhile, 0);  // alive while its handler runs
        EXPECT_FALSE(seen.running);             // but it has left and is cleaned up
        EXPECT_EQ(seen.actions, 0);
        EXPECT_EQ(seen.read, 41);
        EXPECT_EQ(seen.bumped, 42);
        EXPECT_EQ(destroyed, 1);  // released once the dispatch is over
        EXPECT_TRUE(weak.expired());
        // Popping uncovers base, ending leaves no scene, and both kinds of replace end at
        // replacement, not at the scene the cut fade was heading for.
        Scene* expected = c.leave == Leave::Pop   ? base.get()
                          : c.leave == Leave::End ? nullptr
                                                  : replacement.get();
        EXPECT_EQ(director().runningScene(), expected);
        EXPECT_FALSE(director().isFading());
    }
}

TEST_F(RemovalDuringDispatchTest, ScopesNestAndTheOutermostReleases) {
    int destroyed = 0;
    director().runWithScene(Scene::create());
    director().pushScene(Ptr<Scene>(new Counted<Scene>(&destroyed)));
    {
        // Stands for a handler in progress. The popped scene has no other owner, and the frame's
        // own dispatch nests inside this scope, so the count stays 0 until the closing brace and
        // then becomes 1.
        Director::DispatchScope outer;
        director().popScene();
        h.frames(1);  // a dispatch inside it ends without releasing what the outer one holds
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    director().pushScene(Ptr<Scene>(new Counted<Scene>(&destroyed)));
    director().popScene();  // outside any dispatch: released at once
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RemovalDuringDispatchTest, NodeRemovedInItsOwnHandlerLivesUntilTheHandlerReturns) {
    enum class Victim { Handler, ItsMenu };
    struct Case {
        const char* name;
        Source source;
        Victim victim;
    } cases[] = {
        {"menu item removes itself", Source::MenuItem, Victim::Handler},
        {"menu item removes its menu", Source::MenuItem, Victim::ItsMenu},
        {"touch began", Source::TouchBegan, Victim::Handler},
        {"touch ended", Source::TouchEnded, Victim::Handler},
        {"key released", Source::KeyReleased, Victim::Handler},
        {"action", Source::Action, Victim::Handler},
        {"scheduled call", Source::Scheduled, Victim::Handler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        Ptr<Scene> scene = Scene::create();
        director().runWithScene(scene);
        int destroyed = 0, destroyedMeanwhile = -1, calls = 0;
        Node* holder = nullptr;  // what the handler sits on
        Node* victim = nullptr;  // what it removes; the scene tree is its only owner
        // Only the victim is a counting type, so the count speaks for it alone. The local Ptrs end
        // with their branch, and holder and victim stay valid through the tree.
        if (c.source == Source::MenuItem) {
            Ptr<MenuItem> item = c.victim == Victim::Handler ? Ptr<MenuItem>(new Counted<MenuItem>(&destroyed))
                                                             : Ptr<MenuItem>(new MenuItem);
            Ptr<engine::Menu> menu = c.victim == Victim::ItsMenu ? Ptr<engine::Menu>(new Counted<engine::Menu>(&destroyed))
                                                                 : engine::Menu::create();
            placeAtKAt(menu, item);
            scene->addChild(menu);
            holder = item;
            victim = c.victim == Victim::Handler ? static_cast<Node*>(item.get()) : menu.get();
        } else {
            Ptr<Node> node(new Counted<Node>(&destroyed));
            scene->addChild(node);
            holder = victim = node;
        }
        // Read before the removal, which clears it. It is the menu when an item removes itself and
        // the scene otherwise.
        Node* parent = victim->parent();
        hang(holder, c.source, [&] {
            ++calls;
            victim->removeFromParent();
            destroyedMeanwhile = destroyed;
            // Writes to the removed node and reads it back; had removeFromParent() destroyed it,
            // these would touch freed memory.
            victim->setTag(7);
            victim->setPosition(victim->position() + engine::Point{1, 0});
            EXPECT_EQ(victim->tag(), 7);
            EXPECT_EQ(victim->parent(), nullptr);
        });

        fire(h, c.source);
        // After TouchBegan this ends the claim that holds the node, so destroyed can reach 1. In
        // the other cases no touch is down and the release reaches nobody.
        h.up(kAt.x, kAt.y);  // a node that claimed a touch at "began" is kept until it ends

        EXPECT_EQ(calls, 1);
        EXPECT_EQ(destroyedMeanwhile, 0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(parent->children().empty());
    }
}
