// A game scene loaded in the headless host from small hand-made content, with helpers to read the
// dealer, the drag input and the board and to drive the pointer between frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/GameContent.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "tools/InvariantChecker.h"

namespace tenfold::testing {

inline PieceShape MakeShape(const std::string& name, int left, int centre, int right, tf::Vec2 range = {-100, 100},
                            tf::Vec3 nextOffset = {})
{
    PieceShape shape;
    shape.name = name;
    shape.columns[0] = left;
    shape.columns[1] = centre;
    shape.columns[2] = right;
    shape.MinMaxValue = range;
    shape.NextOffset = nextOffset;
    return shape;
}

inline ColorData MakeColor(int id)
{
    ColorData color;
    color.ColorNo = id;
    color.col_material.name = "coin-" + std::to_string(id);
    color.TrailColor.name = "trail-" + std::to_string(id);
    return color;
}

inline ProbilityOfColors Weight(int colorId, float prob)
{
    ProbilityOfColors entry;
    entry.ColorData = MakeColor(colorId);
    entry.prob = prob;
    return entry;
}

inline PreBoardData PreBoard(int x, int y, int colorId, int count)
{
    PreBoardData entry;
    entry.GridCoordinate = {x, y};
    entry.CoinData.CoinTypeNeeded = MakeColor(colorId);
    entry.CoinData.Count = count;
    return entry;
}

// A level goal: `count` completed stacks of one colour.
inline TargetCoinData Target(int colour, int count)
{
    TargetCoinData t;
    t.CoinTypeNeeded = MakeColor(colour);
    t.Count = count;
    return t;
}

// Six colours, one single-stack shape dealt, one level of three pieces dealing six colours
// evenly, and a two-piece tutorial; the scene values are the defaults (a 6 x 6 board).
inline GameContent MakeTestContent()
{
    GameContent content;
    for (int id = 0; id < 6; ++id) content.Game.AllColorData.push_back(MakeColor(id));
    content.Game.AllShapesUsed = {MakeShape("Single", 0, 1, 0)};
    LevelData level;
    level.Total_No_Puzzles_Allowed = 3;
    for (int id = 0; id < 6; ++id) level.AllowedColors.push_back(Weight(id, 1));
    content.Game.All_Level_Targets = {level};

    OnboardingData first;
    first.ShapeToSpawn = MakeShape("TutorialFirst", 0, 2, 0);
    first.CoinsData = {{1, 2}, {2, 3}};
    OnboardingData second;
    second.ShapeToSpawn = MakeShape("TutorialSecond", 0, 1, 0);
    second.CoinsData = {{4, 1}};
    content.Tutorial.AllShapes = {first, second};
    content.Tutorial.AllPreBoardDatas = {PreBoard(0, 5, 3, 4), PreBoard(5, 5, 5, 2)};
    return content;
}

class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 20240611;

    GameSceneFixture() { tf::AssetRegistry::ResetAll(); }

    // Registers the scene, loads it and runs until the deal has started: the first frame for the
    // tutorial, the goal panel's 2.75 s otherwise.
    void Load(bool tutorialDone = true, int levelNo = 1)
    {
        tf::Engine& engine = host.engine();
        engine.random().Seed(kSeed);
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(tutorialDone);
        tf::AssetRegistry::Int(kLevelNoAsset).Set(levelNo);
        InstallInvariantChecks();
        RegisterGameScenes(engine, content);
        engine.LoadSceneNow(kGameSceneIndex);
        host.Step();
        if (tutorialDone) host.RunUntil([this] { return static_cast<bool>(dealer().NextShape); }, 5);
    }

    tf::Engine& engine() { return host.engine(); }
    tf::Log& log() { return engine().log(); }
    GridManager& gm() { return *engine().FindObjectOfType<GridManager>(); }
    InputControl& input() { return *engine().FindObjectOfType<InputControl>(); }
    CoinSpawner& dealer() { return *CoinSpawner::Instance(); }
    PieceController* waiting() { return input().ObjectToMove.get(); }

    CellBase* Cell(int x, int y) { return gm().GetCellByCoordinate({static_cast<float>(x), static_cast<float>(y)}); }
    float ColumnX(int x) { return Cell(x, 0)->transform().position().x; }
    int screenHeight() { return engine().input().screenHeight(); }

    // Pointer gestures, one frame per event, in the lower half of the screen by default.
    void Press(float x, float y = 400)
    {
        host.PointerPress({x, y});
        host.Step();
    }
    void MoveBy(float dx)
    {
        const tf::Vec2 at = engine().input().PointerPosition();
        host.PointerMove({at.x + dx, at.y});
        host.Step();
    }
    void Release()
    {
        host.PointerRelease(engine().input().PointerPosition());
        host.Step();
    }
    void Tap(float x = 540, float y = 400)
    {
        Press(x, y);
        Release();
    }
    float PixelsPerUnit()
    {
        const PieceController* piece = input().currentObjectInMovement.get();
        return piece ? input().PixelsPerUnit(*piece) : 1.0f / gm().GameData.SnapThreshold;
    }
    // Drags the picked-up piece until its x comes to rest at the goal.
    void DragTo(float worldX)
    {
        PieceController* piece = input().currentObjectInMovement.get();
        ASSERT_NE(piece, nullptr);
        // Each frame passes on its share of the finger's motion: the finger steers until it is there.
        for (int frame = 0; frame < 2000; ++frame) {
            const float x = piece->transform().position().x;
            if (std::fabs(x - worldX) < 0.02f) return;
            MoveBy(std::clamp((worldX - x) * PixelsPerUnit(), -240.0f, 240.0f));
        }
        FAIL() << "the piece never reached x = " << worldX;
    }

    bool BoardStill()
    {
        return gm().CheckallContainerMoveStatus() && gm().CheckallContainerStatus() && gm().CurrentlyMerging.empty();
    }
    // Runs until the next piece is waiting to be picked up (or the limit passes).
    bool RunUntilWaiting(double limit = 10)
    {
        return host.RunUntil([this] { return waiting() != nullptr; }, limit);
    }

    static int ColumnOf(const Container& stack)
    {
        return stack.CurrentCellbase ? stack.CurrentCellbase->_cellCoordinates.x : -1;
    }

    tf::HeadlessHost host{1.0f / 120.0f};
    GameContent content = MakeTestContent();
};

} // namespace tenfold::testing
