// Simple CPU particles driven by the scene's ParticleEffect components: each new Play starts a
// burst, a playing effect keeps emitting where its object is, and particles live out their time
// even after the effect's object is gone. Effects are told apart by name (sparks, smoke, confetti,
// stars); an unknown name plays as sparks.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextureAtlas.h"
#include "platform/ui/Color.h"

namespace tf {

class Engine;
class ParticleEffect;

class ParticleSystem {
public:
    // The picture star-shaped particles use.
    void SetStarRegion(const AtlasRegion& region) { star_ = region; }

    void Update(Engine& engine, float dt);
    // Camera-facing quads of the additive (glowing) or the blended particles.
    void Draw(SpriteBatch& batch, Vec3 cameraRight, Vec3 cameraUp, bool additive) const;
    // The particles of effects on an interface canvas, in screen pixels, over the interface.
    void DrawInterface(SpriteBatch& batch) const;
    size_t count() const { return particles_.size(); }
    void Clear();

    static constexpr size_t kMaxParticles = 4000;

private:
    struct Profile {
        int burst;
        float rate; // per second while playing
        float lifeMin, lifeMax;
        float speedMin, speedMax;
        float upward; // 0 all directions, 1 straight up
        float gravity;
        float drag;
        float sizeStart, sizeEnd;
        float whiten; // share of white mixed into the start colour
        float alpha;
        bool additive;
        int shape; // 0 glow, 1 confetti rectangle, 2 star
    };
    struct Particle {
        Vec3 position, velocity;
        float age, life;
        float sizeStart, sizeEnd;
        float angle, spin;
        float gravity, drag;
        Color color;
        bool additive;
        int shape;
        bool onCanvas = false; // in screen pixels, drawn with the interface
    };
    struct Emitter {
        Ref<ParticleEffect> effect;
        int seenPlays = 0;
        float carry = 0; // fractional particles owed by the emission rate
    };

    static const Profile& ProfileFor(const std::string& name);
    void DrawSome(SpriteBatch& batch, Vec3 right, Vec3 up, bool additive, bool onCanvas) const;
    // `scale` turns the profile's world units into the emitter's space (pixels on a canvas).
    void Emit(const Profile& p, Vec3 at, Color start, int count, float scale = 1, bool onCanvas = false);
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    std::vector<Particle> particles_;
    std::unordered_map<const ParticleEffect*, Emitter> emitters_;
    AtlasRegion star_;
    // Its own generator: drawing must never shift the game's random sequence.
    std::uint32_t seed_ = 0x9E3779B9u;
};

} // namespace tf
