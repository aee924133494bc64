// Start-up, the splash scene, background/foreground and the music state.
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeStart.h"
#include "game/app/SplashScene.h"
#include "game/common/MusicState.h"
#include "game/menus/Home.h"
#include "support/GameFixture.h"

using engine::Director;

namespace {

// Takes the app through launch, splash and the change to Home, counting frames at 60 a second, and
// checks what backgrounding, input and a restart do to it. The splash tests call launch() first;
// it keeps only a weak handle on the splash layer, so a test can see when the layer is freed. The
// music state lives outside the fixture, and constructing an AppDelegate sets it to 1, so a test
// wanting another value sets it in its own body.
class AppFlow : public testing_support::GameFixture {
protected:
    // Launches the app and keeps a weak handle on the splash layer.
    void launch() {
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        ASSERT_EQ(runningClass(), "SplashScene");
        splash = layer();
    }
    AppDelegate app;
    engine::WeakPtr<engine::Layer> splash;
};

TEST_F(AppFlow, LaunchFixesDesignSpaceAndFrameRate) {
    launch();
    EXPECT_EQ(director().designSize(), engine::Size(1096, 640));
    EXPECT_DOUBLE_EQ(director().animationInterval(), 1.0 / 60.0);
    // Exact fit on a screen of another aspect ratio: the corners map to the corners.
    director().setFrameSize({2000, 900});
    // Window y runs down and design y runs up, so the window's bottom left (0, 900) is the design
    // origin. Width scales by 1096 / 2000 and height by 640 / 900, each on its own.
    EXPECT_EQ(director().windowToDesign({0, 900}), engine::Point(0, 0));
    EXPECT_EQ(director().windowToDesign({2000, 0}), engine::Point(1096, 640));
    EXPECT_FALSE(director().isFading());
}

TEST_F(AppFlow, SplashShowsItsImageAtTheCentre) {
    launch();
    engine::Node* image = findByImage("Splash.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->position(), engine::Point(548, 320));
    EXPECT_EQ(image->localZOrder(), 1);
}

TEST_F(AppFlow, SplashFadesToHomeAfterOneSecondOverOnePointTwo) {
    launch();
    frames(59);
    EXPECT_EQ(runningClass(), "SplashScene");
    frames(1);  // 1.0 s
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_TRUE(director().isFading());
    EXPECT_EQ(director().outgoingScene()->mainLayer(), splash.get());

    // Home is already the running scene while the fade holds the splash as the outgoing one. The
    // fade's 1.2 s are 72 frames: 60 + 71 = 131 leaves it running, and frame 132 ends it and frees
    // the splash layer.
    frames(71);  // 2.183 s: still fading
    EXPECT_TRUE(director().isFading());
    frames(1);  // 2.2 s exactly
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_TRUE(splash.expired());
}

TEST_F(AppFlow, BackgroundDuringSplashDelaysHomeByTheTimeAway) {
    launch();
    frames(30);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    advance(5.0);  // the host keeps asking for frames; none run
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    // 30 frames before and 29 after make 59, so the 5 s away add nothing to the splash's one
    // second.
    frames(29);
    EXPECT_EQ(runningClass(), "SplashScene");
    frames(1);
    EXPECT_EQ(runningClass(), "Home");
}

TEST_F(AppFlow, BackgroundLeavesAudioAlone) {
    engine::audio().playMusic("m_bg.mp3", true);
    audio().clear();
    launch();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AppFlow, BackKeyDuringSplashDoesNothing) {
    launch();
    frames(30);
    back();
    tap(548, 320);
    EXPECT_EQ(runningClass(), "SplashScene");
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(hostMessages().empty());
    frames(29);
    EXPECT_EQ(runningClass(), "SplashScene");
    frames(1);
    EXPECT_EQ(runningClass(), "Home");
}

TEST_F(AppFlow, MusicStateSurvivesLeavingHomeButNotARestart) {
    setMusicState(0);
    run(Home::createScene());
    director().replaceScene(engine::Scene::create(), 1.0);
    advance(1.0);
    director().replaceScene(Home::createScene().get(), 1.0);
    advance(1.0);
    EXPECT_EQ(runningClass(), "Home");
    EXPECT_EQ(getMusicState(), 0);

    AppDelegate restarted;
    EXPECT_EQ(getMusicState(), 1);
}

TEST_F(AppFlow, SetMusicStateKeepsAnyValue) {
    setMusicState(-3);
    EXPECT_EQ(getMusicState(), -3);
    setMusicState(1);
}

TEST_F(AppFlow, NativeStartLogsOnceAndCreatesTheDelegate) {
    // Starting from 0 makes the 1 below show that nativeStart() constructed a delegate, since the
    // fixture's own was built before this line.
    setMusicState(0);
    log().clear();
    AppDelegate& made = nativeStart();
    EXPECT_EQ(appDelegate(), &made);
    EXPECT_EQ(getMusicState(), 1);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].rfind("main", 0), 0u) << logLines()[0];
    // Nothing runs until the host finishes launching.
    EXPECT_EQ(director().runningScene(), nullptr);
}

}  // namespace
