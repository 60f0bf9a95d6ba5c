#include "ui/BoardFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "rules/board/GridManager.h"
#include "ui/HudArrangement.h"

namespace tenfold {

namespace {
// Stacks in a dealt piece stand this many coins tall at the most.
constexpr float kPieceCoins = 4;
} // namespace

void BoardFraming::Frame()
{
    const tf::Input& in = engine().input();
    const int w = in.screenWidth(), h = in.screenHeight();
    GridManager* gm = grid.get();
    tf::Camera* camera = gameObject().GetComponent<tf::Camera>();
    if (!gm || !camera || w <= 0 || h <= 0) return;
    if (w == framedWidth_ && h == framedHeight_) return;
    const std::vector<GridManager::CellSpot> cells = gm->BoardCells();
    if (cells.empty()) return;
    framedWidth_ = w;
    framedHeight_ = h;

    // What must be seen, in world space.
    const float gap = gm->GameData.CoinHeightgap;
    const tf::Vec3 half{gm->CellSize.x * 0.5f, 0, gm->CellSize.z * 0.5f};
    int backRow = 0;
    for (const GridManager::CellSpot& cell : cells) backRow = std::max(backRow, cell.at.y);
    std::vector<tf::Vec3> points;
    const auto footprint = [&](tf::Vec3 c, float height, float scale) {
        for (const float dx : {-half.x, half.x})
            for (const float dz : {-half.z, half.z})
                for (const float y : {0.0f, height}) points.push_back(c + tf::Vec3{dx * scale, y, dz * scale});
    };
    for (const GridManager::CellSpot& cell : cells)
        // A completed stack of ten stands on the back row before it flies.
        footprint(cell.position, cell.at.y == backRow ? 10.5f * gap : 0.0f, 1);
    // The piece in play moves along the row of play slots, as far as the board's outer columns.
    const tf::Transform* slot = gm->SnapPoints.size() > 3 ? gm->SnapPoints[3] : nullptr;
    // A piece may reach a row nearer the player than its slot, and its preview a row either way.
    const float row = gm->CellSize.z + 0.1f;
    if (slot)
        for (const GridManager::CellSpot& cell : cells)
            if (cell.at.y == 0)
                for (const float dz : {-row, 0.0f})
                    footprint({cell.position.x, slot->position().y, slot->position().z + dz}, kPieceCoins * gap, 1);
    if (nextHold)
        for (const float dz : {-row, 0.0f, row})
            for (const float dx : {-row, 0.0f, row})
                footprint(nextHold->position() + tf::Vec3{dx, 0, dz} * nextScale, kPieceCoins * gap, nextScale);
    // A ten completed on the back row rises and grows before it flies to its counter: it may pass
    // into the HUD's band, on its way there, but not off the top of the screen.
    const size_t boardPoints = points.size();
    const tf::Vec3 rise = GridManager::CarrierRise();
    const float grown = GridManager::CarrierScale();
    for (const GridManager::CellSpot& cell : cells)
        if (cell.at.y == backRow) footprint(cell.position + rise, 10 * gap * grown, grown);

    // Unzoomed and centred, where do they fall?
    camera->fitAspect = 0;
    camera->fieldOfView = baseFieldOfView;
    camera->lensShift = {};
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const tf::Mat4 vp = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    tf::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    float riseTop = -1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        const tf::Vec3& p = points[i];
        const tf::Vec4 c = vp.Transform({p.x, p.y, p.z, 1});
        if (c.w <= 1e-4f) continue;
        if (i >= boardPoints) {
            riseTop = std::max(riseTop, c.y / c.w);
            continue;
        }
        lo = {std::min(lo.x, c.x / c.w), std::min(lo.y, c.y / c.w)};
        hi = {std::max(hi.x, c.x / c.w), std::max(hi.y, c.y / c.w)};
    }
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // The board stands in the middle of the screen's width; what reaches further to one side
    // widens the framed box on both.
    float middle = 0;
    int tiles = 0;
    for (const GridManager::CellSpot& cell : cells) {
        const tf::Vec3 p = cell.position;
        const tf::Vec4 c = vp.Transform({p.x, p.y, p.z, 1});
        if (c.w <= 1e-4f) continue;
        middle += c.x / c.w;
        ++tiles;
    }
    if (tiles > 0) {
        middle /= static_cast<float>(tiles);
        const float reach = std::max(middle - lo.x, hi.x - middle);
        lo.x = middle - reach;
        hi.x = middle + reach;
    }

    // The free room in the same units, and the zoom and shift that put the points in it: a
    // perspective picture zooms about its centre as the tangent of half the view angle shrinks.
    const float sx = 2 / static_cast<float>(w), sy = 2 / static_cast<float>(h);
    const float canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    const HudArrangement::Room room =
        HudArrangement::RoomFor({static_cast<float>(w) / canvasScale, static_cast<float>(h) / canvasScale});
    const tf::Vec2 roomLo{-1 + room.left * canvasScale * sx, -1 + room.bottom * canvasScale * sy};
    const tf::Vec2 roomHi{1 - room.right * canvasScale * sx, 1 - room.top * canvasScale * sy};
    if (roomHi.x <= roomLo.x || roomHi.y <= roomLo.y) return;
    float k = std::min((roomHi.x - roomLo.x) / (hi.x - lo.x), (roomHi.y - roomLo.y) / (hi.y - lo.y));
    // The rising ten's top stays under the screen's top margin, with the board on the bottom
    // margin at the most: roomLo + (riseTop - lo) k <= top.
    const float top = 1 - std::max(topMargin, room.rise) * canvasScale * sy;
    const bool rises = riseTop > hi.y;
    if (rises) k = std::min(k, (top - roomLo.y) / (riseTop - lo.y));
    if (k <= 0) return;
    const float halfAngle = std::atan(std::tan(baseFieldOfView * tf::kDegToRad * 0.5f) / k);
    camera->fieldOfView = 2 * halfAngle / tf::kDegToRad;
    const tf::Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // Centred across and in the height left over (less below if the rise needs it): a tall screen
    // keeps as much sky over the board as floor under the pieces.
    float lift = ((roomHi.y - roomLo.y) - (hi.y - lo.y) * k) / 2;
    if (rises) lift = std::min(lift, top - roomLo.y - (riseTop - lo.y) * k);
    camera->lensShift = {(roomLo.x + roomHi.x) * 0.5f - centre.x * k, roomLo.y + std::max(0.0f, lift) - lo.y * k};
    framedMin = {(lo.x * k + camera->lensShift.x + 1) / sx, (lo.y * k + camera->lensShift.y + 1) / sy};
    framedMax = {framedMin.x + (hi.x - lo.x) * k / sx, framedMin.y + (hi.y - lo.y) * k / sy};
    if (slot) {
        const tf::Vec3 p = camera->WorldToScreenPoint(slot->position());
        playAt = {p.x, p.y};
    }
    if (nextHold) {
        const tf::Vec3 over =
            nextHold->position() + tf::Vec3{0, kPieceCoins * gap * nextScale, gm->CellSize.z * 0.5f * nextScale};
        const tf::Vec3 p = camera->WorldToScreenPoint(over);
        nextTop = {p.x, p.y};
    }
}

} // namespace tenfold
