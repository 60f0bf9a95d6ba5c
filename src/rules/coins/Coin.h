// One coin of a stack: its colour, the count label it shows as a stack's top coin, and the trail
// with sparks it may carry while it flies.
#pragma once

#include <functional>
#include <memory>

#include "config/ContainerCoinData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Watched.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Easing.h"

namespace tf {
class MeshRenderer;
class ParticleEffect;
class TrailRenderer;
class Transform;
} // namespace tf

namespace tenfold {

class Container;
class GridManager;
struct PossibleListData;

class Coin : public tf::Component {
public:
    tf::MeshRenderer* _CoinMesh = nullptr;
    tf::Ref<tf::TrailRenderer> TrailRenderer;
    // The count label: drawn on the coin mesh's top face.
    tf::MeshRenderer* CoinNo_Text = nullptr;
    tf::Ref<GridManager> _gridManager;
    tf::Ref<Container> _CurrentContainer;
    tf::Ref<Container> _oldContainer;
    tf::Watched<bool> is_moving{false, tf::Mark::Motion};
    tf::Watched<bool> is_reachePos{true, tf::Mark::Motion};
    tf::Ref<tf::ParticleEffect> SparksParticle;
    tf::Transform* Trail_Spawn_Pos = nullptr;
    tf::Template Short_Trail;
    tf::Template Long_Trail;

    // Runs as the coin is made, so that the label a stack puts on it at once is not undone.
    void OnCreate() override;
    // References to it read absent from now: the checkers' cue.
    void OnDestroyed() override { tf::ChangeMarks::Note(); }

    void InitCoin(const ContainerCoinData& c, Container* container);
    void SetText(int Text);
    void TurnOffCoinText();
    void Spawn_Trail_Short();
    void Spawn_Trail_Long();
    void DestroyTrail_Instant();
    void Scale_Animation_Shot();

    // The hop of a merge: membership moves to the target at once, the hop follows after delay.
    // callback is required when islast is set; useRotation is accepted and ignored.
    void JumpCoin(Container* TargetContainer, float JumpPwer, tf::Ease ease_M, float delay, float duration,
                  bool useRotation, bool islast, bool isLastContainer, Container* Final_C,
                  std::shared_ptr<PossibleListData> P, std::function<void()> callback);
    // The hop of a gift coin; a coin still flying ignores the call, callback included.
    void SplJumpCoin(Container* TargetContainer, float power, float duration, bool islast, bool isLastContainer,
                     std::function<void()> callback);
    // Once c has settled: the group P is over, and c is tested for completion.
    tf::Routine WaitActivateMerge(tf::Ref<Container> c, std::shared_ptr<PossibleListData> P);

    int CoinID() const { return Coin_ID; }

private:
    void SpawnTrail(const tf::Template& trail);
    // The membership update when a hop begins.
    void FollowTo(Container* TargetContainer);

    tf::Watched<int> Coin_ID = 0;
};

} // namespace tenfold
