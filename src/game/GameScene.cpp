#include "game/GameScene.h"

#include <memory>

#include "board/CellTemplate.h"
#include "board/GridManager.h"
#include "coins/CoinTemplate.h"
#include "game/InvariantChecker.h"
#include "game/LevelStart.h"
#include "pieces/CoinSpawner.h"
#include "pieces/InputControl.h"
#include "pieces/PieceTemplate.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "stacks/ContainerTemplate.h"
#include "ui/CanvasManager.h"
#include "ui/TargetCounterTemplate.h"

namespace tenfold {

namespace {

tf::Transform* MakePoint(tf::Engine& engine, const char* name, tf::Vec3 position)
{
    tf::GameObject* obj = engine.CreateObject(name);
    obj->transform().SetPosition(position);
    return &obj->transform();
}

// A particle effect whose colour is set before it plays: the smoke of a ten that no counter
// takes, and the star trail of a ten flying to its counter.
tf::Template MakeEffectTemplate(const char* name, const char* effect, bool playOnCreate)
{
    tf::Template tpl;
    tpl.name = name;
    tpl.build = [effect, playOnCreate](tf::GameObject& root) {
        root.AddComponent<tf::ParticleEffect>(effect, playOnCreate);
    };
    return tpl;
}

struct UiPlace {
    tf::Vec2 anchorMin{0.5f, 0.5f};
    tf::Vec2 anchorMax{0.5f, 0.5f};
    tf::Vec2 pivot{0.5f, 0.5f};
    tf::Vec2 position{};
    tf::Vec2 size{100, 100};
};

tf::GameObject* MakeElement(tf::Engine& engine, const char* name, tf::GameObject& parent, const UiPlace& place)
{
    tf::GameObject* obj = engine.CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->SetAnchoredPosition(place.position);
    rect->sizeDelta = place.size;
    return obj;
}

tf::Text* MakeLabel(tf::Engine& engine, const char* name, tf::GameObject& parent, const UiPlace& place,
                    tf::Alignment alignment)
{
    auto* label = MakeElement(engine, name, parent, place)->AddComponent<tf::Text>();
    label->fontSize = 56;
    label->alignment = alignment;
    return label;
}

// The in-level HUD: the level number and coin total, and the row of target counters along the
// top of the screen.
CanvasManager* BuildHud(tf::Engine& engine, GridManager& gridManager)
{
    tf::GameObject* canvasObject = engine.CreateObject("Canvas");
    canvasObject->AddComponent<tf::Canvas>();
    const UiPlace fullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
    tf::GameObject* panel = MakeElement(engine, "InGamePanel", *canvasObject, fullScreen);
    tf::GameObject* basics = MakeElement(engine, "BasicItems_Container", *panel, fullScreen);

    auto* hud = canvasObject->AddComponent<CanvasManager>();
    hud->LevelShowNo = &tf::AssetRegistry::Int(kLevelShowNoAsset, 1);
    hud->ingamepanel = panel;
    hud->BasicItems_Container = basics;
    hud->levelNoText = MakeLabel(engine, "LevelNo", *basics, {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {420, 90}},
                                 tf::Alignment::MiddleLeft);
    tf::GameObject* coins = MakeElement(engine, "Coin_Holder", *basics, {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {320, 90}});
    hud->Coin_Holder = &coins->transform();
    hud->Coin_Target_Pos = &coins->transform();
    hud->CoinImage = &coins->transform();
    hud->totalCoinsText = MakeLabel(engine, "TotalCoins", *coins, fullScreen, tf::Alignment::MiddleRight);

    tf::GameObject* targets =
        MakeElement(engine, "Target_UI_HoldPos", *panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {960, 180}});
    auto* row = targets->AddComponent<tf::HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = tf::Alignment::MiddleCenter;
    hud->Target_UI_HoldPos = &targets->transform();
    hud->DummyTarget_Prefab = MakeTargetCounterTemplate();

    hud->_GridManager = &gridManager;
    gridManager.CanvasManager = hud;
    return hud;
}

} // namespace

