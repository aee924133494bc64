/*
 * Runs particle systems from property lists and judges them by what they draw and how many
 * particles they hold. A test usually alters a base dictionary, has the fixture write it to a file
 * and add the resulting system to the running scene, steps frames of 1/60 s, then reads the
 * particle count or the recorded draw calls. The random seed and the register of missing assets
 * are shared by the whole process, so the fixture resets both before each test. Expected
 * positions, counts and colours are worked out by hand from the list's values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/MissingAssets.h"
#include "engine/media/ParticleConfig.h"
#include "engine/media/ParticleTestSupport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using engine::ParticleSystem;
using engine::Point;
using engine::Ptr;
using namespace particles_test;

namespace {

// Members are built in this order and destroyed in reverse, so the harness exists before the scene
// and outlives it.
struct Particles : ::testing::Test {
    testing_support::Harness h;
    AssetDir dir;
    Ptr<engine::Scene> scene = engine::Scene::create();

    void SetUp() override {
        engine::MissingAssets::instance().clear();
        engine::seedRandom(7);
        h.director().runWithScene(scene);
    }

    // Writes the list under a fresh name and adds its system to the scene.
    ParticleSystem* add(const Dict& d, engine::Node* parent = nullptr, bool binary = false) {
        std::string name = "p_test_" + std::to_string(++files_) + ".plist";
        dir.write(name, d, binary);
        Ptr<ParticleSystem> ps = ParticleSystem::create(name);
        (parent ? parent : scene.get())->addChild(ps);
        // The local Ptr ends here and the parent's reference keeps the system alive. The returned
        // pointer dangles after a removal unless the test holds a Ptr of its own.
        return ps.get();
    }

    // Draws at full opacity through the system's own world transform, so the recorded centres are
    // world positions.
    std::vector<DrawCall> draw(const ParticleSystem& ps) {
        RecordingCanvas canvas;
        ps.draw(canvas, ps.nodeToWorldTransform(), 1.0f);
        return canvas.calls;
    }

    int files_ = 0;
};

// Takes the dictionary by value, so a base can be reused for several systems. A key that is
// already there is overwritten.
Dict with(Dict d, std::initializer_list<std::pair<const std::string, Value>> changes) {
    for (const auto& [k, v] : changes) d[k] = v;
    return d;
}

}  // namespace

TEST_F(Particles, GravityModeFollowsTheThrow) {
    // One particle thrown straight up at 300 points/s against gravity 600 down.
    auto* ps = add(with(baseDict(), {{"maxParticles", 1.0}, {"particleLifespan", 5.0},
                                     {"speed", 300.0}, {"gravityy", -600.0}}));
    ps->setPosition(500, 100);
    // The frame that emits the particle does not move it yet, so it is drawn exactly at the
    // emitter and the clock below starts from 0 afterwards.
    h.frames(1);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_EQ(draw(*ps).at(0).centre, Point(500, 100));
    double t = 0;
    for (int f = 0; f < 30; ++f) {
        h.frames(1);
        t += 1.0 / 60;
        auto calls = draw(*ps);
        ASSERT_EQ(calls.size(), 1u);
        // Half of 600 gives the 300 in front of t squared. At t = 0.5 this is 100 + 150 - 75 =
        // 175. The tolerance of 3 leaves room for frame-by-frame stepping: moving by the already
        // updated speed would be 600 * 0.5 / 60 / 2 = 2.5 points low by then.
        double expectedY = 100 + 300 * t - 300 * t * t;
        EXPECT_NEAR(calls[0].centre.y, expectedY, 3.0) << "t = " << t;
        EXPECT_NEAR(calls[0].centre.x, 500, 1e-3);
    }
    // Half a second in the throw is at its top: 75 points up.
    EXPECT_NEAR(draw(*ps).at(0).centre.y, 175, 3.0);
}

TEST_F(Particles, RadialAccelerationPushesOutwardAndTangentialTurns) {
    // With no spread in x and no speed the particle stays exactly on the emitter, where the vector
    // pointing outward has zero length and cannot be normalised.
    auto base = with(baseDict(), {{"maxParticles", 1.0}, {"particleLifespan", 5.0},
                                  {"sourcePositionVariancex", 0.0}, {"speed", 0.0}});
    // At the emitter itself radial acceleration has no direction: the particle rests.
    auto* still = add(with(base, {{"radialAcceleration", 200.0}}));
    still->setPosition(300, 300);
    h.frames(30);
    EXPECT_EQ(draw(*still).at(0).centre, Point(300, 300));

    auto* spun = add(with(base, {{"speed", 100.0}, {"angle", 0.0}, {"tangentialAcceleration", 400.0}}));
    spun->setPosition(600, 300);
    h.frames(60);
    Point p = draw(*spun).at(0).centre;
    EXPECT_GT(p.x, 600);
    EXPECT_GT(p.y, 300 + 20);  // turned counter-clockwise, away from its straight line

    // The small speed moves the particle off the emitter and so gives the outward push a
    // direction. Over about a second the push adds roughly half of 400, some 200 points, well past
    // the 150 asked for, and it acts along x only.
    auto* fled = add(with(base, {{"speed", 10.0}, {"angle", 0.0}, {"radialAcceleration", 400.0}}));
    fled->setPosition(100, 100);
    h.frames(60);
    Point q = draw(*fled).at(0).centre;
    EXPECT_GT(q.x, 100 + 150);  // far beyond the 10 points it would drift alone
    EXPECT_NEAR(q.y, 100, 1e-3);
}

TEST_F(Particles, RadialModeCirclesInwardOverItsLife) {
    // Born 100 right of the emitter, turning 90 degrees a second counter-clockwise
    // while the radius shrinks to 0 over a 2 s life.
    auto* ps = add(with(baseDict(), {{"emitterType", 1.0}, {"maxParticles", 1.0},
                                     {"particleLifespan", 2.0}, {"angle", 0.0},
                                     {"maxRadius", 100.0}, {"minRadius", 0.0},
                                     {"rotatePerSecond", 90.0}}));
    ps->setPosition(400, 300);
    h.frames(1);
    Point born = draw(*ps).at(0).centre;
    EXPECT_NEAR(born.x, 500, 1e-3);
    EXPECT_NEAR(born.y, 300, 1e-3);
    h.frames(60);
    // One second after birth is half the life: the radius has shrunk from 100 to 50 and the angle
    // has gone from 0 to 90 degrees, so the particle is 50 above the emitter at (400, 350).
    Point later = draw(*ps).at(0).centre;
    EXPECT_NEAR(later.x, 400, 0.1);
    EXPECT_NEAR(later.y, 350, 0.1);
}

TEST_F(Particles, SameSeedSameParticles) {
    Dict noisy = with(baseDict(), {{"angleVariance", 180.0}, {"speed", 80.0}, {"speedVariance", 40.0},
                                   {"sourcePositionVariancex", 30.0}, {"startParticleSizeVariance", 5.0},
                                   {"rotationStartVariance", 90.0}, {"particleLifespanVariance", 0.5}});
    auto run = [&](long seed) {
        // The seed is set before the system is created, so that whatever it draws at random, at
        // creation or while emitting, repeats from run to run.
        engine::seedRandom(seed);
        auto* ps = add(noisy);
        h.frames(40);
        auto calls = draw(*ps);
        // The calls are already copied, so the system can go. Left in the scene, it would go on
        // emitting during the next run and could take random numbers from it.
        ps->removeFromParent();
        return calls;
    };
    auto a = run(99), b = run(99), c = run(100);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Starts false when the counts differ, which also keeps the loop from indexing past the end of
    // c. Otherwise a single differing centre is enough to tell the seeds apart.
    bool sameAsOtherSeed = a.size() == c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].centre, b[i].centre);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        if (sameAsOtherSeed && !(a[i].centre == c[i].centre)) sameAsOtherSeed = false;
    }
    EXPECT_FALSE(sameAsOtherSeed);
    // Spread is within the variances.
    for (const auto& call : a) {
        // The bounds are the variance of 5 on either side of 10.
        EXPECT_GE(call.size.width, 5.0f);
        EXPECT_LE(call.size.width, 15.0f);
    }
}

// Particles keep the place they were born at when the emitter's parent moves.
TEST_F(Particles, ParticlesStayBehindAMovingParent) {
    Ptr<engine::Node> dryer = engine::Node::create();
    dryer->setPosition(100, 100);
    scene->addChild(dryer);
    auto* air = add(with(baseDict(), {{"maxParticles", 1.0}, {"particleLifespan", 5.0}}), dryer);
    air->setPosition(3, 120);
    h.frames(1);
    // Parent and emitter offsets add up at birth: 100 + 3 and 100 + 120.
    EXPECT_EQ(draw(*air).at(0).centre, Point(103, 220));
    dryer->setPosition(600, 400);
    h.frames(5);
    auto calls = draw(*air);
    ASSERT_EQ(calls.size(), 1u);
    // The emitter itself is now at (603, 520), but the particle has not followed it.
    EXPECT_EQ(calls[0].centre, Point(103, 220));
    // Drawn through the caller's transform, whatever it puts the world under.
    RecordingCanvas canvas;
    engine::Transform shifted = air->nodeToWorldTransform();
    // Moves only the transform handed to draw, not the node, so the particle must shift by the
    // same 10, from 103 to 113.
    shifted.tx += 10;
    air->draw(canvas, shifted, 0.5f);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].centre, Point(113, 220));
    EXPECT_FLOAT_EQ(canvas.calls[0].opacity, 0.5f);
}

TEST_F(Particles, DrawsSizeSpinColourAndBlend) {
    auto* ps = add(with(baseDict(), {{"maxParticles", 1.0}, {"particleLifespan", 2.0},
                                     {"startParticleSize", 10.0}, {"finishParticleSize", 30.0},
                                     {"rotationStart", 0.0}, {"rotationEnd", 90.0},
                                     {"startColorRed", 1.0}, {"finishColorRed", 0.0},
                                     {"startColorAlpha", 1.0}, {"finishColorAlpha", 0.0},
                                     {"blendFuncSource", int64_t(770)},
                                     {"blendFuncDestination", int64_t(1)}}));
    ps->setColor({255, 128, 255});
    h.frames(1);
    // The first frame only gives birth, so these 60 make the age 1 s out of 2. Each value is then
    // the mean of its start and finish: size (10 + 30) / 2 = 20, rotation 45, alpha 0.5.
    h.frames(60);  // halfway through its life
    auto calls = draw(*ps);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].size.width, 20, 0.05);
    EXPECT_NEAR(calls[0].rotation, 45, 0.1);
    // Red fades to 0.5 * 255 = 127.5 and the node's red of 255 leaves it there, while green
    // reaches 128 through the node tint alone.
    EXPECT_NEAR(calls[0].tint.r, 128, 1);
    EXPECT_NEAR(calls[0].tint.g, 128, 1);  // node tint multiplies
    EXPECT_NEAR(calls[0].opacity, 0.5, 0.01);
    EXPECT_EQ(calls[0].blend, engine::Blend::Additive);
    EXPECT_EQ(calls[0].centre, ps->position());
}

TEST_F(Particles, EmitsAtItsRateUpToTheCap) {
    auto* ps = add(with(baseDict(), {{"maxParticles", 20.0}, {"particleLifespan", 10.0},
                                     {"emissionRate", 30.0}}));
    h.frames(30);
    // Half a second at 30 a second gives 15, and the tolerance of 1 allows for rounding of the
    // fractional emission per frame.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    h.frames(60);
    // By now 45 would have been emitted and none has reached its 10 s life, so only the cap holds
    // the count at 20. A full pool does not end the emission.
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->isActive());
    // Without an explicit rate: maxParticles / particleLifespan.
    Dict d = with(baseDict(), {{"maxParticles", 60.0}, {"particleLifespan", 2.0}});
    // Erasing the key matters, since any rate left in the dictionary would be used instead. The
    // derived rate is 60 / 2 = 30 a second, so one second gives 30 particles and none is old
    // enough to die.
    d.erase("emissionRate");
    auto* implicit = add(d);
    h.frames(60);
    EXPECT_NEAR(implicit->particleCount(), 30, 1);
}

TEST_F(Particles, DurationEndsEmissionAndParticlesLiveOn) {
    auto* ps = add(with(baseDict(), {{"duration", 0.5}, {"particleLifespan", 1.0}}));
    // A duration of 0.5 s is 30 frames, so the system must still be active after 29 and stopped
    // after one more.
    h.frames(29);
    EXPECT_TRUE(ps->isActive());
    h.frames(1);
    EXPECT_FALSE(ps->isActive());
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    int count = ps->particleCount();
    h.frames(10);
    EXPECT_EQ(ps->particleCount(), count);  // none new, none old enough to die
    // That makes 100 frames in total. The last particle was born around frame 30 and its 60 frames
    // of life end around frame 90.
    h.frames(60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, StopLetsLiveParticlesFinish) {
    auto* ps = add(with(baseDict(), {{"particleLifespan", 1.0}}));
    h.frames(20);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->particleCount(), 20);
    // The oldest particle is now about 50 frames old, short of the 60 it lives, so stopping alone
    // must not have removed any.
    h.frames(30);
    EXPECT_EQ(ps->particleCount(), 20);
    h.frames(15);  // the first ones reach the end of their 1 s life
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 20);
    // Frame 85 is past the end of the youngest particle, born at frame 20. The further second
    // below shows that an emptied system stays stopped.
    h.frames(20);
    EXPECT_EQ(ps->particleCount(), 0);
    h.frames(60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, ResetFiresAFreshBurst) {
    auto* ps = add(with(baseDict(), {{"duration", 0.25}, {"particleLifespan", 2.0}}));
    ps->stopSystem();  // built stopped, as scenes do
    h.frames(30);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    // The 0.25 s duration covers 15 of these frames at one particle each, and the 2 s life keeps
    // the whole burst alive for the count.
    h.frames(30);
    EXPECT_FALSE(ps->isActive());
    int burst = ps->particleCount();
    EXPECT_NEAR(burst, 15, 1);

    // A reset mid-life clears the old burst and emits the full one again.
    ps->setPosition(800, 500);
    ps->resetSystem();
    EXPECT_EQ(ps->particleCount(), 0);
    h.frames(30);
    EXPECT_EQ(ps->particleCount(), burst);
    // A particle left over from the first burst would still be drawn where it was born, so equal
    // centres show that the pool was really cleared.
    for (const auto& call : draw(*ps)) EXPECT_EQ(call.centre, Point(800, 500));
}

TEST_F(Particles, PausedOrDetachedSystemsStandStill) {
    auto* ps = add(with(baseDict(), {{"particleLifespan", 1.0}}));
    h.frames(10);
    ps->pause();
    // Two seconds is twice the particle life, so an unchanged count shows that ageing stops along
    // with emission.
    h.frames(120);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->resume();
    h.frames(1);
    EXPECT_EQ(ps->particleCount(), 11);

    // Removed and added again: it updates again once back in the scene.
    Ptr<ParticleSystem> keep(ps);
    ps->removeFromParent();
    h.frames(120);
    EXPECT_EQ(ps->particleCount(), 11);
    scene->addChild(ps);
    h.frames(60);
    // One particle a frame with a life of 60 frames settles at 60: 11 + 60 were emitted and the
    // oldest 11 have died.
    EXPECT_EQ(ps->particleCount(), 60);
}

TEST_F(Particles, BinaryListsWork) {
    auto* ps = add(baseDict(), nullptr, true);
    EXPECT_TRUE(ps->isValid());
    h.frames(5);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, BadListsGiveAQuietSystemAndOneLogLine) {
    // The write flag separates a file that does not exist from one that exists with no bytes, as
    // both rows have empty contents.
    struct Case { const char* what; std::string bytes; bool write; };
    Dict negative = with(baseDict(), {{"maxParticles", -3.0}});
    Dict noLife = baseDict();
    noLife.erase("particleLifespan");
    const Case cases[] = {
        {"missing file", "", false},
        {"empty file", "", true},
        {"not a list", "particles, please", true},
        {"negative count", serialise(negative, false), true},
        {"missing key", serialise(noLife, true), true},
        {"absurd speed", serialise(with(baseDict(), {{"speed", 1e12}}), false), true},
        {"not finite", serialise(with(baseDict(), {{"gravityx", double(INFINITY)}}), true), true},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string name = "p_bad_" + std::to_string(++n) + ".plist";
        if (c.write) dir.write(name, c.bytes);
        // Cleared before the system is created, so the single line expected below has to cover
        // loading, updating, the reset and drawing together.
        h.log().clear();
        Ptr<ParticleSystem> ps = ParticleSystem::create(name);
        scene->addChild(ps);
        h.frames(10);
        EXPECT_FALSE(ps->isValid()) << c.what;
        EXPECT_FALSE(ps->isActive()) << c.what;
        EXPECT_EQ(ps->particleCount(), 0) << c.what;
        // A reset restarts a valid system, but it must not bring one without a usable list to
        // life.
        ps->resetSystem();
        h.frames(10);
        EXPECT_EQ(ps->particleCount(), 0) << c.what;
        EXPECT_FALSE(ps->isActive()) << c.what;
        EXPECT_TRUE(draw(*ps).empty()) << c.what;
        EXPECT_EQ(ps->fileName(), name);
        // Has to be an ASSERT, because the next check indexes the first line.
        ASSERT_EQ(h.logLines().size(), 1u) << c.what;
        EXPECT_NE(h.logLines()[0].find(name), std::string::npos) << h.logLines()[0];
        // The register also lists files that were found but could not be used, not just absent
        // ones.
        const auto& missing = engine::MissingAssets::instance().names();
        EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << c.what;
    }
    // The same missing name again: no second line.
    h.log().clear();
    // This is the name of the first row, the missing file, so the check depends on that row
    // staying first.
    ParticleSystem::create("p_bad_1.plist");
    EXPECT_TRUE(h.logLines().empty());
}

TEST_F(Particles, HugeCountIsCappedAndStillEmits) {
    h.log().clear();
    auto* ps = add(with(baseDict(), {{"maxParticles", 5e8}, {"particleLifespan", 100.0},
                                     {"emissionRate", 1e6}}));
    EXPECT_TRUE(ps->isValid());
    // Too large a count is cut down with one log line and the system stays valid, whereas a
    // negative count makes it invalid.
    EXPECT_EQ(h.logLines().size(), 1u);
    // The rate is capped too: a second of frames fills the pool.
    h.frames(61);
    // The 100 s life means that no particle dies meanwhile, so the count can be compared exactly
    // with the cap.
    EXPECT_EQ(ps->particleCount(), engine::ParticleConfig::kMaxParticlesCap);
}

// The lists shipped in the placeholder pack load with their pictures.
TEST_F(Particles, PackListsLoad) {
    // Lists are now looked up in the pack instead of the fixture's own directory.
    engine::setAssetRoot(TEST_ASSET_DIR);
    h.log().clear();
    for (const char* name : {"p_done.plist", "p_scene_done.plist", "p_coin.plist", "p_hearts.plist",
                             "p_dryer.plist", "p_shower.plist", "p_milk.plist", "p_suger.plist", "p_fish.plist"}) {
        Ptr<ParticleSystem> ps = ParticleSystem::create(name);
        EXPECT_TRUE(ps->isValid()) << name;
        scene->addChild(ps);
        h.frames(30);
        EXPECT_GT(ps->particleCount(), 0) << name;
        EXPECT_FALSE(draw(*ps).empty()) << name;
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(h.logLines().empty()) << h.logLines().front();
}
