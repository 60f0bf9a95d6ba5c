#include "platform/render/MeshLibrary.h"

#include <cmath>

namespace tf {

namespace {

// A closed outline in the xz plane: each point is a base plus an outward direction, so that one
// profile swept along it gives circles (base at the centre) and rounded rectangles (bases at the
// corner centres) alike.
struct OutlinePoint {
    Vec2 base;
    Vec2 dir;
};

// A point of a profile: distance out along the outline direction, height, and the normal as
// (outward, up). Consecutive points of one strip are joined; a crease starts a new strip.
struct ProfilePoint {
    float out;
    float y;
    float normalOut;
    float normalUp;
};

std::vector<OutlinePoint> Circle(int segments)
{
    std::vector<OutlinePoint> pts;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({{0, 0}, {std::cos(a), std::sin(a)}});
    }
    return pts;
}

// Corners of a square of half-size `half` whose corner arcs of radius `radius` centre at
// half - radius; points run counter-clockwise seen from above.
std::vector<OutlinePoint> RoundedSquare(float half, float radius, int perCorner)
{
    const float c = half - radius;
    const Vec2 centres[4] = {{c, c}, {-c, c}, {-c, -c}, {c, -c}};
    std::vector<OutlinePoint> pts;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= perCorner; ++i) {
            const float a =
                (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(perCorner)) * kPi * 0.5f;
            pts.push_back({centres[k], {std::cos(a), std::sin(a)}});
        }
    return pts;
}

class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    std::uint16_t Vertex(Vec3 p, Vec3 n)
    {
        mesh_.vertices.push_back({p, Normalized(n)});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c)
    {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    void Sweep(const std::vector<OutlinePoint>& outline, const std::vector<ProfilePoint>& strip)
    {
        const size_t m = outline.size();
        std::vector<std::uint16_t> previous;
        for (const ProfilePoint& p : strip) {
            std::vector<std::uint16_t> ring;
            for (const OutlinePoint& o : outline) {
                const Vec3 pos{o.base.x + o.dir.x * p.out, p.y, o.base.y + o.dir.y * p.out};
                ring.push_back(Vertex(pos, {o.dir.x * p.normalOut, p.normalUp, o.dir.y * p.normalOut}));
            }
            if (!previous.empty())
                for (size_t i = 0; i < m; ++i) {
                    const size_t j = (i + 1) % m;
                    Quad(previous[i], previous[j], ring[j], ring[i]);
                }
            previous = std::move(ring);
        }
    }

    // A flat fan from the centre to the outline at `out`, facing up or down.
    void Cap(const std::vector<OutlinePoint>& outline, float out, float y, bool up)
    {
        const Vec3 n{0, up ? 1.0f : -1.0f, 0};
        const std::uint16_t centre = Vertex({0, y, 0}, n);
        std::vector<std::uint16_t> ring;
        for (const OutlinePoint& o : outline)
            ring.push_back(Vertex({o.base.x + o.dir.x * out, y, o.base.y + o.dir.y * out}, n));
        for (size_t i = 0; i < ring.size(); ++i) Triangle(centre, ring[i], ring[(i + 1) % ring.size()]);
    }

    // A quarter ellipse of a bevel, from angle a0 to a1 (radians; 0 points outwards, pi/2 up).
    static void Bevel(std::vector<ProfilePoint>& strip, float centreOut, float centreY, float radiusOut, float radiusY,
                      float a0, float a1, int steps)
    {
        for (int i = 0; i <= steps; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
            // The normal of an ellipse point is the gradient, (cos / rx, sin / ry).
            strip.push_back({centreOut + radiusOut * std::cos(a), centreY + radiusY * std::sin(a),
                             std::cos(a) / radiusOut, std::sin(a) / radiusY});
        }
    }

private:
    MeshData& mesh_;
};

MeshData Coin()
{
    MeshData mesh;
    mesh.look = {0.65f, 0.38f, 0, 0.35f};
    Builder b(mesh);
    const auto outline = Circle(MeshLibrary::kCoinSegments);
    // The bevel is more in height than in radius here because the game scales a coin flatter
    // (0.8 x 0.3 x 0.8): after scaling it is round.
    const float bevelOut = 0.05f, bevelY = 0.13f, rimInner = 0.40f, faceOut = 0.38f, faceY = 0.955f;
    b.Cap(outline, 0.5f - bevelOut, 0, false);
    std::vector<ProfilePoint> body;
    Builder::Bevel(body, 0.5f - bevelOut, bevelY, bevelOut, bevelY, -kPi * 0.5f, 0, 3);
    Builder::Bevel(body, 0.5f - bevelOut, 1 - bevelY, bevelOut, bevelY, 0, kPi * 0.5f, 3);
    body.push_back({rimInner, 1, 0, 1});
    b.Sweep(outline, body);
    // The inner wall of the raised rim, facing inwards and up.
    b.Sweep(outline,
            {{rimInner, 1, -(1 - faceY), rimInner - faceOut}, {faceOut, faceY, -(1 - faceY), rimInner - faceOut}});
    b.Cap(outline, faceOut, faceY, true);
    mesh.hasTopFace = true;
    mesh.topCentre = {0, faceY, 0};
    mesh.topRadius = faceOut;
    return mesh;
}

