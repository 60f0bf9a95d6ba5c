// What an object looks like, as state the renderer reads: a named procedural mesh and its material.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Material.h"

namespace tf {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::string meshName, Material mat) : mesh(std::move(meshName)), material(std::move(mat)) {}

    std::string mesh; // e.g. "coin", "tile", "ring"
    Material material;
    bool visible = true;
    // Text drawn on the mesh's top face (a stack's count on its top coin); empty for none.
    std::string label;
    bool labelVisible = false;
};

} // namespace tf
