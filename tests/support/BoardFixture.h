// A board controller built in code in the headless host, without the scene builder: the grid with
// its cell, stack and coin templates, a dealer for the coins, and helpers to place, fire and read
// stacks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/GameData.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "rules/board/CellBase.h"
#include "rules/board/CellTemplate.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/coins/CoinTemplate.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/stacks/Container.h"
#include "rules/stacks/ContainerTemplate.h"

namespace tenfold::boardtest {

inline ColorData Colour(int id, float r, float g, float b)
{
    ColorData c;
    c.ColorNo = id;
    c.col_material = tf::Material{"coin-" + std::to_string(id), r, g, b, 1, {}};
    c.TrailColor = tf::Material{"trail-" + std::to_string(id), r, g, b, 0.5f, {}};
    return c;
}

inline PreBoardData PreBoard(int x, int y, int colorId, int count)
{
    PreBoardData entry;
    entry.GridCoordinate = {x, y};
    entry.CoinData.CoinTypeNeeded.ColorNo = colorId;
    entry.CoinData.Count = count;
    return entry;
}

struct BoardSetup {
    int columns = 6;
    int rows = 6;
    tf::Vec3 cellSize{1, 0, 1};
    tf::Vec3 cellGap{0.1f, 0, 0.1f};
    tf::Vec3 gridOffset{0, 0, 0};
    int sourceCells = 7;
    tf::Vec3 sourceOffset{-3.85f, 0, -1.6f};
    int levelNo = 1;
    std::vector<LevelData> levels = {LevelData{12, 100, {}, {}, {}}};
    std::vector<ColorData> colours = {Colour(1, 1, 0, 0), Colour(2, 0, 0, 1), Colour(3, 0, 1, 0)};
    bool useForwardIndicators = true;
};

class BoardFixture {
public:
    static constexpr float kDt = 1.0f / 120.0f;

    explicit BoardFixture(const BoardSetup& setup = {})
        : levelNo("LevelNo", setup.levelNo), onboarded("Onboarded", true)
    {
        tf::Engine& engine = host.engine();
        engine.random().Seed(1234);
        engine.BeginConstruction();
        tf::GameObject* holder = engine.CreateObject("Container_Holder");
        tf::GameObject* board = engine.CreateObject("GridManager");
        gm = board->AddComponent<GridManager>();
        gm->Column = setup.columns;
        gm->Row = setup.rows;
        gm->CellSize = setup.cellSize;
        gm->CellOffsetPos = setup.cellGap;
        gm->Grid_Total_Offset = setup.gridOffset;
        gm->Source_Cells_No = setup.sourceCells;
        gm->Source_Cells_Offset = setup.sourceOffset;
        gm->GameData.AllColorData = setup.colours;
        gm->GameData.All_Level_Targets = setup.levels;
        gm->LevelNo = &levelNo;
        gm->OnboardingStatus = &onboarded;
        gm->Container_Holder = &holder->transform();
        gm->CellPrefab = MakeCellTemplate({setup.cellSize, setup.cellGap});
        gm->ContainerPrefab = MakeContainerTemplate({setup.useForwardIndicators, {0, 0.1f, 0}});
        gm->CoinPrefab = MakeCoinTemplate();
        dealer = engine.CreateObject("CoinSpawner")->AddComponent<CoinSpawner>();
        dealer->_gridManager = gm;
        engine.EndConstruction();
        // Cells link their neighbours and join their columns in their first frame.
        host.Step();
    }

    tf::Engine& engine() { return host.engine(); }
    tf::Log& log() { return host.engine().log(); }

    CellBase* Cell(int x, int y) const
    {
        return gm->GetCellByCoordinate({static_cast<float>(x), static_cast<float>(y)});
    }
    ColumnData& ColumnAt(int x) const { return gm->Allcolumns[static_cast<size_t>(x)]; }

    // A stack standing on a cell from the start, as a level places it.
    Container* Place(int x, int y, int colorId, int count)
    {
        TargetCoinData data;
        data.CoinTypeNeeded.ColorNo = colorId;
        data.Count = count;
        return dealer->SpawnBoardData(Cell(x, y), data);
    }

    // A filled stack below the board in front of column x, not yet fired.
    Container* Loose(int x, int colorId, int count)
    {
        const tf::Vec3 entry = Cell(x, 0)->transform().position();
        tf::GameObject* obj = tf::Instantiate(gm->ContainerPrefab, {entry.x, 0, -1.6f});
        Container* stack = obj->GetComponent<Container>();
        stack->_GridManager = gm;
        stack->InitCoinsData(ContainerCoinData{colorId, count});
        return stack;
    }

    // Aims and fires a loose stack into the column in front of it, as a piece does on release.
    Container* Fire(int x, int colorId, int count)
    {
        Container* stack = Loose(x, colorId, count);
        stack->ShootRay();
        stack->MoveToColumn();
        gm->All_Containers_inPlayArea.emplace_back(stack);
        return stack;
    }

    // Takes every coin off a stack the way flights do, one RemoveCoin at a time.
    static void Empty(Container& stack)
    {
        const std::vector<tf::Ref<Coin>> coins = stack.CoinsList;
        for (const tf::Ref<Coin>& c : coins) {
            stack.RemoveCoin(c.get());
        }
    }

    bool RunUntilStill(double limitSeconds = 5)
    {
        return host.RunUntil([this] { return gm->CheckallContainerMoveStatus(); }, limitSeconds);
    }

    // The shared values outlive the engine that reads them.
    tf::SharedInt levelNo;
    tf::SharedBool onboarded;
    tf::HeadlessHost host{kDt};
    GridManager* gm = nullptr;
    CoinSpawner* dealer = nullptr;
};

} // namespace tenfold::boardtest
