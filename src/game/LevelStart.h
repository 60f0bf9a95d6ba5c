// Starts the deal when the game scene starts, in the level-start order: with the tutorial done,
// the piece in play and the next piece, then the level's pre-placed stacks; otherwise the
// tutorial's scripted deal. Stands in until the goal panel and the tutorial overlay take over.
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
