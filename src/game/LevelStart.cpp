#include "game/LevelStart.h"

#include "board/GridManager.h"
#include "pieces/CoinSpawner.h"
#include "platform/assets/SharedBool.h"
#include "ui/CanvasManager.h"

namespace tenfold {

void LevelStart::OnUpdate()
{
    // Once, in the first frame: by then every cell has started and knows its column.
    enabled = false;
    GridManager* gm = _gridManager.get();
    CoinSpawner* dealer = _coinSpawner.get();
    if (!gm || !dealer) return;
    if (gm->OnboardingStatus && gm->OnboardingStatus->Get()) return;
    // The overlay shows the HUD only when its first hint ends; without the overlay there is no
    // hint to wait for.
    if (_canvasManager) _canvasManager->MoveIngameUiParts_Down();
    dealer->Starting_Coins_Spawn();
}

} // namespace tenfold
