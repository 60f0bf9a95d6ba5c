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
    // What the counter shows: the play state's count for its target, drawn by the HUD each frame.
    std::int32_t CountRemaining = 0;
    bool isCompleted = false;
    // Its place among the level's targets (the play state's order); -1 for a copy on a panel.
    int TargetIndex = -1;

    void OnCreate() override;

    void InitTarget(const TargetCoinData& t, GridManager* _grid);
    // Shows `remaining` (from the play state): the count, or the tick once it reaches 0.
    void Show(int remaining);
    // One completed stack arrived: the counter punches. The count itself comes from Show.
    void ReduceCount();
    // Nothing calls it, and the count is the play state's: it does nothing.
    void CountReduce();

    // The point in the 3D world where the counter appears on screen: completed stacks fly here.
    tf::Vec3 FlyToPosition() const;
    bool punchRunning() const { return anim; }

private:
    tf::Ref<GridManager> _gridManager;
    bool anim = false;
    // A ten has reached it: meeting it from now on is heard.
    bool arrived_ = false;
};

} // namespace tenfold
