// One coin of a stack: its colour, the count label it shows as a stack's top coin, and the trail
// with sparks it may carry while it flies.
#pragma once

#include "config/ContainerCoinData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace tf {
class MeshRenderer;
class ParticleEffect;
class TrailRenderer;
class Transform;
} // namespace tf

namespace tenfold {

class Container;
class GridManager;

class Coin : public tf::Component {
public:
    tf::MeshRenderer* _CoinMesh = nullptr;
    tf::Ref<tf::TrailRenderer> TrailRenderer;
    // The count label: drawn on the coin mesh's top face.
    tf::MeshRenderer* CoinNo_Text = nullptr;
    tf::Ref<GridManager> _gridManager;
    tf::Ref<Container> _CurrentContainer;
    tf::Ref<Container> _oldContainer;
    bool is_moving = false;
    bool is_reachePos = true;
    tf::Ref<tf::ParticleEffect> SparksParticle;
    tf::Transform* Trail_Spawn_Pos = nullptr;
    tf::Template Short_Trail;
    tf::Template Long_Trail;

    // Runs as the coin is made, so that the label a stack puts on it at once is not undone.
    void OnCreate() override;

    void InitCoin(const ContainerCoinData& c, Container* container);
    void SetText(int Text);
    void TurnOffCoinText();
    void Spawn_Trail_Short();
    void Spawn_Trail_Long();
    void DestroyTrail_Instant();
    void Scale_Animation_Shot();

    int CoinID() const { return Coin_ID; }

private:
    void SpawnTrail(const tf::Template& trail);

    int Coin_ID = 0;
};

} // namespace tenfold
