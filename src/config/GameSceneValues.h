// The values set on the game scene's components: board size and spacing, source line, camera
// and the piece slots. Loaded from content like the rest of the game's data.
#pragma once

#include "platform/core/Math.h"

namespace tenfold {

struct GameSceneValues {
    // Board controller.
    int Column = 6;
    int Row = 6;
    tf::Vec3 CellSize{1, 0, 1};
    tf::Vec3 CellOffsetPos{0.1f, 0, 0.1f};
    tf::Vec3 Grid_Total_Offset{0, 0, 0};
    int Source_Cells_No = 7;
    tf::Vec3 Source_Cells_Offset{-3.85f, 0, -1.6f};
    int Play_Cell_Layer = 1 << 6;
    // Dealer: where the next piece is shown and where a new piece is created.
    tf::Vec3 NextHoldPos{2.6f, 0, -2.6f};
    tf::Vec3 SpawnPos{5.0f, 0, -2.6f};
    float NextScale = 0.5f;
    // Camera looking down at the board from the player's side.
    tf::Vec3 CameraPosition{0, 11.5f, -8.5f};
    tf::Vec3 CameraEuler{52, 0, 0};
    float CameraFieldOfView = 50;
};

} // namespace tenfold
