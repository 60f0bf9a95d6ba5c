#include "scenes/MapManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/AssetNames.h"
#include "config/DailyLevel.h"
#include "config/LevelLoop.h"
#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Today.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIEventSystem.h"
#include "save/DailyRecord.h"
#include "save/PlayerRecord.h"
#include "scenes/LevelLoader.h"
#include "scenes/MapIcon.h"
#include "ui/LocalizedText.h"

namespace tenfold {

namespace {
int ValueOf(const tf::SharedInt* v) { return v ? v->Get() : 0; }
constexpr size_t kMostIcons = 2000;
// The path winds this far to each side of the middle, a full turn every eight levels.
constexpr float kWave = 190;
constexpr float kWaveStep = 0.785f;
// The steps between two icons: how many, how big, and how far from each circle's centre they stop.
constexpr int kSteps = 3;
constexpr float kStepSize = 26;
constexpr float kCircleClear = 122;
const tf::Color kStepWalked = tf::Color::Rgba8(255, 204, 80);
const tf::Color kStepAhead = tf::Color::Rgba8(120, 132, 170);
const tf::Color kStarLit = tf::Color::Rgba8(247, 176, 20);
const tf::Color kStarUnlit = tf::Color::Rgba8(20, 24, 44, 160);

// Around the Play button in its corner of a landscape screen.
constexpr float kSideMargin = 60;

float WaveAt(int levelNo) { return kWave * std::sin(kWaveStep * static_cast<float>(levelNo - 1)); }
} // namespace

void MapManager::OnCreate()
{
    // On the map nothing is being played: what is played next is chosen here.
    tf::AssetRegistry::Int(kDailyDateAsset, 0).Set(0);
    ShowDaily();
    LevelInfosList.clear();
    const std::vector<::tenfold::LevelData>& levels = LevelData.All_Level_Targets;
    LevelInfosList.insert(LevelInfosList.end(), levels.begin(), levels.end());
    // Past the last level play loops back, so the map shows the looped run four more times, and
    // more when the player has come further than that.
    const size_t loopFrom = static_cast<size_t>(LoopLevelFrom(LevelData) - 1);
    // A saved number far beyond any real play is not worth an endless map.
    const size_t current = std::min(static_cast<size_t>(std::max(0, CurrentPosition())), kMostIcons);
    for (int pass = 0; loopFrom < levels.size() && (pass < 4 || LevelInfosList.size() < current); ++pass)
        for (size_t i = loopFrom; i < levels.size(); ++i) LevelInfosList.push_back(levels[i]);
    SpawnIcons();
}

void MapManager::OnStart() { StartRoutine(StartUp()); }

bool MapManager::Sideways() const
{
    const tf::RectTransform* port = scrollview ? scrollview->viewport.get() : nullptr;
    if (!port) return false;
    const tf::Rect r = port->rect();
    return r.width > r.height;
}

void MapManager::OnUpdate()
{
    // A tap beside the icons and the Play button skips the won-level sequence.
    if (animating_ && engine().input().PointerUp()) {
        const tf::UIEventSystem* events = tf::UIEventSystem::current();
        if (!events || !events->Raycast(engine().input().PointerPosition()).button) SkipAnimation();
    }
    if (tf::RectTransform* play = PlayButtonRect.get()) {
        const bool sideways = Sideways();
        const tf::Vec2 corner = sideways ? tf::Vec2{1, 0} : tf::Vec2{0.5f, 0};
        if (play->anchorMin.x != corner.x) {
            play->anchorMin = corner;
            play->anchorMax = corner;
            play->pivot = corner;
            play->SetAnchoredPosition(sideways ? tf::Vec2{-kSideMargin, kSideMargin}
                                               : tf::Vec2{0, ViewBottom - play->size().y});
        }
    }
    if (CoinsText) CoinsText->SetText(std::to_string(ValueOf(CoinsINT)));
    if (LevelNoText) LocalizedText::Set(*LevelNoText, "hud.level", {{"n", std::to_string(ValueOf(LevelShowINT))}});
}

void MapManager::SpawnIcons()
{
    if (LevelInfosList.empty()) return;
    if (!IconPrefab) {
        tf::GameLog().Error("MapManager: no icon template set");
        return;
    }
    const int current = CurrentPosition();
    for (int i = static_cast<int>(LevelInfosList.size()) - 1; i >= 0; --i) {
        tf::GameObject* obj = tf::Instantiate(IconPrefab, {}, {}, IconSpawnPos);
        // Placed by the content's layout, not by the world origin Instantiate used.
        obj->transform().SetLocalPosition({});
        MapIcon* icon = obj->GetComponent<MapIcon>();
        if (!icon) continue;
        IconData data;
        data.levelNo = i + 1;
        data.isCompleted = i + 1 < current;
        data.isCurrent = i + 1 == current;
        const Difficulty d = LevelInfosList[static_cast<size_t>(i)].difficulty;
        data.isHardBadge = d == Difficulty::Hard || d == Difficulty::VeryHard;
        icon->InitIcon(data, this);
        if (data.isCompleted)
            icon->ShowStars(PlayerRecord::BestStars(engine().saveStore(), LevelPlayedAt(LevelData, i + 1)));
        IconsList.push_back(tf::Ref<MapIcon>(icon));
        // A won level is played again by a tap on its icon, the current one as Play does.
        obj->name = "MapIcon_" + std::to_string(data.levelNo);
        if (data.isCompleted || data.isCurrent) {
            tf::Button* tap = obj->AddComponent<tf::Button>();
            const tf::Ref<MapManager> self(this);
            const int position = data.levelNo;
            const bool isCurrentIcon = data.isCurrent;
            tap->onClick.AddListener([self, position, isCurrentIcon] {
                if (!self) return;
                if (isCurrentIcon)
                    self->PlayButton();
                else
                    self->ReplayLevel(position);
            });
        }
    }
    DrawPath();
    Autoscroll = true;
    StartRoutine(FirstJump());
    // The first frame already shows where the player stands, not the top of a long list.
    if (MapIcon* done = GetLastCompletedICon())
        ScrolltoItem(RectOf(done), 0, {});
    else if (MapIcon* here = GetCurrentICon())
        ScrolltoItem(RectOf(here), 0, {});
}

void MapManager::DrawPath()
{
    if (IconPitch <= 0) return;
    for (const tf::Ref<MapIcon>& ref : IconsList) {
        MapIcon* icon = ref.get();
        if (!icon) continue;
        const int level = icon->IconData.levelNo;
        // The icon's pictures move along the wave; its own rect stays in the column.
        const float x = WaveAt(level);
        const std::vector<tf::Transform*> parts = icon->transform().children();
        for (tf::Transform* part : parts)
            if (tf::RectTransform* rt = part->gameObject().GetComponent<tf::RectTransform>())
                rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        // The HARD badge stands on the side toward the middle, where there is room for it.
        if (tf::GameObject* badge = icon->HardBadge.get())
            if (tf::RectTransform* rt = badge->GetComponent<tf::RectTransform>()) {
                const bool right = x < 0;
                rt->anchorMin = {right ? 1.0f : 0.0f, 0.5f};
                rt->anchorMax = {right ? 1.0f : 0.0f, 0.5f};
                rt->pivot = {right ? 0.0f : 1.0f, 0.5f};
                rt->SetAnchoredPosition({right ? -16.0f : 16.0f, 0});
            }
        // The stars beside it, below the badge's line: clear of the path above and below.
        if (tf::GameObject* stars = icon->StarsRow.get())
            if (tf::RectTransform* rt = stars->GetComponent<tf::RectTransform>()) {
                const bool right = x < 0;
                rt->anchorMin = {right ? 1.0f : 0.0f, 0.5f};
                rt->anchorMax = {right ? 1.0f : 0.0f, 0.5f};
                rt->pivot = {right ? 0.0f : 1.0f, 0.5f};
                rt->SetAnchoredPosition({right ? 4.0f : -4.0f, icon->IconData.isHardBadge ? -62.0f : 0.0f});
            }
        if (level >= static_cast<int>(IconsList.size())) continue;
        // Steps up to the next level's icon, lit once this level is won.
        const tf::Vec2 from{x, 0}, to{WaveAt(level + 1), IconPitch};
        const tf::Vec2 d{to.x - from.x, to.y - from.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length <= 2 * kCircleClear) continue;
        for (int k = 0; k < kSteps; ++k) {
            const float t =
                (kCircleClear + (length - 2 * kCircleClear) * (static_cast<float>(k) + 0.5f) / kSteps) / length;
            tf::RectTransform* step =
                tf::CreateUIElement(engine(), "PathStep", &icon->transform(),
                                    {.position = {from.x + d.x * t, from.y + d.y * t}, .size = {kStepSize, kStepSize}});
            tf::Image* dot = step->gameObject().AddComponent<tf::Image>("circle");
            dot->color = icon->IconData.isCompleted ? kStepWalked : kStepAhead;
            dot->raycastTarget = false;
        }
    }
}

tf::Vec2 MapManager::InView(tf::Vec2 desired) const
{
    const tf::RectTransform* port = scrollview ? scrollview->viewport.get() : nullptr;
    if (!port || IconPitch <= 0) return desired;
    const float half = IconPitch * 0.5f;
    // The icon above (the level to play next) just under the bar, at the highest; the icon itself
    // just over the Play button, at the lowest. On a screen too short for both, the one above.
    const float highest = ViewTop + IconPitch + half;
    const float lowest = port->rect().height - (Sideways() ? kSideMargin : ViewBottom) - half;
    desired.y = highest <= lowest ? std::clamp(desired.y, highest, lowest) : highest;
    return desired;
}

tf::Routine MapManager::StartUp()
{
    co_await tf::Seconds(kStartDelay);
    startedUp_ = true;
    const int home = ValueOf(HomeStateINT);
    if (home == 1 || CurrentPosition() < 2) {
        if (MapIcon* current = GetCurrentICon()) {
            current->RefreshVisualforCurrent();
            ScrolltoItem(RectOf(current), 0, {});
        }
        co_return;
    }
    animating_ = true;
    StartRoutine(ShowAnimation());
}

tf::Routine MapManager::ShowAnimation()
{
    co_await tf::Until([this] { return !Autoscroll; });
    const tf::Ref<MapIcon> done(GetLastCompletedICon());
    const tf::Ref<MapIcon> current(GetCurrentICon());
    if (!done) {
        animating_ = false;
        if (current) current->RefreshVisualforCurrent();
        co_return;
    }
    const tf::Ref<MapManager> self(this);
    done->RefreshComplete([self, done, current] {
        if (!self || !done) return;
        self->ScrolltoItem(RectOf(done.get()), kScrollSeconds, [self, current] {
            if (self) self->animating_ = false;
            if (!current) return;
            current->ScaleCurrent(0, {});
            current->RefreshVisualforCurrent();
        });
        // The bar fill has no look of its own; lighting the icon up here as well would play the
        // confetti and the haptic a second time when the scroll ends, so it only hands on.
        if (current) current->ShowBarFill({}, {});
    });
}

int MapManager::CurrentPosition() const
{
    // The shown number counts every level played, looped runs included; it places the player
    // unless it disagrees with the level to play, which then counts as not yet looped.
    const int level = ValueOf(LevelNoINT);
    const int shown = ValueOf(LevelShowINT);
    return shown >= 1 && LevelPlayedAt(LevelData, shown) == level ? shown : level;
}

tf::RectTransform* MapManager::RectOf(MapIcon* icon)
{
    return icon ? icon->gameObject().GetComponent<tf::RectTransform>() : nullptr;
}

tf::RectTransform* MapManager::ContentRect() const
{
    return IconSpawnPos ? IconSpawnPos->gameObject().GetComponent<tf::RectTransform>() : nullptr;
}

tf::Vec2 MapManager::GetSnapToPositionToBringChildIntoView(tf::RectTransform& child, tf::Vec2 desiredPos)
{
    if (tf::RectTransform* content = ContentRect()) tf::LayoutRebuilder::ForceRebuild(*content);
    tf::Vec3 v{};
    if (scrollview && scrollview->viewport) {
        scrollview->viewport->Sync();
        v = scrollview->viewport->transform().localPosition();
    }
    child.Sync();
    const tf::Vec3 c = child.transform().localPosition();
    return {-desiredPos.x - (v.x + c.x), -desiredPos.y - (v.y + c.y)};
}

tf::Vec2 MapManager::GetSnapToPositionToBringChildIntoView(tf::RectTransform& child)
{
    return GetSnapToPositionToBringChildIntoView(child, {0, 0});
}

tf::Vec2 MapManager::KeepInScrollRange(tf::Vec2 position) const
{
    const tf::ScrollView* view = scrollview.get();
    const tf::RectTransform* content = ContentRect();
    if (!view || !view->clamped || !view->vertical || !view->viewport || !content || !IconSpawnPos) return position;
    const tf::Rect port = view->viewport->WorldRect();
    const tf::Rect body = content->WorldRect();
    const tf::Transform* parent = IconSpawnPos->parent();
    const float pixelsPerUnit = parent && parent->lossyScale().y != 0 ? parent->lossyScale().y : 1.0f;
    const float now = IconSpawnPos->localPosition().y;
    // Content top on the viewport's top, and content bottom on the viewport's bottom.
    const float topAligned = now + (port.yMax() - body.yMax()) / pixelsPerUnit;
    const float bottomAligned = now + (port.yMin() - body.yMin()) / pixelsPerUnit;
    position.y = body.height <= port.height ? topAligned : std::clamp(position.y, topAligned, bottomAligned);
    return position;
}

void MapManager::ScrolltoItem(tf::RectTransform* Target, float duration, std::function<void()> callback)
{
    if (!Target || !IconSpawnPos) return;
    const tf::Vec2 to = KeepInScrollRange(GetSnapToPositionToBringChildIntoView(*Target, InView(ScrollDesiredPos)));
    // A newer scroll takes over from one still running.
    scrollTween_.Kill();
    scrollTween_ = engine()
                       .tweens()
                       .LocalMove(*IconSpawnPos, {to.x, to.y, 0}, duration)
                       // Eased out, so a long scroll settles on the icon instead of stopping dead.
                       .SetEase(tf::Ease::OutQuart)
                       .OnComplete([callback = std::move(callback)] {
                           if (callback) callback();
                       });
}

void MapManager::ScrollAuto()
{
    Autoscroll = true;
    StartRoutine(FirstJump());
}

tf::Routine MapManager::FirstJump()
{
    co_await tf::Seconds(kFirstJumpDelay);
    MapIcon* done = GetLastCompletedICon();
    tf::RectTransform* rect = RectOf(done);
    if (!rect || !IconSpawnPos) co_return;
    const tf::Vec2 to = KeepInScrollRange(GetSnapToPositionToBringChildIntoView(*rect, InView(FirstJumpDesiredPos)));
    IconSpawnPos->SetLocalPosition({to.x, to.y, 0});
    Autoscroll = false;
}

MapIcon* MapManager::GetLastCompletedICon() const
{
    for (const tf::Ref<MapIcon>& icon : IconsList)
        if (icon && icon->IconData.isCompleted) return icon.get();
    return nullptr;
}

int MapManager::GetLastCompletedLevelsCount() const
{
    return static_cast<int>(std::count_if(IconsList.begin(), IconsList.end(), [](const tf::Ref<MapIcon>& icon) {
        return icon && icon->IconData.isCompleted;
    }));
}

MapIcon* MapManager::GetCurrentICon() const
{
    for (const tf::Ref<MapIcon>& icon : IconsList)
        if (icon && icon->IconData.isCurrent) return icon.get();
    return nullptr;
}

void MapManager::ReplayLevel(int position)
{
    const int level = LevelPlayedAt(LevelData, position);
    if (level < 1 || position >= CurrentPosition()) return;
    haptic::Light();
    sound::Button();
    // The saved level stays where it is: the game plays this one and leaves progress alone.
    tf::AssetRegistry::Int(kReplayLevelAsset, 0).Set(level);
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->LoadGameLevel();
    else
        tf::GameLog().Error("MapManager: no LevelLoader to start the level");
}

bool MapManager::Animating() const { return animating_; }

void MapManager::SkipAnimation()
{
    if (!animating_) return;
    animating_ = false;
    StopAllRoutines();
    tf::TweenEngine& tweens = engine().tweens();
    for (const tf::Ref<MapIcon>& icon : IconsList)
        if (icon) tweens.KillTweensOf(icon->gameObject());
    if (MapIcon* done = GetLastCompletedICon()) done->ShowCompleted();
    if (MapIcon* current = GetCurrentICon()) {
        current->RefreshVisualforCurrent();
        ScrolltoItem(RectOf(current), 0, {});
    }
}

void MapManager::ShowDaily()
{
    const tf::SaveStore& store = engine().saveStore();
    const tf::CalendarDay today = tf::LocalToday();
    const DailyDay day = DailyRecord::Day(store, today);
    if (DailyStarsRow) DailyStarsRow->SetActive(day.result == DailyResult::Won);
    for (size_t i = 0; i < DailyStars.size(); ++i)
        if (tf::Image* star = DailyStars[i].get())
            star->color = static_cast<int>(i) < day.stars ? kStarLit : kStarUnlit;
    if (DailyStateText) {
        DailyStateText->gameObject().SetActive(day.result != DailyResult::Won);
        LocalizedText::Set(*DailyStateText, day.result == DailyResult::Lost ? "map.daily_lost" : "map.daily_new");
    }
    const int run = DailyRecord::Run(store, today);
    if (DailyRunText) {
        DailyRunText->gameObject().SetActive(run > 0);
        LocalizedText::Set(*DailyRunText, "map.daily_run", {{"n", std::to_string(run)}});
    }
}

void MapManager::PlayDaily()
{
    haptic::Light();
    sound::Button();
    tf::AssetRegistry::Int(kReplayLevelAsset, 0).Set(0);
    tf::AssetRegistry::Int(kDailyDateAsset, 0).Set(tf::DayKey(tf::LocalToday()));
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->LoadGameLevel();
    else
        tf::GameLog().Error("MapManager: no LevelLoader to start the level");
}

void MapManager::PlayButton()
{
    haptic::Light();
    sound::Button();
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->LoadGameLevel();
    else
        tf::GameLog().Error("MapManager: no LevelLoader to start the level");
}

} // namespace tenfold
