// One dealt piece: up to three columns of stacks side by side. While it waits or is dragged it
// aims at the board and lights the landing cells; on release it sends every stack up its column.
#pragma once

#include <cstdint>
#include <vector>

#include "config/PieceShape.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Watched.h"

namespace tenfold {

class CellBase;
class Container;
class GridManager;

class PieceController : public tf::Component {
public:
    // The checkers read the stacks of the pieces shown, and references to them: a piece shown,
    // hidden or gone is their cue.
    void OnEnable() override { tf::ChangeMarks::Note(); }
    void OnDisable() override { tf::ChangeMarks::Note(); }
    void OnDestroyed() override { tf::ChangeMarks::Note(); }
    tf::Ref<Container> CenterObject;
    tf::Vec3 NextOffset{};
    tf::Vec2 MinMaxValue{-2, 2};
    // Every stack, in the order they are filled and fired: centre column front to back, then the
    // left column, then the right column.
    std::vector<tf::Ref<Container>> allContainers;
    std::vector<tf::Ref<Container>> col_1;
    std::vector<tf::Ref<Container>> col_2;
    std::vector<tf::Ref<Container>> col_3;
    tf::Ref<::tenfold::GridManager> GridManager;
    // The shape it was made from, as content gives it: a captured level names the piece by it.
    PieceShape Shape;

    void setGridManager(::tenfold::GridManager* gm);
    void ShootSpecialRay();
    void ShoorNormalRay();
    void ShootShape();

    // True when every stack has a board column to enter that agrees with the centre's: the
    // centre's ray has met a cell and each side column targets the board column beside it.
    // A release that fails this is refused, so no stack is ever fired without a column.
    bool CanShoot() const;
    bool isShot() const { return shot_; }
    // The columns of a board `columns` wide that this piece can enter: its side stacks stay on it.
    std::vector<int> ReachableColumns(int columns) const;
    // The cells lit as landing places: one per stack that has a free cell to come to rest in.
    const std::vector<tf::Ref<CellBase>>& previewCells() const { return previewCells_; }

private:
    void LoadNullAlso();
    void AimSide(const std::vector<tf::Ref<Container>>& column, int dx, tf::Ref<CellBase>& dummy);
    void PreviewLandingCells();

    // What the preview was worked out from; a reference gone since is told by the destroyed count.
    struct PreviewKey {
        const Container* centre = nullptr;
        const CellBase* aimed = nullptr;
        bool hit = false;
        std::uint64_t makeUp = 0, colliders = 0, destroyed = 0;
        bool operator==(const PreviewKey&) const = default;
    };
    PreviewKey PreviewKeyNow(bool hit) const;

    tf::Ref<CellBase> LeftDummy;
    tf::Ref<CellBase> RightDummy;
    bool shot_ = false;
    std::vector<tf::Ref<CellBase>> previewCells_;
    std::vector<CellBase*> landing_; // kept between frames, so that the preview allocates nothing
    PreviewKey previewKey_;
    bool previewKept_ = false;
};

} // namespace tenfold
