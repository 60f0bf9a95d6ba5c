// Keeps the level at every rest: in the save, so that a relaunch, a reload or a closed tab
// continues it exactly, and in a short history, so that the last shots can be undone. A level won
// or lost leaves nothing to continue.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rules/LevelState.h"

namespace tf {
class Button;
class SaveStore;
class Text;
} // namespace tf

namespace tenfold {

class CanvasManager;
class GridManager;
struct GameContent;

// The HUD's undo button and the count on it, by their object names.
inline constexpr const char* kUndoButtonObject = "UndoButton";
inline constexpr const char* kUndoCountObject = "UndoCount";

class LevelKeeper : public tf::Component {
public:
    tf::Ref<GridManager> grid;
    tf::Ref<CanvasManager> hud;
    // The HUD's undo button and the count on it, where the HUD has them.
    tf::Ref<tf::Button> undoButton;
    tf::Ref<tf::Text> undoCount;

    void OnStart() override;
    void OnUpdate() override;

    // The level's undos (LevelData::Undos, three unless the content says otherwise) not yet spent.
    int UndosLeft() const;
    // There is a rest before the last shot to go back to, an undo left, and the level stands at
    // rest and undecided (no undo during a merge or after the win or a loss).
    bool CanUndo() const;
    // Back to the rest before the last shot, with the same piece in hand and the same to come.
    bool Undo();
    // The player leaves the level undecided (a restart, the way to the map). The day's counted
    // try, once its first shot is fired, is then lost: a fresh deal would otherwise be a second
    // counted try. Any other level counts for nothing, as before.
    void GiveUp();

    // Off for the tools that play many games (the simulator, the balance tool): keeping costs a
    // capture and a save write per shot. On by default; per thread.
    static void SetEnabled(bool on);
    static bool Enabled();
    // The history a new level starts with is empty; an undo's reload keeps it.
    static void ForgetHistory();
    static int HistorySize();
    // The level stood at rest when this frame's keeping looked (false while keeping is off).
    bool AtRestThisFrame() const { return wasAtRest_; }
    // Before the scene's creation steps: when the map chose the day's level, makes it for its date
    // and marks the game practice if that day's try is already counted.
    static void PrepareDaily(GridManager& gm, const GameContent& content, const tf::SaveStore& store);

private:
    void Keep(LevelState state);
    // The player's record, once per level: a win when it is stored, a loss when the level is
    // first lost (a restart or a way out before that counts for nothing).
    void NoteOutcome(const GridManager& gm);
    void ShowUndo();
    bool UndoPossible(bool atRest) const;

    bool wasAtRest_ = false;
    bool decidedSeen_ = false;
    int shownUndos_ = -1;
    int shownCan_ = -1;
    bool winCounted_ = false;
    bool lossCounted_ = false;
    int tensCounted_ = 0;
};

} // namespace tenfold
