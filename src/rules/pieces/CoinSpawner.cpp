/*
 * Deals the pieces the player moves and keeps two at a time, NextShape in play and ShapeinHold
 * waiting. A level begins through Starting_Coins_Spawn, with ordinary or tutorial pieces, or
 * through RestorePieces from given records. After that GetNextToMove drives the cycle: the held
 * piece slides into play and, on arrival, is counted off and made playable, and a new one is dealt
 * into hold. LoadAllowedColorsData has to run before random coins are dealt, since GetColorId
 * draws from the list it fills.
 */
#include "rules/pieces/CoinSpawner.h"

#include <string>

#include "platform/assets/SharedBool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/TweenEngine.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/pieces/PieceTemplate.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {
constexpr float kTutorialNextScale = 0.3f;
constexpr float kPromoteSeconds = 0.25f;
} // namespace

CoinSpawner::CoinSpawner() = default;

// The index into the board's SnapPoints that SnapPosition reads, so pieces come into play at the
// fourth point. With fewer than four points they come in at a default position instead.
void CoinSpawner::OnStart() { id = 3; }

void CoinSpawner::LoadAllowedColorsData()
{
    if (!_gridManager) return;
    for (const ProbilityOfColors& entry : _gridManager->CurrentLevelTargetData.AllowedColors)
        AllowedColors.push_back(entry);
}

void CoinSpawner::Starting_Coins_Spawn()
{
    if (!_gridManager) return;
    // A status that is set and true leads to ordinary dealing; a false or missing one leads to the
    // tutorial.
    if (_gridManager->OnboardingStatus && _gridManager->OnboardingStatus->Get()) {
        SpawnShape();
        SpawnNextAtStart();
    } else {
        OnboardingData = _gridManager->OnboardingData;
        SpawnOnboadringItems();
    }
}

void CoinSpawner::SpawnShape()
{
    if (!_gridManager) return;
    // Counted off before SpawnNextAtStart reads Puzzles_remaining. If this is the last piece, the
    // hold then stays empty; in the other order one piece too many would be dealt.
    _gridManager->Reduce_Puzzle_Count(false);
    PieceController* piece = DealPiece(SnapPosition(), {});
    if (!piece) return;
    MakePlayable(*piece);
    NextShape = piece;
    if (InputControl) InputControl->ObjectToMove = piece;
}

void CoinSpawner::SpawnNextAtStart()
{
    if (!_gridManager) return;
    if (_gridManager->Puzzles_remaining <= 0) {
        // An empty hold is the signal for the end: the next GetNextToMove finds no piece and
        // starts FailDueToNo_pieces.
        ShapeinHold = nullptr;
        return;
    }
    const tf::Vec3 at = SpawnPos ? SpawnPos->position() : tf::Vec3{};
    const tf::Vec3 euler = SpawnPos ? SpawnPos->eulerAngles() : tf::Vec3{};
    PieceController* piece = DealPiece(at, euler);
    if (!piece) return;
    PutInHold(*piece);
}

void CoinSpawner::PutInHold(PieceController& piece)
{
    tf::Transform& t = piece.transform();
    const tf::Vec3 hold = (NextHoldPos ? NextHoldPos->position() : tf::Vec3{}) + piece.NextOffset;
    // The move waits for the end of a zero-length scale tween, so the piece takes its hold size
    // before it appears at the hold spot. Until then it stays where it was created.
    engine().tweens().Scale(t, NextScale, 0).OnComplete([&t, hold] { t.SetPosition(hold); });
    ShapeinHold = &piece;
}

// Reads _gridManager without a test, so callers must have made sure it is set. The spacing is cell
// size plus offset on each axis: a cell 1.0 wide with an offset of 0.1 puts the stacks 1.1 apart.
tf::Template CoinSpawner::TemplateFor(const PieceShape& shape) const
{
    const GridManager& gm = *_gridManager;
    // Laid out as the scene lays out every dealt piece: one board column and row apart.
    const PieceTemplate::Layout layout{gm.CellSize.x + gm.CellOffsetPos.x, gm.CellSize.z + gm.CellOffsetPos.z};
    return PieceTemplate::Make(shape, gm.ContainerPrefab, layout, _gridManager);
}

