#include "game/GameScene.h"
#include "game/HintGiver.h"
#include "game/LevelKeeper.h"
#include "ui/OnboardingOverlay.h"
#include "ui/SettingUIHolder.h"

#include <memory>

#include "config/AssetNames.h"
#include "config/DailyLevel.h"
#include "feel/SignalSounds.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/Transform.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "rules/board/CellTemplate.h"
#include "rules/board/GridManager.h"
#include "rules/coins/CoinTemplate.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceTemplate.h"
#include "rules/stacks/ContainerTemplate.h"
#include "save/PlayerRecord.h"
#include "scenes/LevelLoader.h"
#include "ui/BackKey.h"
#include "ui/BoardFraming.h"
#include "ui/CanvasManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/GameHudLayout.h"
#include "ui/RecordPanel.h"
#include "ui/SettingUI.h"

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

} // namespace

namespace {
GameSceneHook gSceneHook;
} // namespace

void SetGameSceneHook(GameSceneHook hook) { gSceneHook = std::move(hook); }

BoardParts BuildBoard(tf::Engine& engine, const GameContent& content, bool forPlay)
{
    const GameSceneValues& scene = content.Scene;
    BoardParts parts;
    tf::GameObject* boardObject = engine.CreateObject("GridManager");
    GridManager* gridManager = boardObject->AddComponent<GridManager>();
    // Before the drag input in every frame: it sees the rest the last frame ended in before a
    // touch in this one can pick the piece up.
    if (forPlay) parts.keeper = boardObject->AddComponent<LevelKeeper>();
    InputControl* input = boardObject->AddComponent<InputControl>();

    tf::Transform* holder = MakePoint(engine, "Container_Holder", {});
    tf::Transform* nextHold = MakePoint(engine, "NextHoldPos", scene.NextHoldPos);
    tf::Transform* spawnAt = MakePoint(engine, "SpawnPos", scene.SpawnPos);

    gridManager->GameData = content.Game;
    gridManager->OnboardingData = content.Tutorial;
    gridManager->OnboardingStatus = &tf::AssetRegistry::Bool(kOnboardingStatusAsset);
    gridManager->LevelNo = &tf::AssetRegistry::Int(kLevelNoAsset, 1);
    gridManager->ReplayLevel = &tf::AssetRegistry::Int(kReplayLevelAsset, 0);
    gridManager->DailyDate = &tf::AssetRegistry::Int(kDailyDateAsset, 0);
    LevelKeeper::PrepareDaily(*gridManager, content, engine.saveStore());
    gridManager->TotalCoins = &tf::AssetRegistry::Int(kTotalCoinsAsset);
    gridManager->ShootShape = &tf::AssetRegistry::Signal(kShootShapeSignal);
    gridManager->MergeComplete = &tf::AssetRegistry::Signal(kMergeCompleteSignal);
    if (forPlay) boardObject->AddComponent<SignalSounds>()->Listen(gridManager->ShootShape, gridManager->MergeComplete);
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
    dealer->NextScale = scene.NextScale;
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
    parts.grid = gridManager;
    parts.input = input;
    parts.dealer = dealer;
    parts.nextHold = nextHold;
    return parts;
}

void BuildGameScene(tf::Engine& engine, const GameContent& content)
{
    BuildGameScene(engine, std::make_shared<const GameContent>(content));
}

