// Builds the game scene's interface on one canvas: the in-level HUD (level number, coin total,
// piece counter, target counters), the goal panel, and the win and fail panels with their buttons.
#pragma once

#include "platform/core/Engine.h"

namespace tenfold {

class CanvasManager;
class GridManager;

// The buttons' object names, stable for tools and tests that press them.
inline constexpr const char* kNextButtonName = "NextButton";
inline constexpr const char* kRetryButtonName = "RetryButton";
inline constexpr const char* kPlayOnButtonName = "PlayOnButton";
inline constexpr const char* kWinPanelName = "WinPanel";
inline constexpr const char* kFailPanelName = "FailPanel";
inline constexpr const char* kGoalPanelName = "GoalPanel";
// The undo button and the count of undos left on it (see HudArrangement).
inline constexpr const char* kUndoButtonName = "UndoButton";
inline constexpr const char* kUndoCountName = "UndoCount";
// The hint button, the count of hints left on it, and the arrow it puts over the hinted column.
inline constexpr const char* kHintButtonName = "HintButton";
inline constexpr const char* kHintCountName = "HintCount";
inline constexpr const char* kHintMarkerName = "HintMarker";
// Each panel's content stands on one of these, scaled to fit a short screen.
inline constexpr const char* kPanelFitName = "Fit";

// Wires the HUD and the board controller to each other and to the shared values they show.
CanvasManager* BuildGameHud(tf::Engine& engine, GridManager& gridManager);
// The coin picture of the reward animation.
tf::Template MakeRewardCoinTemplate();

} // namespace tenfold
