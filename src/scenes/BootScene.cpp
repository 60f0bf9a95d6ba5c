#include "scenes/BootScene.h"

#include <limits>

#include "config/AssetNames.h"
#include "feel/HapticController.h"
#include "feel/Preferences.h"
#include "feel/SoundController.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/services/Animator.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "save/SaveManager.h"
#include "scenes/FadeFunctionScript.h"
#include "scenes/FlowScenes.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneContoller.h"

namespace tenfold {

namespace {

// Above every canvas of the scenes it covers.
constexpr int kOverlaySortOrder = 1000;

tf::RectTransform* Stretch(tf::GameObject& obj)
{
    auto* rect = obj.AddComponent<tf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

void FadeOverlay(const tf::Ref<tf::Image>& image, float to)
{
    if (!image) return;
    tf::TweenEngine& tweens = tf::Engine::Current().tweens();
    // A cover asked for while the last uncover still plays takes over from it.
    tweens.KillTweensOf(image->gameObject());
    tweens.Fade(*image, to, kCoverSeconds).SetEase(tf::Ease::Linear);
}

} // namespace

void ConfigureSavedProgress(SaveManager& manager, int levelCount, int loopFrom)
{
    // A level number past the last level (a save from longer content) carries on where play
    // loops; one below the first starts over. Either way no level without targets is played.
    const int lastLevel = levelCount > 0 ? levelCount : kMaxSavedCount;
    const int loopTo = loopFrom >= kFirstLevelNo && loopFrom <= lastLevel ? loopFrom : kFirstLevelNo;
    // Two games on one save (a second window or tab) keep the higher level and both games' coins.
    using Data = SaveManager::IntVariableData;
    manager.datas = {
        Data(&tf::AssetRegistry::Int(kLevelNoAsset, kFirstLevelNo), kFirstLevelNo, kFirstLevelNo, lastLevel, loopTo)
            .MergedBy(tf::SaveMerge::Highest),
        Data(&tf::AssetRegistry::Int(kTotalCoinsAsset), 0, 0, std::numeric_limits<int>::max())
            .MergedBy(tf::SaveMerge::Sum),
        Data(&tf::AssetRegistry::Int(kLevelShowNoAsset, kFirstLevelNo), kFirstLevelNo, kFirstLevelNo, kMaxSavedCount)
            .MergedBy(tf::SaveMerge::Highest),
        {&tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus), kDefaultHomeStatus, 0, kDefaultHomeStatus},
    };
    manager.Booldatas = {{&tf::AssetRegistry::Bool(kOnboardingStatusAsset), false}};
    // No value of the game is per level yet.
    manager.ResettebaleValues.clear();
}

SceneContoller* BuildSceneContoller(tf::Engine& engine, bool startCovered)
{
    engine.BeginConstruction();
    tf::GameObject* root = engine.CreateObject("SceneContoller");
    tf::Canvas* canvas = root->AddComponent<tf::Canvas>();
    canvas->sortOrder = kOverlaySortOrder;
    canvas->matchShorterSide = true;
    SceneContoller* controller = root->AddComponent<SceneContoller>();

    tf::GameObject* animated = engine.CreateObject("TransitionAnimator", &root->transform());
    Stretch(*animated);
    tf::Animator* animator = animated->AddComponent<tf::Animator>();
    FadeFunctionScript* relay = animated->AddComponent<FadeFunctionScript>();

    tf::GameObject* overlay = engine.CreateObject("Overlay", &animated->transform());
    Stretch(*overlay);
    tf::Image* image = overlay->AddComponent<tf::Image>();
    image->color = tf::Color::Black().WithAlpha(startCovered ? 1.0f : 0.0f);
    // While it shows, taps meant for the scene behind it go nowhere.
    image->raycastTarget = true;
    overlay->SetActive(startCovered);

    const tf::Ref<tf::Image> img(image);
    const tf::Ref<FadeFunctionScript> relayRef(relay);
    const tf::Ref<tf::GameObject> overlayRef(overlay);
    const auto cover = [img] { FadeOverlay(img, 1); };
    const auto covered = [relayRef] {
        if (relayRef) relayRef->LoadImmediate();
    };
    const auto uncover = [img] { FadeOverlay(img, 0); };
    const auto uncovered = [overlayRef] {
        if (overlayRef) overlayRef->SetActive(false);
    };
    animator->AddClip("Cover", kCoverClipSeconds, {{0, cover}, {kCoverClipSeconds, covered}});
    animator->AddClip("Uncover", kCoverClipSeconds, {{0, uncover}, {kCoverClipSeconds, uncovered}});
    animator->AddTransition(SceneContoller::kStartTrigger, "Cover");
    animator->AddTransition(SceneContoller::kEndTrigger, "Uncover");

    controller->TransitionAnimator = tf::Ref<tf::Animator>(animator);
    controller->FadeFunctionScript = tf::Ref<FadeFunctionScript>(relay);
    engine.EndConstruction();
    return controller;
}

void BuildBootScene(tf::Engine& engine, int levelCount, int loopFrom)
{
    // The player's comfort settings (or the system's) hold from the first frame on.
    Preferences::Apply(engine);
    engine.BeginConstruction();
    // First, so that the stored progress is in place before anything reads it.
    ConfigureSavedProgress(*engine.CreateObject("SaveManager")->AddComponent<SaveManager>(), levelCount, loopFrom);

    LevelLoader* loader = engine.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
    loader->HomeStatusINT = &tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus);
    loader->LevelNoInt = &tf::AssetRegistry::Int(kLevelNoAsset, kFirstLevelNo);
    loader->_onboardingStatus = &tf::AssetRegistry::Bool(kOnboardingStatusAsset);

    BuildSceneContoller(engine, true);
    engine.CreateObject(HapticController::kObjectName)->AddComponent<HapticController>();
    // Its creation step synthesizes every sound, before the first one is wanted.
    engine.CreateObject(SoundController::kObjectName)->AddComponent<SoundController>();
    engine.EndConstruction();
}

} // namespace tenfold
