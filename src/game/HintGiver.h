// The hint button: at a rest it searches (a slice each frame) for the column the piece in hand
// does best in, then stands an arrow over that column until the piece is shot. A level gives one
// hint unless its content says otherwise; a hint is spent when it is shown, and none is given
// during a shot or a merge, in the tutorial or once the level is decided.
#pragma once

#include <memory>

#include "config/GameContent.h"
#include "game/HintSearch.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tf {
class Button;
class GameObject;
class Text;
} // namespace tf

namespace tenfold {

class CanvasManager;
class GridManager;
class InputControl;
class LevelKeeper;
class PieceController;

class HintGiver : public tf::Component {
public:
    // The search's share of a frame, in its work units (about a simulated frame each).
    static constexpr int kUnitsPerFrame = 24;

    tf::Ref<GridManager> grid;
    tf::Ref<InputControl> input;
    tf::Ref<LevelKeeper> keeper;
    tf::Ref<CanvasManager> hud;
    tf::Ref<tf::Button> button;
    tf::Ref<tf::Text> count;
    tf::Ref<tf::GameObject> marker;
    std::shared_ptr<const GameContent> content;

    void OnUpdate() override;

    // Hints of the level (LevelData::Hints) not yet shown.
    int HintsLeft() const;
    // A hint can be asked for now.
    bool CanAsk() const;
    // Starts the search for the piece in hand; false when no hint can be asked for now.
    bool Ask();
    bool Searching() const { return search_ != nullptr; }
    // The hinted column while its arrow shows, else -1.
    int ShownColumn() const { return column_; }
    // Work the search did in the last frame, in its units.
    int WorkLastFrame() const { return workLastFrame_; }

private:
    bool AskPossible(bool atRest) const;
    void Show(int column);
    void Hide();
    void PlaceMarker();
    void ShowButton();

    std::unique_ptr<HintSearch> search_;
    tf::Ref<PieceController> forPiece_;
    int column_ = -1;
    int workLastFrame_ = 0;
    int shownCan_ = -1;
    int shownLeft_ = -1;
};

} // namespace tenfold