MeshData Tile()
{
    MeshData mesh;
    mesh.look = {0.12f, 0.1f, 0, 0.05f};
    Builder b(mesh);
    const float radius = 0.13f, chamfer = 0.04f, depth = 0.16f;
    const auto outline = RoundedSquare(0.5f, radius, 6);
    b.Cap(outline, radius - chamfer, 0, true);
    b.Sweep(outline, {{radius - chamfer, 0, 1, 1}, {radius, -chamfer, 1, 1}});
    b.Sweep(outline, {{radius, -chamfer, 1, 0}, {radius, -depth, 1, 0}});
    mesh.hasTopFace = true;
    mesh.topRadius = 0.5f - chamfer;
    return mesh;
}

MeshData Ring()
{
    MeshData mesh;
    mesh.look = {0, 0, 1, 0};
    Builder b(mesh);
    b.Sweep(Circle(48), {{0.36f, 0.004f, 0, 1}, {0.47f, 0.004f, 0, 1}});
    return mesh;
}

MeshData Base()
{
    MeshData mesh;
    mesh.look = {0.2f, 0.2f, 0, 0.1f};
    Builder b(mesh);
    const auto outline = Circle(32);
    b.Cap(outline, 0.46f, 0.04f, true);
    b.Sweep(outline, {{0.46f, 0.04f, 1, 0}, {0.46f, -0.02f, 1, 0}});
    mesh.hasTopFace = true;
    mesh.topCentre = {0, 0.04f, 0};
    mesh.topRadius = 0.46f;
    return mesh;
}

MeshData Arrow()
{
    MeshData mesh;
    mesh.look = {0, 0, 0.85f, 0};
    Builder b(mesh);
    const Vec3 up{0, 1, 0};
    // A shaft and a head pointing along +z, flat on the ground.
    const auto s0 = b.Vertex({-0.07f, 0, -0.2f}, up), s1 = b.Vertex({0.07f, 0, -0.2f}, up);
    const auto s2 = b.Vertex({0.07f, 0, 0.02f}, up), s3 = b.Vertex({-0.07f, 0, 0.02f}, up);
    b.Quad(s0, s1, s2, s3);
    const auto h0 = b.Vertex({-0.2f, 0, 0.02f}, up), h1 = b.Vertex({0.2f, 0, 0.02f}, up);
    const auto h2 = b.Vertex({0, 0, 0.24f}, up);
    b.Triangle(h0, h1, h2);
    return mesh;
}

MeshData Cube()
{
    MeshData mesh;
    Builder b(mesh);
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[a] * sign;
            const Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
            const Vec3 c = n * 0.5f;
            b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
        }
    mesh.hasTopFace = true;
    mesh.topCentre = {0, 0.5f, 0};
    mesh.topRadius = 0.5f;
    return mesh;
}

MeshData Sphere()
{
    MeshData mesh;
    mesh.look = {0.5f, 0.3f, 0, 0.2f};
    Builder b(mesh);
    std::vector<ProfilePoint> strip;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / steps;
        strip.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    b.Sweep(Circle(24), strip);
    return mesh;
}

MeshData Cylinder()
{
    MeshData mesh;
    Builder b(mesh);
    const auto outline = Circle(32);
    b.Cap(outline, 0.5f, -0.5f, false);
    b.Sweep(outline, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
    b.Cap(outline, 0.5f, 0.5f, true);
    mesh.hasTopFace = true;
    mesh.topCentre = {0, 0.5f, 0};
    mesh.topRadius = 0.5f;
    return mesh;
}

MeshData Disc()
{
    MeshData mesh;
    Builder b(mesh);
    b.Cap(Circle(32), 0.5f, 0, true);
    mesh.hasTopFace = true;
    return mesh;
}

MeshData Plane()
{
    MeshData mesh;
    Builder b(mesh);
    const Vec3 up{0, 1, 0};
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, 0.5f}, up),
           b.Vertex({-0.5f, 0, 0.5f}, up));
    mesh.hasTopFace = true;
    return mesh;
}

MeshData Quad()
{
    MeshData mesh;
    Builder b(mesh);
    const Vec3 n{0, 0, -1};
    b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n), b.Vertex({0.5f, -0.5f, 0}, n), b.Vertex({0.5f, 0.5f, 0}, n),
           b.Vertex({-0.5f, 0.5f, 0}, n));
    return mesh;
}

} // namespace

MeshLibrary::MeshLibrary()
{
    meshes_["coin"] = Coin();
    meshes_["tile"] = Tile();
    meshes_["ring"] = Ring();
    meshes_["base"] = Base();
    meshes_["arrow"] = Arrow();
    meshes_["cube"] = Cube();
    meshes_["sphere"] = Sphere();
    meshes_["cylinder"] = Cylinder();
    meshes_["disc"] = Disc();
    meshes_["plane"] = Plane();
    meshes_["quad"] = Quad();
}

const MeshData* MeshLibrary::Find(const std::string& name) const
{
    const auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : &it->second;
}

std::vector<std::string> MeshLibrary::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, mesh] : meshes_) names.push_back(name);
    return names;
}

} // namespace tf
