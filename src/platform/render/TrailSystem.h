// Ribbons behind moving objects, from the scene's TrailRenderer components: while a trail emits,
// its object's path is recorded; each point lives the trail's time and the ribbon narrows and
// fades towards its tail. A ribbon left by a hidden or destroyed trail fades out where it lies.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Color.h"

namespace tf {

class Engine;
class TrailRenderer;

class TrailSystem {
public:
    void Update(Engine& engine, double now);
    void Draw(SpriteBatch& batch, Vec3 eye, double now) const;
    size_t ribbonCount() const { return trails_.size(); }
    void Clear() { trails_.clear(); }

    // Ribbon width at the head, world units, for an object of scale 1.
    static constexpr float kWidth = 0.55f;

private:
    struct Point {
        Vec3 position;
        double time;
    };
    struct Trail {
        Ref<TrailRenderer> renderer;
        int seenClears = 0;
        std::vector<Point> points;
        Color color;
        float life = 0.25f;
        float width = kWidth;
        bool live = true;
    };

    std::unordered_map<const TrailRenderer*, Trail> trails_;
};

} // namespace tf
