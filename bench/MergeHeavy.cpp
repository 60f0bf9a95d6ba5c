// A merge-heavy level played headless through the real game scene: a board filled with blocks of
// three colours, pieces of those colours shot into random columns through the drag input, merges,
// completions and gift coins cascading. Reports simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Transform.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "tools/InvariantChecker.h"

#include "Headline.h"

// Every heap allocation of this program is counted, so that a run shows how many a frame makes.
// (GCC takes the free of a block these made for a mismatch once both are inlined.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::uint64_t gAllocations = 0;
}

void* operator new(std::size_t n)
{
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace tenfold;

constexpr int kColours[] = {0, 1, 2};
// A board that makes no room for this long is started again.
constexpr double kJamSeconds = 20;

LevelData MergeHeavyLevel(const GameContent& shipped)
{
    LevelData level;
    level.Total_No_Puzzles_Allowed = 1000000;
    for (int id : kColours)
        for (const ColorData& c : shipped.Game.AllColorData)
            if (c.ColorNo == id) level.AllowedColors.push_back(ProbilityOfColors{c, 1});
    // Every ten flies to a counter that is never met.
    TargetCoinData any;
    any.CoinTypeNeeded = shipped.Game.AllColorData.front();
    any.CoinTypeNeeded.ColorNo = -1;
    any.Count = 1000000;
    level.TargetCoins = {any};
    // Rows 2 to 5 in two-by-two blocks of one colour: groups of four the first shot sets off.
    for (int x = 0; x < shipped.Scene.Column; ++x) {
        for (int y = 2; y < shipped.Scene.Row; ++y) {
            PreBoardData entry;
            entry.GridCoordinate = {x, y};
            entry.CoinData.CoinTypeNeeded = level.AllowedColors[static_cast<size_t>((x / 2 + y / 2) % 3)].ColorData;
            entry.CoinData.Count = 2 + (x + y) % 2;
            level.AllPreBoardDatas.push_back(entry);
        }
    }
    return level;
}

class Session {
public:
    explicit Session(GameContent content) : content_(std::move(content))
    {
        host_.engine().random().Seed(7);
        host_.engine().log().capacity = 1000;
        RegisterGameScenes(host_.engine(), content_);
        Reload();
    }

    // Plays on for `seconds` of simulated time, shooting whenever a piece is offered.
    void Play(double seconds)
    {
        tf::Engine& engine = host_.engine();
        const double until = engine.time() + seconds;
        while (engine.time() < until) {
            if (Offered() && BoardFull()) {
                // The level would be lost here; a fresh board keeps the cascades coming.
                Reload();
            } else if (Offered()) {
                Shoot();
                lastShot_ = engine.time();
            } else if (engine.time() - lastShot_ > kJamSeconds) {
                Reload();
            } else {
                QuietStep();
            }
        }
    }

    // Heap allocations in the frames of steady play: frames with no shot, no fresh board, and no
    // object made or gone (coins, effects); what a frame costs when play just runs on.
    std::uint64_t quietFrames = 0, quietAllocations = 0, quietFramesAllocating = 0;

    long tens() const { return tensBefore_ + (grid_ ? grid_->coinTally.tens : 0); }
    long shots() const { return shots_; }
    int reloads() const { return reloads_; }
    size_t objects() { return host_.engine().ObjectCount(); }
    std::uint64_t frames() { return host_.engine().frameCount(); }
    std::string Violation() const { return grid_ ? InvariantChecker::Check(*grid_) : std::string(); }

private:
    void QuietStep()
    {
        tf::Engine& engine = host_.engine();
        const size_t objects = engine.ObjectCount();
        const std::uint64_t destroyed = engine.DestroyedCount(), allocations = gAllocations;
        host_.Step();
        if (engine.ObjectCount() != objects || engine.DestroyedCount() != destroyed) return;
        ++quietFrames;
        quietAllocations += gAllocations - allocations;
        if (gAllocations != allocations) ++quietFramesAllocating;
    }

    void Reload()
    {
        if (grid_) tensBefore_ += grid_->coinTally.tens;
        ++reloads_;
        tf::AssetRegistry::ResetAll();
        tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(1);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
        host_.engine().LoadSceneNow(kGameSceneIndex);
        grid_ = host_.engine().FindObjectOfType<GridManager>();
        input_ = host_.engine().FindObjectOfType<InputControl>();
        host_.Step();
        lastShot_ = host_.engine().time();
    }

    // The piece the player can take now: the one offered, or the one still held after a release
    // the game refused (a piece too wide for the column it was let go at).
    PieceController* Playable() const
    {
        if (!input_ || !input_->canMoveShape || !input_->CanMoveRelese || grid_->isGameWin || grid_->isGameFail ||
            !grid_->CheckallContainerStatus())
            return nullptr;
        if (input_->isDragging) return input_->currentObjectInMovement.get();
        return input_->ObjectToMove.get();
    }
    bool Offered() const { return Playable() != nullptr; }
    // A stack is left waiting outside a full column.
    bool BoardFull() const
    {
        for (const tf::Ref<Container>& c : grid_->All_Containers_inPlayArea)
            if (c && c->isOutofGrid && !c->MovetowardsTargetCell) return true;
        return false;
    }

    // A random column that still has room, else any: press, slide until aimed, let go.
    void Shoot()
    {
        std::vector<int> open;
        for (size_t x = 0; x < grid_->Allcolumns.size(); ++x)
            if (grid_->Allcolumns[x].GetemptyCellDummy()) open.push_back(static_cast<int>(x));
        const int columns = static_cast<int>(grid_->Allcolumns.size());
        const int column =
            open.empty() ? static_cast<int>(rng_() % static_cast<unsigned>(columns)) : open[rng_() % open.size()];
        const tf::Ref<PieceController> piece(Playable());
        const float frame = host_.frameTime();
        const float step = std::clamp(frame * grid_->GameData.SnapSpeed, 0.0f, 1.0f);
        const float worldPerPixel = grid_->GameData.SnapThreshold * step;
        const CellBase* entry = grid_->Allcolumns[static_cast<size_t>(column)].allCellsinColumn[0].get();

        tf::Vec2 pointer{540, 480};
        host_.PointerPress(pointer);
        host_.Step();
        for (int f = 0; f < 120 && piece && piece->CenterObject && entry; ++f) {
            const Container* centre = piece->CenterObject.get();
            const float dx = entry->transform().position().x - (centre->transform().position().x + centre->RayOffset.x);
            if (std::fabs(dx) < 0.05f) break;
            pointer.x += std::clamp(dx / worldPerPixel, -240.0f, 240.0f);
            host_.PointerMove(pointer);
            host_.Step();
        }
        host_.PointerRelease(pointer);
        host_.Step();
        ++shots_;
    }

    GameContent content_;
    tf::HeadlessHost host_;
    GridManager* grid_ = nullptr;
    InputControl* input_ = nullptr;
    std::mt19937 rng_{11};
    double lastShot_ = 0;
    long shots_ = 0;
    long tensBefore_ = 0;
    int reloads_ = -1;
};

GameContent MergeHeavyContent()
{
    GameContent content;
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) return content;
    content.Game.All_Level_Targets = {MergeHeavyLevel(content)};
    content.Game.Loop_Level_From = 1;
    return content;
}

