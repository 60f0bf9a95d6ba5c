// The procedural meshes the scene names (MeshRenderer::mesh): coins with a bevelled rim, rounded
// tiles, the landing ring, the stack base, arrows and a few plain shapes. Built once, in local
// space, with the surface look that suits each.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tf {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// How light plays on a mesh: 0..1 each (shininess as a fraction of 128).
struct SurfaceLook {
    float specular = 0.2f;
    float shininess = 0.15f;
    float emissive = 0;
    float rim = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    SurfaceLook look;
    // The face that carries symbols and labels: its centre and radius in local space, facing +y.
    bool hasTopFace = false;
    Vec3 topCentre;
    float topRadius = 0.5f;
};

class MeshLibrary {
public:
    MeshLibrary();

    // Null for a name the library does not know.
    const MeshData* Find(const std::string& name) const;
    // What an unknown name draws: a cube, so that a missing mesh shows instead of vanishing.
    const MeshData& Fallback() const { return meshes_.at("cube"); }
    std::vector<std::string> Names() const;

    // Coin proportions in its unit space: radius 0.5 from y = 0 to y = 1, the way the game scales it.
    static constexpr int kCoinSegments = 32;

private:
    std::map<std::string, MeshData> meshes_;
};

} // namespace tf
