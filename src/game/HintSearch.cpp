#include "game/HintSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/AssetNames.h"
#include "config/DailyLevel.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Locator.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {

// Far beyond the few seconds a piece takes to come in or a shot to settle: only a game that never
// settles reaches them, and that shot then counts as lost.
constexpr double kOfferSeconds = 10;
constexpr double kSettleSeconds = 60;
constexpr double kWin = 1e9;
constexpr double kLoss = -1e9;
constexpr double kUnplayable = -std::numeric_limits<double>::infinity();

} // namespace

BoardMeasure MeasureBoard(const GridManager& grid)
{
    BoardMeasure m;
    for (const PlayState::Target& t : grid.play.targets()) m.targetsLeft += std::max(0, t.remaining);
    m.tens = grid.coinTally.tens;
    for (const tf::Ref<CellBase>& c : grid.All_Tiles) {
        if (!c) continue;
        for (const tf::Ref<Container>& w : c->NextInWaiting) m.waitingOutside += w ? 1 : 0;
        const Container* stack = c->itemAdded ? c->ObjPlaced.get() : nullptr;
        if (!stack) {
            ++m.emptyCells;
            continue;
        }
        for (const tf::Ref<CellBase>& nb : c->NeighboursList)
            if (nb && nb.get() > c.get() && nb->itemAdded && nb->ObjPlaced &&
                nb->ObjPlaced->CoinData.Coin_Color_Id == stack->CoinData.Coin_Color_Id)
                ++m.sameColourPairs;
    }
    return m;
}

double RankBoard(const BoardMeasure& b, bool won, bool lost)
{
    if (won) return kWin;
    if (lost || b.waitingOutside > 0) return kLoss;
    return -1000.0 * b.targetsLeft + 100.0 * b.tens + 10.0 * b.emptyCells + b.sameColourPairs;
}

// The search's own world: its shared values and services, and the engine its shots play in.
struct HintSearch::World {
    tf::AssetRealm assets;
    tf::LocatorRealm services;
    // Made and destroyed inside the realms: its components hold the realms' values.
    std::unique_ptr<tf::HeadlessHost> host;
    tf::Ref<GridManager> grid;
    tf::Ref<InputControl> input;
};

namespace {

// Runs `f` with the search's world in place of the game's, and the game's back afterwards.
template <class W, class F>
void InWorld(W& world, F&& f)
{
    std::optional<tf::Engine::CurrentScope> back;
    if (tf::Engine::HasCurrent()) back.emplace(tf::Engine::Current());
    tf::AssetRealm::Scope assets(world.assets);
    tf::LocatorRealm::Scope services(world.services);
    std::optional<tf::Engine::CurrentScope> here;
    if (world.host) here.emplace(world.host->engine());
    f();
}

} // namespace

HintSearch::HintSearch(std::shared_ptr<const GameContent> content, LevelState rest, std::vector<int> columns)
    : content_(std::move(content)), rest_(std::move(rest)), columns_(std::move(columns)),
      world_(std::make_unique<World>())
{
    if (columns_.empty()) done_ = true;
}

HintSearch::~HintSearch()
{
    InWorld(*world_, [this] { world_->host.reset(); });
}

bool HintSearch::Step(int units)
{
    unitsLastStep_ = 0;
    if (done_) return true;
    // A budget below a board's cost could never build one.
    int left = std::max(units, kBuildUnits);
    InWorld(*world_, [&] {
        while (!done_ && Work(left)) {}
    });
    unitsTotal_ += unitsLastStep_;
    return done_;
}

// One piece of work within `units`; false when the budget has no room for the next.
bool HintSearch::Work(int& units)
{
    World& w = *world_;
    if (phase_ == Phase::Build) {
        if (units < kBuildUnits) return false;
        units -= kBuildUnits;
        unitsLastStep_ += kBuildUnits;
        Build();
        return true;
    }
    if (units < 1) return false;
    --units;
    ++unitsLastStep_;
    w.host->Step();
    ++framesInPhase_;
    const double seconds = framesInPhase_ * static_cast<double>(kFrameSeconds);
    GridManager* grid = w.grid.get();
    InputControl* input = w.input.get();
    if (!grid || !input) {
        Score(kUnplayable);
        return true;
    }
    const bool won = grid->isGameWin || grid->TargetsAllOnTheirWay();
    if (phase_ == Phase::Offer) {
        if (won || grid->isGameFail || seconds > kOfferSeconds) {
            Score(kUnplayable);
            return true;
        }
        if (!input->ObjectToMove || !input->canMoveShape || input->isDragging || input->InputLocked()) return true;
        if (!input->ShootAt(columns_[candidate_])) {
            Score(kUnplayable);
            return true;
        }
        phase_ = Phase::Settle;
        framesInPhase_ = 0;
        return true;
    }
    if (won || grid->isGameFail) {
        Score(RankBoard({}, won, !won));
        return true;
    }
    if (seconds > kSettleSeconds) {
        Score(kLoss);
        return true;
    }
    if (grid->AtRest()) Score(RankBoard(MeasureBoard(*grid), false, false));
    return true;
}

void HintSearch::Build()
{
    World& w = *world_;
    if (!w.host) {
        w.host = std::make_unique<tf::HeadlessHost>(kFrameSeconds);
        const std::shared_ptr<const GameContent> content = content_;
        w.host->engine().RegisterScene(kGameSceneIndex, kGameSceneName, [content](tf::Engine& e) {
            e.BeginConstruction();
            BuildBoard(e, *content, false);
            e.EndConstruction();
        });
    }
    // The values the board reads, as the game had them at the rest; the realm's own.
    tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(rest_.level);
    tf::AssetRegistry::Int(kReplayLevelAsset, 0).Set(rest_.replay ? rest_.level : 0);
    tf::AssetRegistry::Int(kDailyDateAsset, 0).Set(rest_.daily);
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(rest_.coins);
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(rest_.tutorialDone);
    std::string error;
    if (!GridManager::QueueRestore(rest_, error)) {
        Score(kUnplayable);
        return;
    }
    tf::Engine& engine = w.host->engine();
    engine.LoadSceneNow(kGameSceneIndex);
    w.grid = engine.FindObjectOfType<GridManager>();
    w.input = engine.FindObjectOfType<InputControl>();
    if (!w.grid || !w.input) {
        Score(kUnplayable);
        return;
    }
    // No goal panel starts play here.
    if (w.grid->Restoring()) w.grid->StartLevel();
    phase_ = Phase::Offer;
    framesInPhase_ = 0;
}

void HintSearch::Score(double score)
{
    const int column = columns_[candidate_];
    const double middle = (static_cast<double>(rest_.columns) - 1) / 2;
    const bool nearer = best_ >= 0 && score == bestScore_ && std::fabs(column - middle) < std::fabs(best_ - middle);
    if (score != kUnplayable && (best_ < 0 || score > bestScore_ || nearer)) {
        best_ = column;
        bestScore_ = score;
    }
    Next();
}

void HintSearch::Next()
{
    ++candidate_;
    phase_ = Phase::Build;
    framesInPhase_ = 0;
    // A win cannot be bettered.
    if (candidate_ >= columns_.size() || (best_ >= 0 && bestScore_ >= kWin)) done_ = true;
}

} // namespace tenfold
