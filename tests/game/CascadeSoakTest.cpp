// A board of same-colour blocks played for many shots through the real input path, with the
// invariant checker watching every frame: merges, completions, excess hand-ons and gift coins
// cascade without breaking the board's books.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "config/ContentLoader.h"
#include "support/GameSceneFixture.h"
#include "tools/InvariantChecker.h"
#include "ui/CanvasManager.h"

namespace tenfold {
namespace {

class CascadeSoakTest : public testing::GameSceneFixture {
protected:
    void SetUp() override
    {
        std::vector<ContentError> errors;
        ASSERT_TRUE(ContentLoader::Load(ContentLoader::DefaultDir(), content, errors));
        LevelData level;
        level.Total_No_Puzzles_Allowed = 100000;
        for (int id = 0; id < 3; ++id)
            level.AllowedColors.push_back(ProbilityOfColors{content.Game.AllColorData[id], 1});
        TargetCoinData any;
        any.CoinTypeNeeded = content.Game.AllColorData[0];
        any.CoinTypeNeeded.ColorNo = -1;
        any.Count = 100000;
        level.TargetCoins = {any};
        for (int x = 0; x < content.Scene.Column; ++x)
            for (int y = 2; y < content.Scene.Row; ++y) {
                PreBoardData entry;
                entry.GridCoordinate = {x, y};
                entry.CoinData.CoinTypeNeeded = content.Game.AllColorData[static_cast<size_t>((x / 2 + y / 2) % 3)];
                entry.CoinData.Count = 2 + (x + y) % 2;
                level.AllPreBoardDatas.push_back(entry);
            }
        content.Game.All_Level_Targets = {level};
        content.Game.Loop_Level_From = 1;
    }

    PieceController* Playable()
    {
        InputControl& in = input();
        if (!in.canMoveShape || !in.CanMoveRelese || gm().isGameWin || gm().isGameFail ||
            !gm().CheckallContainerStatus())
            return nullptr;
        return in.isDragging ? in.currentObjectInMovement.get() : in.ObjectToMove.get();
    }

    bool StackWaitingOutside()
    {
        for (const tf::Ref<Container>& c : gm().All_Containers_inPlayArea)
            if (c && c->isOutofGrid && !c->MovetowardsTargetCell) return true;
        return false;
    }

    // Drags the playable piece toward column x and lets go, whether or not it gets there.
    void Shoot(PieceController& piece, int x)
    {
        const tf::Ref<PieceController> ref(&piece);
        Press(540, 480);
        const CellBase* entry = Cell(x, 0);
        for (int f = 0; f < 120 && ref && ref->CenterObject; ++f) {
            const Container* centre = ref->CenterObject.get();
            const float dx = entry->transform().position().x - centre->transform().position().x - centre->RayOffset.x;
            if (std::fabs(dx) < 0.05f) break;
            // The finger steers where the piece is heading; the piece eases after it.
            const float heading = input().dragGoalX - ref->transform().position().x;
            MoveBy(std::clamp((dx - heading) * input().PixelsPerUnit(*ref), -240.0f, 240.0f));
        }
        Release();
    }
};

TEST_F(CascadeSoakTest, ManyShotsKeepEveryInvariant)
{
    std::mt19937 pick(5);
    int shots = 0, boards = 1;
    long tens = 0;
    Load();
    for (int frame = 0; frame < 60 * 120 && shots < 60; ++frame) {
        InvariantChecker& checker = *engine().FindObjectOfType<InvariantChecker>();
        checker.checkEveryFrame = true;
        ASSERT_EQ(checker.violation, "") << "after " << shots << " shots on board " << boards;
        PieceController* piece = Playable();
        if (piece && StackWaitingOutside()) {
            // The level would be lost here: start a fresh board.
            tens += gm().coinTally.tens;
            Load();
            ++boards;
        } else if (piece) {
            Shoot(*piece, static_cast<int>(pick() % 6));
            ++shots;
        } else {
            host.Step();
        }
    }
    tens += gm().coinTally.tens;
    EXPECT_EQ(InvariantChecker::Check(gm()), "");
    EXPECT_GE(shots, 40);
    EXPECT_GT(tens, 10) << "the blocks cascade into completed tens";
}

} // namespace
} // namespace tenfold