// Fills stacks by index from the record. Stacks beyond the end of the record get no coins here,
// whereas DealPiece gives such stacks random ones.
PieceController* CoinSpawner::MakePiece(const LevelState::Piece& record, tf::Vec3 position, tf::Vec3 euler)
{
    PieceController* piece = CreatePiece(TemplateFor(record.shape), position, euler);
    for (size_t i = 0; i < piece->allContainers.size(); ++i)
        if (piece->allContainers[i] && i < record.stacks.size())
            piece->allContainers[i]->InitCoinsData(record.stacks[i]);
    return piece;
}

// Replaces the queue of scripted deals and rebuilds the pieces in play and in hold. The puzzle
// count is not touched, unlike in SpawnShape, so it has to be right already. Without a record for
// the piece in play, NextShape keeps its value.
void CoinSpawner::RestorePieces(const std::vector<LevelState::Piece>& scripted,
                                const std::optional<LevelState::Piece>& inPlay,
                                const std::optional<LevelState::Piece>& next)
{
    if (!_gridManager) return;
    ScriptedDeals.clear();
    for (const LevelState::Piece& p : scripted) ScriptedDeals.push_back({TemplateFor(p.shape), p.stacks, p.shape});
    if (inPlay) {
        PieceController* piece = MakePiece(*inPlay, SnapPosition(), {});
        MakePlayable(*piece);
        NextShape = piece;
        if (InputControl) InputControl->ObjectToMove = piece;
    }
    ShapeinHold = nullptr;
    if (next) {
        const tf::Vec3 at = SpawnPos ? SpawnPos->position() : tf::Vec3{};
        const tf::Vec3 euler = SpawnPos ? SpawnPos->eulerAngles() : tf::Vec3{};
        PutInHold(*MakePiece(*next, at, euler));
    }
}

LevelState::Piece CoinSpawner::Describe(const PieceController& piece)
{
    LevelState::Piece record;
    record.shape = piece.Shape;
    // A missing stack is written as default data rather than left out, so that later stacks keep
    // their index when MakePiece reads the record back.
    for (const tf::Ref<Container>& stack : piece.allContainers)
        record.stacks.push_back(stack ? stack->CoinData : ContainerCoinData{});
    return record;
}

void CoinSpawner::GetNextToMove()
{
    if (!ShapeinHold) {
        tf::GameLog().Error("No Pieces left");
        if (_gridManager) StartRoutine(_gridManager->FailDueToNo_pieces());
        return;
    }
    NextShape = ShapeinHold;
    // The hold is emptied at once but refilled only when the slide ends, so a call during those
    // 0.25 seconds would take the failure path above.
    ShapeinHold = nullptr;
    tf::Transform& t = NextShape->transform();
    tf::TweenEngine& tweens = engine().tweens();
    tweens.Scale(t, 1.0f, kPromoteSeconds);
    // The callback holds a reference that reads absent once the dealer is destroyed, so a slide
    // that outlives it does nothing.
    const tf::Ref<CoinSpawner> self(this);
    tweens.Move(t, SnapPosition(), kPromoteSeconds).SetEase(tf::Ease::Linear).OnComplete([self] {
        CoinSpawner* dealer = self.get();
        if (!dealer || !dealer->NextShape) return;
        // The count has to drop before SpawnNextAtStart below, which uses it to decide whether
        // another piece is left for the hold.
        if (dealer->_gridManager) dealer->_gridManager->Reduce_Puzzle_Count(true);
        dealer->MakePlayable(*dealer->NextShape);
        if (dealer->InputControl) {
            dealer->InputControl->ObjectToMove = dealer->NextShape;
            // Set only on arrival, together with the new ObjectToMove, so input is not handed a
            // piece that is still sliding.
            dealer->InputControl->canMoveShape = true;
        }
        dealer->SpawnNextAtStart();
    });
}

ContainerCoinData CoinSpawner::GetContainerData()
{
    ContainerCoinData data;
    data.Coin_Color_Id = GetColorId();
    // The upper bound is exclusive, as in the index draws elsewhere, so a stack gets 1, 2 or 3
    // coins.
    data.Coin_Amount = tf::GameRandom().Range(1, 4);
    return data;
}

