/*
 * Simulates and draws a fixed pool of particles set up from a config file. Each frame, update
 * first ages and moves the living particles, then works out how many new ones are due and has emit
 * fill the slots just past the live range. Live particles stay packed at the front of the pool, so
 * a birth appends and a death moves the last one into the gap. Drawing reads that same range and
 * changes nothing. Without a config, update and draw return at once.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/media/Canvas.h"
#include "engine/media/Image.h"
#include "engine/media/ParticleConfig.h"

namespace engine {

namespace {

constexpr float kDegToRad = float(M_PI / 180.0);

struct Particle {
    Point pos;    // world space
    Point start;  // gravity: the emitter at birth; radial: the centre of the circle
    Point vel;
    // The d-prefixed fields here and below are changes per second, fixed at birth from the start
    // value, the end value and the lifetime.
    float r, g, b, a, dr, dg, db, da;
    float size, dsize;
    float spin, dspin;
    float ttl;
    float radialAccel, tangentialAccel;
    float angle, angularSpeed, radius, dradius;  // radial mode, radians
};

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

struct ParticleState {
    std::vector<Particle> pool;  // sized once at load; the first `count` are alive
    int count = 0;
    bool active = false;
    double elapsed = 0;  // seconds of emission since the last start
    double owed = 0;     // particles due but not yet emitted
    uint64_t rng = 0;

    // Uniform in [-1, 1], from the system's own stream (splitmix64) so that
    // emission does not disturb the random numbers the rest of a run sees.
    float spread() {
        uint64_t z = (rng += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits are scaled by 2/2^53 and shifted down by one: 0 gives -1 and 2^52 gives
        // 0. The unsigned overflow in the steps above is well defined and part of the mixing.
        return float(double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
    }
};

ParticleSystem::ParticleSystem() : state_(std::make_unique<ParticleState>()) {}

ParticleSystem::~ParticleSystem() = default;

Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    Ptr<ParticleSystem> ps(new ParticleSystem);
    ps->file_ = plistFile;
    ps->config_ = loadParticleConfig(plistFile);
    if (ps->config_) {
        ps->state_->pool.resize(size_t(ps->config_->maxParticles));
        // Seeded from the engine's stream, so a seeded run replays exactly.
        ps->state_->rng = (uint64_t(randomU32()) << 32) | 0x5DEECE66Dull;
        ps->state_->active = true;
    }
    return ps;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Ageing and emission both happen in update, so nothing moves or is born until this per-frame
    // call is requested.
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    ParticleState& s = *state_;
    s.count = 0;
    s.elapsed = 0;
    s.owed = 0;
    // Without a config the system stays inactive even after a reset.
    s.active = config_ != nullptr;
}

void ParticleSystem::stopSystem() {
    state_->active = false;
    state_->owed = 0;
}

bool ParticleSystem::isActive() const { return state_->active; }

int ParticleSystem::particleCount() const { return state_->count; }

bool ParticleSystem::isValid() const { return config_ != nullptr; }

void ParticleSystem::update(float dt) {
    // Written as a negation so that a NaN step is rejected along with zero and negative ones.
    if (!config_ || !(dt > 0)) return;
    const ParticleConfig& c = *config_;
    ParticleState& s = *state_;

    for (int i = 0; i < s.count;) {
        Particle& p = s.pool[size_t(i)];
        p.ttl -= dt;
        // The slack absorbs rounding of the frame step, so a life of whole
        // frames ends on its last frame.
        if (p.ttl <= 1e-4f) {
            // The last live particle takes the freed slot and i is not advanced, because the moved
            // particle has not been stepped this frame yet.
            p = s.pool[size_t(--s.count)];
            continue;
        }
        if (c.mode == ParticleConfig::Mode::Gravity) {
            Point off = p.pos - p.start;
            float len = off.length();
            // A particle sitting exactly on its start point has no outward direction, so both
            // accelerations are zero there instead of dividing by zero.
            Point radial = len > 0 ? off * (1.0f / len) : Point();
            Point tangential(-radial.y, radial.x);
            Point accel = c.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Velocity is updated before position, so the new speed already counts in this frame;
            // swapping the two lines would change every path.
            p.vel = p.vel + accel * dt;
            p.pos = p.pos + p.vel * dt;
        } else {
            p.angle += p.angularSpeed * dt;
            p.radius += p.dradius * dt;
            p.pos = p.start + Point(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.dsize * dt);
        p.spin += p.dspin * dt;
        ++i;
    }

    if (!s.active) return;
    // Only the part of this frame inside the duration emits.
    double span = dt;
    // With a duration of 1, 0.95 elapsed and a step of 0.1, only 0.05 seconds emit. A negative
    // duration never ends.
    if (c.duration >= 0) span = std::clamp(double(c.duration) - s.elapsed, 0.0, double(dt));
    s.owed += span * double(c.emissionRate);
    double due = std::floor(s.owed);
    // The fraction is carried over: at 50 per second and 1/60 second frames, 0.83 is owed after
    // the first frame and none is born; the second reaches 1.67, so one is born and 0.67 stays.
    s.owed -= due;
    int room = int(s.pool.size()) - s.count;
    // Births beyond the free room are dropped, not postponed: with 2 free slots and 5 due, 3 are
    // lost. Comparing as doubles first keeps a huge count from overflowing the int conversion.
    int n = due < double(room) ? int(due) : room;
    if (n > 0) {
        Node* up = parent();
        // The node's position is in its parent's space, so the parent's transform takes it to the
        // world.
        Point origin = up ? up->nodeToWorldTransform().apply(position()) : position();
        for (int k = 0; k < n; ++k) emit(origin);
    }
    s.elapsed += dt;
    if (c.duration >= 0 && s.elapsed >= double(c.duration)) s.active = false;
}

void ParticleSystem::emit(Point origin) {
    const ParticleConfig& c = *config_;
    ParticleState& s = *state_;
    float life = c.life + c.lifeVar * s.spread();
    // A life that is not positive uses up its turn without taking a slot, and the division below
    // never sees zero.
    if (!(life > 0)) return;
    Particle& p = s.pool[size_t(s.count++)];
    p.ttl = life;
    float inv = 1.0f / life;

    Point offset(c.sourcePosVar.x * s.spread(), c.sourcePosVar.y * s.spread());
    float angle = (c.angle + c.angleVar * s.spread()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        p.start = origin;
        p.pos = origin + offset;
        float speed = c.speed + c.speedVar * s.spread();
        p.vel = Point(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * s.spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * s.spread();
        // Slots are reused, so the other mode's fields are cleared of the previous particle's
        // values.
        p.angle = p.angularSpeed = p.radius = p.dradius = 0;
    } else {
        p.start = origin + offset;
        p.radius = c.startRadius + c.startRadiusVar * s.spread();
        float endRadius = c.endRadius + c.endRadiusVar * s.spread();
        // A radius going from 100 to 0 over a life of 2 seconds changes by -50 per second.
        p.dradius = (endRadius - p.radius) * inv;
        p.angle = angle;
        p.angularSpeed = (c.rotatePerSecond + c.rotatePerSecondVar * s.spread()) * kDegToRad;
        p.pos = p.start + Point(std::cos(angle), std::sin(angle)) * p.radius;
        p.vel = Point();
        p.radialAccel = p.tangentialAccel = 0;
    }

    float r0 = clamp01(c.startColor.r + c.startColorVar.r * s.spread());
    float g0 = clamp01(c.startColor.g + c.startColorVar.g * s.spread());
    float b0 = clamp01(c.startColor.b + c.startColorVar.b * s.spread());
    float a0 = clamp01(c.startColor.a + c.startColorVar.a * s.spread());
    float r1 = clamp01(c.endColor.r + c.endColorVar.r * s.spread());
    float g1 = clamp01(c.endColor.g + c.endColorVar.g * s.spread());
    float b1 = clamp01(c.endColor.b + c.endColorVar.b * s.spread());
    float a1 = clamp01(c.endColor.a + c.endColorVar.a * s.spread());
    p.r = r0, p.g = g0, p.b = b0, p.a = a0;
    p.dr = (r1 - r0) * inv, p.dg = (g1 - g0) * inv, p.db = (b1 - b0) * inv, p.da = (a1 - a0) * inv;

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * s.spread());
    // An end size of -1 means the particle keeps its starting size, giving a rate of zero.
    float endSize = c.endSize == -1 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * s.spread());
    p.dsize = (endSize - p.size) * inv;
    p.spin = c.startSpin + c.startSpinVar * s.spread();
    float endSpin = c.endSpin + c.endSpinVar * s.spread();
    p.dspin = (endSpin - p.spin) * inv;
}

void ParticleSystem::draw(Canvas& canvas, const Transform& world, float opacity) const {
    if (!config_ || !config_->texture || state_->count == 0 || opacity <= 0) return;
    const Image& image = *config_->texture;
    if (image.width <= 0 || image.height <= 0) return;
    // Particles are kept in world space; undo this node's own placement to
    // get whatever the caller draws the world under.
    Transform toWorld = nodeToWorldTransform();
    // A node scaled to zero has no inverse transform, so its particles are not drawn.
    if (std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) return;
    Transform outer = world * toWorld.inverse();
    const Rect src(0, 0, float(image.width), float(image.height));
    const Color3 base = color();
    const Blend blend = config_->blend;

    const ParticleState& s = *state_;
    for (int i = 0; i < s.count; ++i) {
        const Particle& p = s.pool[size_t(i)];
        float alpha = clamp01(p.a) * opacity;
        if (p.size <= 0 || alpha <= 0) continue;
        float rad = p.spin * kDegToRad;
        float cs = std::cos(rad), sn = std::sin(rad);
        float h = p.size * 0.5f;
        // Clockwise spin about the particle's centre, as node rotation.
        Transform t;
        t.a = cs;
        t.b = -sn;
        t.c = sn;
        t.d = cs;
        // Places the quad so that its centre, not its corner, lands on the particle: size 10 at
        // (100, 50) without spin starts at (95, 45).
        t.tx = p.pos.x - (t.a * h + t.c * h);
        t.ty = p.pos.y - (t.b * h + t.d * h);
        // Channels can drift slightly past their range on a last step, so they are clamped before
        // the conversion to a byte.
        Color3 tint{uint8_t(std::lround(clamp01(p.r) * float(base.r))),
                    uint8_t(std::lround(clamp01(p.g) * float(base.g))),
                    uint8_t(std::lround(clamp01(p.b) * float(base.b)))};
        canvas.drawImage(image, src, outer * t, Size(p.size, p.size), tint, alpha, false, false,
                         blend);
    }
}

}  // namespace engine