void BM_MergeHeavy(benchmark::State& state)
{
    GameContent content = MergeHeavyContent();
    if (content.Game.All_Level_Targets.empty()) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    Session session(content);
    session.Play(2.0); // the first cascade under way
    constexpr double kSliceSeconds = 1.0;
    double simulated = 0;
    const long tensBefore = session.tens();
    const std::uint64_t framesBefore = session.frames(), allocationsBefore = gAllocations;
    const std::uint64_t quietFramesBefore = session.quietFrames, quietAllocationsBefore = session.quietAllocations,
                        allocatingBefore = session.quietFramesAllocating;
    for (auto _ : state) {
        session.Play(kSliceSeconds);
        simulated += kSliceSeconds;
    }
    // Shots and fresh boards make objects, so this counts play's allocations, not only steady frames'.
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations - allocationsBefore) /
        static_cast<double>(std::max<std::uint64_t>(1, session.frames() - framesBefore));
    const double quiet = static_cast<double>(std::max<std::uint64_t>(1, session.quietFrames - quietFramesBefore));
    state.counters["allocs_per_quiet_frame"] =
        static_cast<double>(session.quietAllocations - quietAllocationsBefore) / quiet;
    state.counters["quiet_frames_allocating"] =
        static_cast<double>(session.quietFramesAllocating - allocatingBefore) / quiet;
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["tens_per_sim_s"] = static_cast<double>(session.tens() - tensBefore) / simulated;
    state.counters["shots"] = static_cast<double>(session.shots());
    state.counters["reloads"] = session.reloads();
    state.counters["objects"] = static_cast<double>(session.objects());
    const std::string violation = session.Violation();
    if (!violation.empty()) state.SkipWithError(("invariant violated: " + violation).c_str());
}
BENCHMARK(BM_MergeHeavy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The same play for a fixed 300 simulated seconds: its tens, shots and reloads are the outcome
// counters that must read the same on every build, whatever its speed.
BENCHMARK(BM_MergeHeavy)->Name("BM_MergeHeavy/fixed_300_sim_s")->Unit(benchmark::kMillisecond)->Iterations(300);

// Prints the speed-up over real time and the heap allocations per frame after the run, so the goal
// (at least 12,000) is read off.
class SpeedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!tenfold::bench::IsHeadline(r)) continue;
            const auto it = r.counters.find("sim_s_per_s");
            if (it == r.counters.end()) continue;
            const auto tens = r.counters.find("tens_per_sim_s");
            const auto allocs = r.counters.find("allocs_per_frame");
            const auto quiet = r.counters.find("allocs_per_quiet_frame");
            const auto allocating = r.counters.find("quiet_frames_allocating");
            std::printf("%s: %.0f simulated seconds per wall-clock second (goal: at least 12000); "
                        "%.3f tens per simulated second; %.2f heap allocations per frame, %.2f per frame of "
                        "steady play, %.0f%% of those frames allocating (goal: none)\n",
                        r.benchmark_name().c_str(), static_cast<double>(it->second.value),
                        tens == r.counters.end() ? 0.0 : static_cast<double>(tens->second.value),
                        allocs == r.counters.end() ? 0.0 : static_cast<double>(allocs->second.value),
                        quiet == r.counters.end() ? 0.0 : static_cast<double>(quiet->second.value),
                        allocating == r.counters.end() ? 0.0 : 100.0 * static_cast<double>(allocating->second.value));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SpeedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
