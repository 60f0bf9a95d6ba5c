// The dealer: draws each piece's shape and its stacks' colours, keeps one piece in play and one
// shown next, promotes the next piece after each shot, runs the scripted tutorial deal, and makes
// the coins and pre-placed stacks of the level.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "config/ContainerCoinData.h"
#include "config/PieceData.h"
#include "config/PieceShape.h"
#include "config/ProbilityOfColors.h"
#include "config/TargetCoinData.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "rules/LevelState.h"
#include "rules/pieces/GenericSingletonClass.h"

namespace tf {
class Transform;
}

namespace tenfold {

class CellBase;
class Coin;
class Container;
class GridManager;
class InputControl;
class PieceController;

class CoinSpawner : public GenericSingletonClass<CoinSpawner> {
public:
    CoinSpawner();
    static const char* SingletonName() { return "CoinSpawner"; }

    tf::Ref<::tenfold::GridManager> _gridManager;
    tf::Ref<::tenfold::InputControl> InputControl;
    tf::Transform* NextHoldPos = nullptr;
    tf::Transform* SpawnPos = nullptr;
    // The size the next piece is shown at beside the play slot (the scene's NextScale).
    float NextScale = 0.5f;
    tf::Ref<PieceController> NextShape;
    tf::Ref<PieceController> ShapeinHold;
    std::vector<ProbilityOfColors> AllowedColors;

    // The object templates of the dealt shapes, one per entry of GameData.AllShapesUsed, and of
    // the tutorial's scripted pieces, one per entry of the script's AllShapes (built with the
    // scene from the shape records; see PieceTemplate).
    std::vector<tf::Template> ShapeTemplates;
    std::vector<tf::Template> OnboardingShapeTemplates;

    // Pieces dealt, in order, before any random one: tools and tests script a game this way.
    // The coins follow the piece's stack order (centre column, then left, then right).
    struct ScriptedPiece {
        tf::Template shape;
        std::vector<ContainerCoinData> coins;
        // The shape the template was made from, kept so that a captured level can name it.
        PieceShape record;
    };
    std::deque<ScriptedPiece> ScriptedDeals;

    // Replaces the base's start-up on purpose: the dealer is recorded only through Instance and
    // lives and dies with the game scene.
    void OnStart() override;

    void LoadAllowedColorsData();
    void Starting_Coins_Spawn();
    void SpawnShape();
    void SpawnNextAtStart();
    void GetNextToMove();
    ContainerCoinData GetContainerData();
    int GetColorId();
    Coin* GetCoin(tf::Vec3 SpawnPos, tf::Transform* parent, const ContainerCoinData& cdata);
    Container* SpawnBoardData(CellBase* c, const TargetCoinData& coinData);
    void SpawnOnboadringItems();

    // A restored level's pieces: `inPlay` is offered at the play slot, `next` waits in hold, and
    // `scripted` comes before any random piece. Their shapes are built afresh from the records.
    void RestorePieces(const std::vector<LevelState::Piece>& scripted, const std::optional<LevelState::Piece>& inPlay,
                       const std::optional<LevelState::Piece>& next);
    // A piece as a level value records it.
    static LevelState::Piece Describe(const PieceController& piece);

    // Read by tests and tools: the slot index a piece in play stands on.
    int playSlot() const { return id; }

private:
    const tf::Template* GetShape();
    // A scripted piece when one is queued, else a random shape with random coins.
    PieceController* DealPiece(tf::Vec3 position, tf::Vec3 euler);
    PieceController* CreatePiece(const tf::Template& tpl, tf::Vec3 position, tf::Vec3 euler);
    void AddCoinData(PieceController& p);
    void AddCoinData_From_Onboarding_Data(PieceController& p, int no);
    void MakePlayable(PieceController& p);
    // Shows a dealt piece as the next one, in hold beside the play slot.
    void PutInHold(PieceController& p);
    tf::Template TemplateFor(const PieceShape& shape) const;
    PieceController* MakePiece(const LevelState::Piece& record, tf::Vec3 position, tf::Vec3 euler);
    void SpawnMainOnboardingItem();
    void SpawnNextFromOnboarding();
    tf::Vec3 SnapPosition() const;

    PieceData OnboardingData;
    int id = 3;
};

} // namespace tenfold
