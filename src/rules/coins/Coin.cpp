#include "rules/coins/Coin.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"
#include "rules/board/GridManager.h"
#include "rules/stacks/Container.h"
#include "rules/stacks/PossibleListData.h"

namespace tenfold {

void Coin::OnCreate()
{
    TurnOffCoinText();
    is_moving = false;
    is_reachePos = true;
}

void Coin::InitCoin(const ContainerCoinData& c, Container* container)
{
    _CurrentContainer = container;
    Coin_ID = c.Coin_Color_Id;
    if (!_gridManager && container) _gridManager = container->_GridManager;
    if (_CoinMesh && _gridManager) _CoinMesh->material = _gridManager->GetMaterialCoin(Coin_ID);
}

void Coin::SetText(int Text)
{
    if (!CoinNo_Text) return;
    CoinNo_Text->label = std::to_string(Text);
    CoinNo_Text->labelVisible = true;
}

void Coin::TurnOffCoinText()
{
    if (CoinNo_Text) CoinNo_Text->labelVisible = false;
}

void Coin::Spawn_Trail_Short() { SpawnTrail(Short_Trail); }

void Coin::Spawn_Trail_Long() { SpawnTrail(Long_Trail); }

void Coin::SpawnTrail(const tf::Template& trail)
{
    if (!trail) return;
    const tf::Vec3 at = Trail_Spawn_Pos ? Trail_Spawn_Pos->position() : transform().position();
    // An earlier trail stays on the coin; only the newest is tracked.
    tf::GameObject* obj = tf::Instantiate(trail, at, {}, &transform());
    TrailRenderer = obj->GetComponent<tf::TrailRenderer>();
    SparksParticle = nullptr;
    if (obj->transform().childCount() > 0)
        SparksParticle = obj->transform().GetChild(0)->gameObject().GetComponent<tf::ParticleEffect>();
    if (TrailRenderer && _gridManager) TrailRenderer->material = _gridManager->Get_Trail_MaterialCoin(Coin_ID);
    if (SparksParticle && _CoinMesh) SparksParticle->SetStartColor(_CoinMesh->material);
}

void Coin::DestroyTrail_Instant()
{
    if (!TrailRenderer) return;
    tf::GameObject* obj = &TrailRenderer->gameObject();
    TrailRenderer = nullptr;
    SparksParticle = nullptr;
    tf::Destroy(obj);
}

void Coin::Scale_Animation_Shot()
{
    engine().tweens().PunchScale(transform(), {0.25f, 0.25f, 0.25f}, 0.1f, 10, 1).SetEase(tf::Ease::Linear);
}

// ---- Flights ----

namespace {

tf::Transform* CoinAnchor(Container& c) { return c.ItemHoldPos ? c.ItemHoldPos : &c.transform(); }

} // namespace

void Coin::FollowTo(Container* TargetContainer)
{
    // The first hop of a coin records its target as the old stack: a gift coin's landing then
    // frees the receiver, while the stack it sprang from stays locked on its way out.
    if (_oldContainer)
        _oldContainer = _CurrentContainer;
    else
        _oldContainer = TargetContainer;
    _CurrentContainer = TargetContainer;
}

void Coin::JumpCoin(Container* TargetContainer, float JumpPwer, tf::Ease ease_M, float delay, float duration,
                    bool useRotation, bool islast, bool isLastContainer, Container* Final_C,
                    std::shared_ptr<PossibleListData> P, std::function<void()> callback)
{
    (void)useRotation; // coins never turn in flight
    if (!TargetContainer) return;
    // Membership moves now, at the call: the counts never wait for the landing.
    TargetContainer->AddCoin(this);
    if (Container* from = _CurrentContainer.get()) from->RemoveCoin(this);
    transform().SetParent(CoinAnchor(*TargetContainer), true);
    const tf::Vec3 end = TargetContainer->GetNewCoinPos();
    is_moving = true;
    is_reachePos = false;

    const tf::Ref<Container> target(TargetContainer);
    const tf::Ref<Container> finalStack(Final_C);
    engine()
        .tweens()
        .LocalJump(transform(), end, JumpPwer, 1, duration)
        .SetEase(ease_M)
        .SetDelay(delay)
        .OnStart([this, target] { FollowTo(target.get()); })
        .OnComplete([this, islast, isLastContainer, finalStack, P = std::move(P), callback = std::move(callback)] {
            is_moving = false;
            is_reachePos = true;
            if (!islast) return;
            if (callback) callback();
            if (!isLastContainer) return;
            if (Container* current = _CurrentContainer.get()) {
                // The top stack stays in its merge until its settle test below: a scan in between
                // would take it, ten coins and all, into a new tree just as it begins completing,
                // or rebuild the tree of children it still has to collect.
                if (current != finalStack.get() && current->CheckNeighBourStatus()) current->is_InSorting = false;
                current->SetCoinText();
            }
            StartRoutine(WaitActivateMerge(finalStack, P));
        });
}

tf::Routine Coin::WaitActivateMerge(tf::Ref<Container> c, std::shared_ptr<PossibleListData> P)
{
    if (!c || _CurrentContainer.get() != c.get()) {
        tf::GameLog().Error("Contin Faild");
        co_return;
    }
    co_await tf::Until([this] {
        const Container* s = _CurrentContainer.get();
        return !s || (s->CheckNeighBourStatus() && s->checkCoinStatus());
    });
    Container* s = _CurrentContainer.get();
    if (!s) co_return;
    GridManager* gm = _gridManager ? _gridManager.get() : s->_GridManager.get();
    // The scheduler ends the group at its first settle test only.
    if (gm && !gm->merges().GroupLanded(P, s)) co_return;
    s->is_InSorting = false;
    s->CheckMerge();
}

void Coin::SplJumpCoin(Container* TargetContainer, float power, float duration, bool islast, bool isLastContainer,
                       std::function<void()> callback)
{
    if (is_moving || !is_reachePos) return;
    if (!TargetContainer) return;
    Container* from = _CurrentContainer.get();
    if (from) from->is_Sorting = true;
    TargetContainer->is_Sorting = true;
    TargetContainer->AddCoin(this);
    if (from) from->RemoveCoin(this);
    transform().SetParent(CoinAnchor(*TargetContainer), true);
    const tf::Vec3 end = TargetContainer->GetNewCoinPos();
    is_moving = true;
    is_reachePos = false;

    const tf::Ref<Container> target(TargetContainer);
    engine()
        .tweens()
        .LocalJump(transform(), end, power, 1, duration)
        .SetEase(tf::Ease::Linear)
        .OnStart([this, target] {
            Spawn_Trail_Short();
            if (SparksParticle) SparksParticle->Play();
            FollowTo(target.get());
        })
        .OnComplete([this, target, islast, isLastContainer, callback = std::move(callback)] {
            // A stack that excess coins are still flying to stays marked until they have landed.
            if (_oldContainer && !_oldContainer->ReceivingExcess()) _oldContainer->is_Sorting = false;
            if (target && !target->ReceivingExcess()) target->is_Sorting = false;
            if (SparksParticle) SparksParticle->Stop();
            is_moving = false;
            is_reachePos = true;
            if (!islast) return;
            if (callback) callback();
            if (!isLastContainer) return;
            if (Container* current = _CurrentContainer.get()) {
                current->is_InSorting = false;
                current->SetCoinText();
                current->CheckMerge();
            }
        });
}

} // namespace tenfold
