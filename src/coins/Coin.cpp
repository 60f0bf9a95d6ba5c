/*
 * Gives a coin its colour, count label and flying trail. InitCoin has to run before a trail is
 * spawned, because the trail takes its material from the colour id and grid manager stored there,
 * and the sparks copy the coin mesh's material.
 */
#include "coins/Coin.h"

#include <string>

#include "board/GridManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/TrailRenderer.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "stacks/Container.h"

namespace tenfold {

void Coin::OnCreate()
{
    TurnOffCoinText();
    is_moving = false;
    is_reachePos = true;
}

// The grid manager is taken from the first container that offers one and then kept, while the
// container and colour are replaced on each call. Without a manager the mesh keeps its present
// material.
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
    // The sparks are looked for only on the trail's first child. The pointer was cleared above, so
    // a trail without sparks does not leave the previous trail's sparks tracked.
    if (obj->transform().childCount() > 0)
        SparksParticle = obj->transform().GetChild(0)->gameObject().GetComponent<tf::ParticleEffect>();
    if (TrailRenderer && _gridManager) TrailRenderer->material = _gridManager->Get_Trail_MaterialCoin(Coin_ID);
    if (SparksParticle && _CoinMesh) SparksParticle->SetStartColor(_CoinMesh->material);
}

// Removes only the tracked trail, and does nothing if there is none. The object is fetched before
// the reference is cleared, since the reference is the way to it.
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

} // namespace tenfold