void BuildGameScene(tf::Engine& engine, const std::shared_ptr<const GameContent>& shared)
{
    const GameContent& content = *shared;
    const GameSceneValues& scene = content.Scene;
    // Creation steps wait until the whole scene is wired, then run in creation order: the board
    // controller's comes first because everything after it uses the board.
    engine.BeginConstruction();

    const BoardParts board = BuildBoard(engine, content, true);
    GridManager* gridManager = board.grid;
    LevelKeeper* keeper = board.keeper;
    tf::Transform* nextHold = board.nextHold;

    tf::GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->transform().SetPosition(scene.CameraPosition);
    cameraObject->transform().SetEulerAngles(scene.CameraEuler);
    cameraObject->AddComponent<tf::Camera>()->fieldOfView = scene.CameraFieldOfView;

    // With the tutorial done, the HUD's goal panel starts play 2.75 s after the scene starts.
    CanvasManager* hud = BuildGameHud(engine, *gridManager);
    engine.CreateObject("EventSystem")->AddComponent<tf::UIEventSystem>();

    // The settings button and its holder, over the target counters' row.
    // Leaving a level for the map shows the map settled at the current level.
    // Once the level is won (or its last ten is on its way) the way out goes through the win.
    const tf::Ref<CanvasManager> hudRef(hud);
    const tf::Ref<LevelKeeper> keeperRef(keeper);
    const auto home = [hudRef, keeperRef] {
        if (hudRef && hudRef->WinComing()) {
            hudRef->LeaveThroughWin();
            return;
        }
        if (keeperRef) keeperRef->GiveUp();
        tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus).Set(1);
        if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadMapScene();
    };
    // Asks before coins are spent on a second chance and before a level starts over.
    ConfirmDialog* confirm = BuildConfirmDialog(engine);
    hud->confirm = confirm;
    // The holder is built with the restart it offers; the restart closes it again.
    const auto settingsRef = std::make_shared<tf::Ref<SettingUI>>();
    const tf::Ref<ConfirmDialog> confirmRef(confirm);
    const tf::Ref<GridManager> gridRef(gridManager);
    // A restart is the fail panel's Retry, asked for: a fresh deal of the same level, free.
    const auto restart = [hudRef, confirmRef, gridRef, settingsRef, keeperRef] {
        if (hudRef && hudRef->WinComing()) {
            hudRef->LeaveThroughWin();
            return;
        }
        if (!confirmRef || !gridRef) return;
        const tf::Ref<SettingUI> openSettings = *settingsRef;
        confirmRef->Ask("confirm.restart", {}, "settings.restart", [openSettings, gridRef, keeperRef] {
            if (openSettings) openSettings->Close();
            if (keeperRef) keeperRef->GiveUp();
            if (gridRef) gridRef->RetryLevel();
        });
    };
    SettingUI* settings =
        hud->ingamepanel ? BuildSettingUI(engine, *hud->ingamepanel, {40, -150}, home, restart) : nullptr;
    *settingsRef = settings;
    BackKey* back = engine.CreateObject("BackKey")->AddComponent<BackKey>();
    back->confirm = confirm;
    back->settings = settings;
    // The player's record, from the settings.
    if (settings) {
        RecordPanel* record = BuildRecordPanel(engine);
        record->read = [] {
            const PlayerRecord r = PlayerRecord::Load(tf::Engine::Current().saveStore());
            return RecordFigures{r.played, r.won, r.tens, r.streak, r.bestStreak, r.stars};
        };
        settings->record = record;
        back->record = record;
    }
    back->hud = hud;
    back->home = home;
    // The first level's tutorial: while it is not done, its creation step starts the scripted deal;
    // once it is done, the overlay shows nothing and the goal panel starts play.
    BuildOnboarding(engine, *hud);

    // The level at every rest: in the save for a relaunch, and in the history for the undo button.
    keeper->grid = gridManager;
    keeper->hud = hud;
    if (tf::GameObject* undo = engine.FindObject(kUndoButtonObject)) {
        keeper->undoButton = undo->GetComponent<tf::Button>();
        if (tf::GameObject* count = engine.FindObject(kUndoCountObject))
            keeper->undoCount = count->GetComponent<tf::Text>();
        if (keeper->undoButton) {
            keeper->undoButton->onClick.AddListener([keeperRef] {
                if (keeperRef) keeperRef->Undo();
            });
        }
    }

    // A hint for the piece in hand: the search plays on the content the scene was built from.
    if (tf::GameObject* hintObject = engine.FindObject(kHintButtonName)) {
        HintGiver* hints = engine.CreateObject("HintGiver")->AddComponent<HintGiver>();
        hints->grid = gridManager;
        hints->input = board.input;
        hints->keeper = keeper;
        hints->hud = hud;
        hints->content = shared;
        hints->button = hintObject->GetComponent<tf::Button>();
        if (tf::GameObject* count = engine.FindObject(kHintCountName)) hints->count = count->GetComponent<tf::Text>();
        hints->marker = engine.FindObject(kHintMarkerName);
        if (hints->button) {
            const tf::Ref<HintGiver> hintsRef(hints);
            hints->button->onClick.AddListener([hintsRef] {
                if (hintsRef) hintsRef->Ask();
            });
        }
    }

    // The HUD is the rules' screen; the level loader, where there is one, their flow.
    gridManager->Flow = LevelLoader::Instance();

    BoardFraming* framing = cameraObject->AddComponent<BoardFraming>();
    framing->grid = gridManager;
    framing->nextHold = nextHold;
    framing->nextScale = scene.NextScale;
    framing->baseFieldOfView = scene.CameraFieldOfView;
    framing->canvas = hud->gameObject().GetComponent<tf::Canvas>();

    // Last, so that each frame it sees what every other per-frame step has done.
    if (gSceneHook) gSceneHook(engine, *gridManager);

    engine.EndConstruction();
}

void RegisterGameScenes(tf::Engine& engine, const GameContent& content)
{
    auto shared = std::make_shared<const GameContent>(content);
    engine.RegisterScene(kGameSceneIndex, kGameSceneName, [shared](tf::Engine& e) { BuildGameScene(e, shared); });
}

} // namespace tenfold
