// The in-level HUD: the level number, the coin total and one target counter per level target;
// it routes completed stacks to their counters and notices when every target is met.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tf {
class GameObject;
class SharedInt;
class Text;
class Transform;
} // namespace tf

namespace tenfold {

class GridManager;
class TargetCoinStack;

class CanvasManager : public tf::Component {
public:
    tf::SharedInt* LevelShowNo = nullptr;
    tf::Template Coin_Prefab;
    tf::Ref<tf::GameObject> ingamepanel;
    tf::Ref<tf::GameObject> BasicItems_Container;
    tf::Ref<tf::GameObject> ItemHolder;
    tf::Transform* Coin_Target_Pos = nullptr;
    tf::Transform* Coin_Holder = nullptr;
    tf::Transform* CoinImage = nullptr;
    tf::Ref<tf::Text> levelNoText;
    tf::Ref<tf::Text> totalCoinsText;
    tf::Ref<tf::Text> DummyTotalCoins;
    // Parent and spawn point of the target counters.
    tf::Transform* Target_UI_HoldPos = nullptr;
    tf::Ref<GridManager> _GridManager;
    tf::Template DummyTarget_Prefab;
    std::vector<tf::Ref<TargetCoinStack>> allTargets;
    // Why the level was lost: 0 no room on the board, 1 no pieces left.
    std::int32_t FailID = 0;
    std::int32_t CurentLevel_reward_Amount = 0;
    bool nextused = false;
    std::int32_t LastRecorded_Value = 0;

    void OnStart() override;
    void OnUpdate() override;

    // One counter per level target, in the level's order. The argument is not used.
    void SpawnTargetsStacks(int LevelNo);
    // The open counter of exactly that colour, else an open any-colour counter, else null.
    TargetCoinStack* GetTargetDatainUI(int c_Type) const;
    // Every counter met (true when there are none).
    bool checkTargets() const;
    // The win check, after every count-down.
    void checkLevelComplete();
    void Actiavate_WinPanel();
    void Activate_FailPanel(int id);
    void MoveIngameUiParts_Up(float dur);
    void MoveIngameUiParts_Down();

    // Times the win was declared and the board came to rest; read by tests and tools until the
    // result panels exist.
    int winPanelRequests() const { return winPanelRequests_; }

private:
    tf::Routine waitCall();

    int winPanelRequests_ = 0;
    int shownCoins_ = 0;
    std::string shownTotal_;
};

} // namespace tenfold
