// Starts the tutorial's scripted deal in the first frame of a level whose tutorial is not done.
// It stands in for the tutorial overlay, whose creation step does this, until the overlay is part
// of the game scene; with the tutorial done it does nothing (the goal panel starts play).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tenfold {

class CanvasManager;
class CoinSpawner;
class GridManager;

class LevelStart : public tf::Component {
public:
    tf::Ref<GridManager> _gridManager;
    tf::Ref<CoinSpawner> _coinSpawner;
    tf::Ref<CanvasManager> _canvasManager;

    void OnUpdate() override;
};

} // namespace tenfold
