/*
 * Keeps a list of timed points for each trail and turns the lists into strips that face the eye.
 * Update records, ages out and drops points; Draw only reads what Update left in the shared map.
 * Both measure a point's age against the `now` they are given, so they need the same clock.
 */
#include "platform/render/TrailSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TrailRenderer.h"

namespace tf {

void TrailSystem::Update(Engine& engine, double now)
{
    for (auto& [key, trail] : trails_) trail.live = false;
    for (TrailRenderer* r : engine.FindObjectsOfType<TrailRenderer>()) {
        if (!r->enabled) continue;
        auto it = trails_.find(r);
        // The key is a bare address, which a later component can reuse. When the stored Ref no
        // longer gives back this component, the entry is replaced together with its old points.
        if (it == trails_.end() || it->second.renderer.get() != r) {
            Trail fresh;
            fresh.renderer = r;
            fresh.seenClears = r->clearCount;
            it = trails_.insert_or_assign(r, std::move(fresh)).first;
        }
        Trail& t = it->second;
        t.live = true;
        t.color = {r->material.r, r->material.g, r->material.b, r->material.a};
        // The floor keeps Draw from dividing by a zero life.
        t.life = std::max(r->time, 0.01f);
        t.width = kWidth * std::fabs(r->transform().lossyScale().x);
        if (r->clearCount != t.seenClears) {
            t.points.clear();
            t.seenClears = r->clearCount;
        }
        if (!r->emitting) continue;
        // The test uses the second-newest point, because the newest is the moving head. With that
        // point at x = 0, a move to 0.05 overwrites the head and a move to 0.07 appends one. An
        // object at rest keeps renewing its head's time.
        const Vec3 at = r->transform().position();
        // A new point once the head has moved on; until then the head follows the object.
        if (t.points.size() >= 2 && Distance(t.points[t.points.size() - 2].position, at) < 0.06f)
            t.points.back() = {at, now};
        else
            t.points.push_back({at, now});
    }
    for (auto it = trails_.begin(); it != trails_.end();) {
        Trail& t = it->second;
        const double life = t.life;
        t.points.erase(
            std::remove_if(t.points.begin(), t.points.end(), [&](const Point& p) { return now - p.time > life; }),
            t.points.end());
        // A trail that was not seen this time stays until its last point has aged out.
        it = (!t.live && t.points.empty()) || (!t.renderer && t.points.empty()) ? trails_.erase(it) : std::next(it);
    }
}

void TrailSystem::Draw(SpriteBatch& batch, Vec3 eye, double now) const
{
    std::vector<SpriteVertex> strip;
    for (const auto& [key, t] : trails_) {
        if (t.points.size() < 2) continue;
        strip.clear();
        const size_t n = t.points.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec3 p = t.points[i].position;
            // The last point has no successor, so it takes the direction of the segment before it;
            // the size check above makes i - 1 valid.
            const Vec3 along = i + 1 < n ? t.points[i + 1].position - p : p - t.points[i - 1].position;
            Vec3 side = Normalized(Cross(along, eye - p));
            // The cross product vanishes when the segment points straight at the eye or two points
            // coincide, so a fixed side stands in.
            if (Length(side) < 0.5f) side = {1, 0, 0};
            // Narrow and faint at the tail (the oldest point), full at the head.
            const float age = Clamp01(static_cast<float>((now - t.points[i].time) / t.life));
            const float k = 1 - age;
            // At width 0.55 the half width runs from 0.275 for a new point to about 0.041 for one
            // at the end of its life.
            const float half = t.width * 0.5f * (0.15f + 0.85f * k);
            Color c = t.color;
            c.a *= k;
            strip.push_back(SpriteBatch::Vertex(p - side * half, 0, -1, c, SpriteMode::Glow));
            strip.push_back(SpriteBatch::Vertex(p + side * half, 0, 1, c, SpriteMode::Glow));
        }
        batch.AddStrip(strip);
    }
}

} // namespace tf