// Draws a colour by weight; the weights need not add up to 1. With weights 50, 30 and 20 and a
// random value of 0.6, r starts at 60, fails against 50, drops to 10 and falls under 30, so the
// second colour is chosen. An empty list, or weights that are all zero, ends in colour 0 with a
// logged error.
int CoinSpawner::GetColorId()
{
    float total = 0;
    for (const ProbilityOfColors& entry : AllowedColors) total += entry.prob;
    float r = total * tf::GameRandom().Value();
    for (const ProbilityOfColors& entry : AllowedColors) {
        if (r < entry.prob) return entry.ColorData.ColorNo;
        r -= entry.prob;
    }
    const int fallback = 0;
    tf::GameLog().Error("Ret:: " + std::to_string(fallback));
    return fallback;
}

Coin* CoinSpawner::GetCoin(tf::Vec3 SpawnPos, tf::Transform* parent, const ContainerCoinData& cdata)
{
    (void)cdata; // the caller colours the coin with InitCoin
    if (!_gridManager) return nullptr;
    tf::GameObject* obj = tf::Instantiate(_gridManager->CoinPrefab, SpawnPos, {}, parent);
    Coin* coin = obj->GetComponent<Coin>();
    if (coin) {
        // Set here so that the caller's InitCoin can fetch the colour's material. The tally counts
        // the coin only when the template really made one.
        coin->_gridManager = _gridManager;
        _gridManager->coins().CountCoinCreated();
    }
    return coin;
}

Container* CoinSpawner::SpawnBoardData(CellBase* c, const TargetCoinData& coinData)
{
    if (!c || !_gridManager) return nullptr;
    tf::GameObject* obj = tf::Instantiate(_gridManager->ContainerPrefab, c->transform().position(), {});
    Container* stack = obj->GetComponent<Container>();
    if (!stack) return nullptr;
    c->isPosLocked = true;
    stack->TargetCellColumn = c;
    stack->CurrentCellbase = c;
    // Cell and board are set before InitCoinsData fills the stack, and the stack joins the
    // play-area list only after it has its coins.
    stack->_GridManager = _gridManager;
    ContainerCoinData data;
    data.Coin_Color_Id = coinData.CoinTypeNeeded.ColorNo;
    data.Coin_Amount = coinData.Count;
    stack->InitCoinsData(data);
    c->AddItem(stack);
    _gridManager->All_Containers_inPlayArea.push_back(stack);
    tf::ChangeMarks::Note(); // the checkers' cue
    return stack;
}

void CoinSpawner::SpawnOnboadringItems()
{
    tf::GameLog().Error("Onboarding Items");
    if (!_gridManager) return;
    _gridManager->SpawnLevelDefinedCoinsforTutorial();
    SpawnMainOnboardingItem();
    SpawnNextFromOnboarding();
}

// The pointer leads into ShapeTemplates, so it holds only while that list is unchanged. Null
// passes through DealPiece to its callers, which then place nothing.
const tf::Template* CoinSpawner::GetShape()
{
    if (ShapeTemplates.empty()) {
        // Content is checked when it is loaded; this only keeps a broken set-up from crashing.
        tf::GameLog().Error("No piece shapes to deal");
        return nullptr;
    }
    const int index = tf::GameRandom().Range(0, static_cast<int>(ShapeTemplates.size()));
    return &ShapeTemplates[static_cast<size_t>(index)];
}

PieceController* CoinSpawner::DealPiece(tf::Vec3 position, tf::Vec3 euler)
{
    if (!ScriptedDeals.empty()) {
        // Moved out before pop_front, which destroys the queue's front element.
        const ScriptedPiece scripted = std::move(ScriptedDeals.front());
        ScriptedDeals.pop_front();
        PieceController* piece = CreatePiece(scripted.shape, position, euler);
        for (size_t i = 0; i < piece->allContainers.size(); ++i)
            if (piece->allContainers[i])
                piece->allContainers[i]->InitCoinsData(i < scripted.coins.size() ? scripted.coins[i]
                                                                                 : GetContainerData());
        return piece;
    }
    const tf::Template* tpl = GetShape();
    if (!tpl) return nullptr;
    PieceController* piece = CreatePiece(*tpl, position, euler);
    AddCoinData(*piece);
    return piece;
}

