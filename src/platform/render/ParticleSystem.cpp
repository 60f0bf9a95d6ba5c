/*
 * Simulates particles on the CPU in one flat list and turns that list into sprite quads. Update
 * keeps a record per effect component of the plays already answered and the fraction of a particle
 * still owed, and has Emit append particles built from a named profile. It then ages and moves the
 * whole list and drops what has expired. Each particle carries copies of its settings, so it needs
 * neither its emitter nor its effect afterwards. The drawing methods only read the list, choosing
 * particles by blending and by whether they belong to a canvas.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/ParticleEffect.h"
#include "platform/ui/Canvas.h"

namespace tf {

namespace {
constexpr float kCanvasUnit = 150;
} // namespace

// The profiles are function statics, so the returned reference stays valid after the call. Three
// different names lead to the star profile.
const ParticleSystem::Profile& ParticleSystem::ProfileFor(const std::string& name)
{
    //                                 burst rate life      speed    up   grav drag size        white alpha add  shape
    static const Profile kSparks{18, 24, 0.35f, 0.7f, 1.5f, 3.5f, 0.6f, 6, 1.0f, 0.2f, 0.0f, 0.35f, 1, true, 0};
    // Gravity is negative here: Update subtracts it from the upward speed, so smoke gains height
    // while it grows from 0.4 to 0.9.
    static const Profile kSmoke{8, 6, 0.8f, 1.4f, 0.3f, 0.8f, 0.9f, -0.5f, 1.5f, 0.4f, 0.9f, 0.6f, 0.35f, false, 0};
    // The rate of 0 makes Update skip steady emission, so confetti comes only as bursts of 70.
    static const Profile kConfetti{70, 0, 1.2f, 2.2f, 3, 6, 0.8f, 5, 1.5f, 0.12f, 0.12f, 0, 1, false, 1};
    static const Profile kStars{6, 30, 0.4f, 0.8f, 0.2f, 0.6f, 0.3f, 0, 0.5f, 0.22f, 0.0f, 0.4f, 1, true, 2};
    if (name == "smoke") return kSmoke;
    if (name == "confetti") return kConfetti;
    if (name == "stars" || name == "star_trail" || name == "startrail") return kStars;
    return kSparks;
}

// A 32-bit xorshift step. The seed must not be zero, since shifts and xors of zero stay zero; from
// a nonzero seed the state never gets there. The low 24 bits fit a float exactly, and both 0 and 1
// can be returned.
float ParticleSystem::Random01()
{
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Clear()
{
    particles_.clear();
    emitters_.clear();
}

// Particles beyond the cap are dropped without notice: with 3990 alive, a burst of 18 adds 10. A
// count of zero adds nothing.
void ParticleSystem::Emit(const Profile& p, Vec3 at, Color start, int count, float scale, bool onCanvas)
{
    static const Color kConfettiColours[] = {{0.98f, 0.36f, 0.36f, 1},
                                             {0.99f, 0.83f, 0.25f, 1},
                                             {0.35f, 0.78f, 0.45f, 1},
                                             {0.33f, 0.6f, 0.98f, 1},
                                             {0.8f, 0.45f, 0.95f, 1}};
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        // A direction on the sphere, pulled towards up by the profile.
        const float z = Range(-1, 1), a = Range(0, 2 * kPi);
        // Here z is the height, used as dir.y. An even height with an even angle spreads
        // directions evenly over the sphere, and max keeps rounding from handing sqrt a negative
        // number.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir{r * std::cos(a), z, r * std::sin(a)};
        // With upward at 0.8, a direction straight down becomes -1 + 2 * 0.8 = 0.6, plus 0.16, so
        // even that piece flies up. At 0.3 it gives -0.34 and still falls.
        dir = Normalized(Lerp(dir, Vec3{0, 1, 0}, p.upward) + Vec3{0, p.upward * 0.2f, 0});
        Particle q;
        q.position = at;
        // The direction is not normalized again, so pieces that pointed towards the viewer move
        // more slowly across the screen.
        if (onCanvas) dir.z = 0; // a flat burst on the screen's plane
        q.velocity = dir * (Range(p.speedMin, p.speedMax) * scale);
        q.age = 0;
        q.life = Range(p.lifeMin, p.lifeMax);
        // Pieces on a canvas are drawn larger than the burst's spread would make them.
        const float sizeScale = onCanvas ? scale * 1.2f : scale;
        q.sizeStart = p.sizeStart * Range(0.7f, 1.2f) * sizeScale;
        q.sizeEnd = p.sizeEnd * sizeScale;
        q.angle = Range(0, 2 * kPi);
        q.spin = Range(-8, 8);
        q.gravity = p.gravity * scale;
        q.drag = p.drag;
        Color c = Lerp(start, Color::White(), p.whiten);
        // Range can return its upper bound, so 4.99 rather than 5 keeps the index within 0 to 4.
        // Confetti ignores the effect's hue, but the effect's alpha still applies below.
        if (p.shape == 1) c = kConfettiColours[static_cast<size_t>(Range(0, 4.99f))];
        c.a = p.alpha * start.a;
        q.color = c;
        q.additive = p.additive;
        q.shape = p.shape;
        q.onCanvas = onCanvas;
        particles_.push_back(q);
    }
}

// New particles are added before the list is moved, so they already age by dt in their first
// update. With dt at 0, bursts still start but nothing moves.
void ParticleSystem::Update(Engine& engine, float dt)
{
    for (ParticleEffect* e : engine.FindObjectsOfType<ParticleEffect>()) {
        if (!e->enabled) continue;
        auto it = emitters_.find(e);
        // The map is keyed by address, and a new component may be given the address of a destroyed
        // one. The reference then no longer matches, and the record starts again from zero plays.
        if (it == emitters_.end() || it->second.effect.get() != e) it = emitters_.insert_or_assign(e, Emitter{e}).first;
        Emitter& em = it->second;
        const Profile& p = ProfileFor(e->effect);
        const Material& m = e->startColor;
        const Color start{m.r, m.g, m.b, m.a};
        const Vec3 at = e->transform().position();
        // On a canvas the world is the screen in pixels: a unit of the profile is 150 canvas
        // units, so that the burst spreads about as far across the screen as it does on the board.
        const Canvas* canvas = Canvas::RootOf(e->gameObject());
        const float scale = canvas ? kCanvasUnit * canvas->scaleFactor() : 1.0f;
        const bool onCanvas = canvas != nullptr;
        // Several plays between two updates give one burst: a count going from 2 to 5 emits once
        // and is then marked as seen.
        if (e->playCount > em.seenPlays) {
            Emit(p, at, start, p.burst, scale, onCanvas);
            em.seenPlays = e->playCount;
        }
        if (e->playing && p.rate > 0) {
            // Carrying the fraction keeps low rates right at short steps: 6 per second at 0.02 s
            // adds 0.12 a step, so the ninth step reaches 1.08, emits one and keeps 0.08.
            em.carry += p.rate * dt;
            const int n = static_cast<int>(em.carry);
            em.carry -= static_cast<float>(n);
            Emit(p, at, start, n, scale, onCanvas);
        }
    }
    for (auto it = emitters_.begin(); it != emitters_.end();)
        it = it->second.effect ? std::next(it) : emitters_.erase(it);

    for (Particle& q : particles_) {
        q.age += dt;
        q.velocity.y -= q.gravity * dt;
        // The exponential makes drag independent of the step length, as two half steps multiply to
        // the same factor as one whole step.
        q.velocity = q.velocity * std::exp(-q.drag * dt);
        q.position += q.velocity * dt;
        q.angle += q.spin * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& q) { return q.age >= q.life; }),
        particles_.end());
}

void ParticleSystem::DrawInterface(SpriteBatch& batch) const
{
    for (const bool additive : {false, true}) DrawSome(batch, {1, 0, 0}, {0, 1, 0}, additive, true);
}

void ParticleSystem::Draw(SpriteBatch& batch, Vec3 right, Vec3 up, bool additive) const
{
    DrawSome(batch, right, up, additive, false);
}

// Makes one quad for each particle that matches both flags. It sets no GL state, so the caller
// chooses the blending.
void ParticleSystem::DrawSome(SpriteBatch& batch, Vec3 right, Vec3 up, bool additive, bool onCanvas) const
{
    for (const Particle& q : particles_) {
        if (q.additive != additive || q.onCanvas != onCanvas) continue;
        const float t = Clamp01(q.age / q.life);
        const float size = Lerp(q.sizeStart, q.sizeEnd, t);
        Color c = q.color;
        // Confetti stays at full strength for two thirds of its life and then fades: t = 0.8 gives
        // 0.6. The other shapes fade evenly from birth.
        c.a *= q.shape == 1 ? Clamp01((1 - t) * 3) : (1 - t);
        const float ca = std::cos(q.angle), sa = std::sin(q.angle);
        // Confetti are thin rectangles that turn; glows and stars face the camera upright.
        const float hx = size * 0.5f, hy = size * (q.shape == 1 ? 0.3f : 0.5f);
        const Vec3 ax = q.shape == 1 ? right * ca + up * sa : right;
        const Vec3 ay = q.shape == 1 ? up * ca - right * sa : up;
        const Vec3 corners[4] = {q.position - ax * hx - ay * hy, q.position + ax * hx - ay * hy,
                                 q.position + ax * hx + ay * hy, q.position - ax * hx + ay * hy};
        const float lu[4] = {-1, 1, 1, -1}, lv[4] = {-1, -1, 1, 1};
        SpriteVertex v[4];
        for (int k = 0; k < 4; ++k) {
            // Without a valid star region, stars fall through to the glow branch.
            if (q.shape == 2 && star_.valid()) {
                v[k] = SpriteBatch::Vertex(corners[k], lu[k] < 0 ? star_.u0 : star_.u1, lv[k] < 0 ? star_.v1 : star_.v0,
                                           c, SpriteMode::Texture);
            } else if (q.shape == 1) {
                // The coordinates are real distances from the centre, in the same units as the
                // half sizes in shape. A size of 0.1 gives half sizes of 0.05 and 0.03.
                v[k] = SpriteBatch::Vertex(corners[k], lu[k] * hx, lv[k] * hy, c, SpriteMode::RoundedRect);
                v[k].shape[0] = hx;
                v[k].shape[1] = hy;
                v[k].shape[2] = hy * 0.3f;
                v[k].softness = hy * 0.25f;
            } else {
                v[k] = SpriteBatch::Vertex(corners[k], lu[k], lv[k], c, SpriteMode::Glow);
            }
        }
        batch.AddQuad(v);
    }
}

} // namespace tf
