// One HUD target counter: the picture of the colour it takes and the number of completed stacks
// it still needs; completed stacks of its colour count it down and a tick shows once it is met.
#pragma once

#include <cstdint>

#include "config/TargetCoinData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tf {
class GameObject;
class Image;
class Text;
} // namespace tf

namespace tenfold {

class GridManager;

class TargetCoinStack : public tf::Component {
public:
    // The colour number this counter takes; -1 takes any colour.
    std::int32_t ColorTypeNeeded = 0;
    // The counter's own copy of its target: the level record is never changed.
    TargetCoinData T;
    tf::Ref<tf::GameObject> TickMark;
    tf::Ref<tf::Image> StackImage;
    // The colour's symbol over the picture, so that targets read without telling colours apart.
    tf::Ref<tf::Image> SymbolImage;
    tf::Ref<tf::Text> countText;
    std::int32_t CountRemaining = 0;
    bool isCompleted = false;

    void OnCreate() override;

    void InitTarget(const TargetCoinData& t, GridManager* _grid);
    // One completed stack arrived: the play state has counted it, the counter shows it.
    void ReduceCount();
    // A quiet count-down that nothing calls.
    void CountReduce();

    // The point in the 3D world where the counter appears on screen: completed stacks fly here.
    tf::Vec3 FlyToPosition() const;
    bool punchRunning() const { return anim; }

private:
    tf::Ref<GridManager> _gridManager;
    bool anim = false;
};

} // namespace tenfold