// A template without a PieceController gets one added, which is why callers use the result without
// a null test.
PieceController* CoinSpawner::CreatePiece(const tf::Template& tpl, tf::Vec3 position, tf::Vec3 euler)
{
    tf::GameObject* obj = tf::Instantiate(tpl, position, euler);
    PieceController* piece = obj->GetComponent<PieceController>();
    if (!piece) piece = obj->AddComponent<PieceController>();
    piece->setGridManager(_gridManager.get());
    return piece;
}

void CoinSpawner::AddCoinData(PieceController& p)
{
    for (const tf::Ref<Container>& stack : p.allContainers)
        if (stack) stack->InitCoinsData(GetContainerData());
}

// The number must be a valid index into AllShapes, as it is not tested here; both callers check
// the script's length first.
void CoinSpawner::AddCoinData_From_Onboarding_Data(PieceController& p, int no)
{
    const std::vector<ContainerCoinData>& scripted = OnboardingData.AllShapes[static_cast<size_t>(no)].CoinsData;
    for (size_t i = 0; i < p.allContainers.size(); ++i) {
        if (!p.allContainers[i]) continue;
        ContainerCoinData data;
        if (i < scripted.size()) {
            data.Coin_Color_Id = scripted[i].Coin_Color_Id;
            data.Coin_Amount = scripted[i].Coin_Amount;
        } else {
            // A script shorter than its piece: the missing stacks are dealt as usual.
            tf::GameLog().Error("Onboarding piece " + std::to_string(no) + " has no coins for stack " +
                                std::to_string(i));
            data = GetContainerData();
        }
        p.allContainers[i]->InitCoinsData(data);
    }
}

void CoinSpawner::MakePlayable(PieceController& p)
{
    // Two passes, so every stack of the piece is already draggable when the first indicator is
    // enabled.
    for (const tf::Ref<Container>& stack : p.allContainers)
        if (stack) stack->isDraggable = true;
    for (const tf::Ref<Container>& stack : p.allContainers)
        if (stack) stack->EnableForwardIndicator();
}

void CoinSpawner::SpawnMainOnboardingItem()
{
    _gridManager->Reduce_Puzzle_Count(false);
    if (OnboardingData.AllShapes.empty() || OnboardingShapeTemplates.empty()) {
        tf::GameLog().Error("The tutorial script has no first piece");
        return;
    }
    // Template 0 goes with script entry 0, and template 1 with entry 1 for the held piece, so the
    // two lists must keep the same order.
    PieceController* piece = CreatePiece(OnboardingShapeTemplates[0], SnapPosition(), {});
    AddCoinData_From_Onboarding_Data(*piece, 0);
    MakePlayable(*piece);
    NextShape = piece;
    if (InputControl) InputControl->ObjectToMove = piece;
}

void CoinSpawner::SpawnNextFromOnboarding()
{
    // The piece in hold is counted off when it moves into play, as every other piece is.
    if (OnboardingData.AllShapes.size() < 2 || OnboardingShapeTemplates.size() < 2) {
        tf::GameLog().Error("The tutorial script has no second piece");
        return;
    }
    const tf::Vec3 at = SpawnPos ? SpawnPos->position() : tf::Vec3{};
    const tf::Vec3 euler = SpawnPos ? SpawnPos->eulerAngles() : tf::Vec3{};
    PieceController* piece = CreatePiece(OnboardingShapeTemplates[1], at, euler);
    tf::Transform& t = piece->transform();
    const tf::Vec3 hold = NextHoldPos ? NextHoldPos->position() : tf::Vec3{};
    // Works as in PutInHold, but with the tutorial's own scale and without the piece's NextOffset.
    engine().tweens().Scale(t, kTutorialNextScale, 0).OnComplete([&t, hold] { t.SetPosition(hold); });
    AddCoinData_From_Onboarding_Data(*piece, 1);
    ShapeinHold = piece;
}

tf::Vec3 CoinSpawner::SnapPosition() const
{
    // A missing board, an index out of range and an empty snap point all give a default position,
    // so callers need no test of their own.
    if (!_gridManager || id < 0 || static_cast<size_t>(id) >= _gridManager->SnapPoints.size() ||
        !_gridManager->SnapPoints[static_cast<size_t>(id)])
        return {};
    return _gridManager->SnapPoints[static_cast<size_t>(id)]->position();
}

} // namespace tenfold
