// The frames the window leaves undrawn along the whole autoplay route: each
// frame that FrameChange calls unchanged has, drawn off screen, exactly the
// pixels of the last frame it called changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>

#include "desktop/HostStandIn.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameChange.h"
#include "engine/runtime/FrameDrawing.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeStart.h"
#include "shell/ScriptRunner.h"
#include "shell/autoplay/Autoplay.h"
#include "support/Emulation.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Touches go to the director, as the desktop program's do; the route needs no more.
class DirectorTarget : public shell::ScriptTarget {
public:
    void touchDown(Point p) override { Director::instance().touchBegan(p); }
    void touchMove(Point p) override { Director::instance().touchMoved(p); }
    void touchUp(Point p) override { Director::instance().touchEnded(p); }
    void back() override {
        Director::instance().keyPressed(kKeyBack);
        Director::instance().keyReleased(kKeyBack);
    }
    void background() override {}
    void foreground() override {}
    bool inBackground() const override { return false; }
    void host(const std::string&) override {}
    std::string shot(const std::string&) override { return ""; }
    std::string dump() override { return "{}"; }
    std::string setting(const std::string&) override { return "{}"; }
};

class FrameChangeRoute : public testing_support::GameFixture {};

TEST_F(FrameChangeRoute, UndrawnFramesHaveTheLastDrawnPixels) {
    desktop::HostStandIn host(shell::VideoMode::Granted, nullptr, nullptr);
    setHost(&host);
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless();
    ASSERT_TRUE(renderer);
    nativeStart().applicationDidFinishLaunching();

    autoplay::Autoplay route(1, {});
    DirectorTarget target;
    std::ostringstream answers;
    shell::ScriptRunner runner(route, target, answers, "autoplay");
    FrameChange change;
    std::vector<unsigned char> drawn;
    uint64_t frame = 0, undrawn = 0;
    // Drawing every frame in software is some ten times slower under the
    // emulator: there the route's first half minute (launch, Home, the
    // selection) keeps the test within the emulated suite's time per test.
    // Under the sanitizers drawing is as slow, and stepping is not: the whole
    // route is played and every frame's drawing calls recorded, but only the
    // first half minute is drawn and compared.
    const bool emulated = !testing_support::emulator().empty();
    const uint64_t played = emulated ? 1800 : UINT64_MAX;
    const uint64_t compared = emulated || kSanitized ? 1800 : UINT64_MAX;
    while (frame < played && runner.beforeFrame(true) == shell::ScriptRunner::State::Running &&
           !director().hasEnded()) {
        host.beginFrame(++frame);
        director().step(Director::kFrameStep);
        host.endFrame();
        const bool changed = change.changed(director());
        if (frame > compared) continue;
        drawFrame(*renderer);
        std::vector<unsigned char> now = renderer->pixels();
        if (changed) {
            drawn.swap(now);
            continue;
        }
        ++undrawn;
        ASSERT_TRUE(now == drawn) << "frame " << frame << " was called unchanged but differs from the last drawn one";
    }
    if (emulated) EXPECT_EQ(shell::ScriptRunner::State::Running, runner.state()) << runner.error();
    else EXPECT_EQ(shell::ScriptRunner::State::Finished, runner.state()) << runner.error();
    // The route waits on still screens often enough for the check to mean something.
    const uint64_t drawnFrames = std::min(frame, compared);
    EXPECT_GT(undrawn, drawnFrames / 20) << undrawn << " of " << drawnFrames << " frames undrawn";
    setHost(nullptr);
}

}  // namespace