void BuildGameScene(tf::Engine& engine, const GameContent& content)
{
    const GameSceneValues& scene = content.Scene;
    // Creation steps wait until the whole scene is wired, then run in creation order: the board
    // controller's comes first because everything after it uses the board.
    engine.BeginConstruction();

    tf::GameObject* boardObject = engine.CreateObject("GridManager");
    GridManager* gridManager = boardObject->AddComponent<GridManager>();
    InputControl* input = boardObject->AddComponent<InputControl>();

    tf::GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->transform().SetPosition(scene.CameraPosition);
    cameraObject->transform().SetEulerAngles(scene.CameraEuler);
    cameraObject->AddComponent<tf::Camera>()->fieldOfView = scene.CameraFieldOfView;

    tf::Transform* holder = MakePoint(engine, "Container_Holder", {});
    tf::Transform* nextHold = MakePoint(engine, "NextHoldPos", scene.NextHoldPos);
    tf::Transform* spawnAt = MakePoint(engine, "SpawnPos", scene.SpawnPos);

    gridManager->GameData = content.Game;
    gridManager->OnboardingData = content.Tutorial;
    gridManager->OnboardingStatus = &tf::AssetRegistry::Bool(kOnboardingStatusAsset);
    gridManager->LevelNo = &tf::AssetRegistry::Int(kLevelNoAsset, 1);
    gridManager->TotalCoins = &tf::AssetRegistry::Int(kTotalCoinsAsset);
    gridManager->ShootShape = &tf::AssetRegistry::Signal(kShootShapeSignal);
    gridManager->MergeComplete = &tf::AssetRegistry::Signal(kMergeCompleteSignal);
    gridManager->ApplySceneValues(scene);
    gridManager->Container_Holder = holder;
    gridManager->CellPrefab = MakeCellTemplate({scene.CellSize, scene.CellOffsetPos});
    gridManager->ContainerPrefab = MakeContainerTemplate();
    gridManager->CoinPrefab = MakeCoinTemplate();
    gridManager->smokeEffect = MakeEffectTemplate("Smoke", "smoke", false);
    gridManager->StarTrail = MakeEffectTemplate("StarTrail", "startrail", true);

    CoinSpawner* dealer = engine.CreateObject("CoinSpawner")->AddComponent<CoinSpawner>();
    dealer->_gridManager = gridManager;
    dealer->InputControl = input;
    dealer->NextHoldPos = nextHold;
    dealer->SpawnPos = spawnAt;
    // Every piece lines its columns up with the board's columns and rows.
    const PieceTemplate::Layout layout{scene.CellSize.x + scene.CellOffsetPos.x,
                                       scene.CellSize.z + scene.CellOffsetPos.z};
    for (const PieceShape& shape : content.Game.AllShapesUsed)
        dealer->ShapeTemplates.push_back(PieceTemplate::Make(shape, gridManager->ContainerPrefab, layout, gridManager));
    for (const OnboardingData& scripted : content.Tutorial.AllShapes)
        dealer->OnboardingShapeTemplates.push_back(
            PieceTemplate::Make(scripted.ShapeToSpawn, gridManager->ContainerPrefab, layout, gridManager));

    input->_GridManager = gridManager;
    input->_CoinSpawner = dealer;

    CanvasManager* hud = BuildHud(engine, *gridManager);

    LevelStart* start = engine.CreateObject("LevelStart")->AddComponent<LevelStart>();
    start->_gridManager = gridManager;
    start->_coinSpawner = dealer;
    start->_canvasManager = hud;

    // Last, so that each frame it sees what every other per-frame step has done.
    engine.CreateObject("InvariantChecker")->AddComponent<InvariantChecker>()->_gridManager = gridManager;

    engine.EndConstruction();
}

void RegisterGameScenes(tf::Engine& engine, const GameContent& content)
{
    auto shared = std::make_shared<const GameContent>(content);
    engine.RegisterScene(kGameSceneIndex, kGameSceneName, [shared](tf::Engine& e) { BuildGameScene(e, *shared); });
}

} // namespace tenfold
