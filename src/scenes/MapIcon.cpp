/*
 * Switches a map icon between its looks and plays the effects that go with a change. InitIcon
 * stores the level's data and picks the first look from it and the manager's home state. The map
 * then moves the icon on: RefreshComplete punches the won icon before changing its look, and
 * RefreshVisualforCurrent lights up the current one. Pictures, texts and effects are each checked
 * before use, so an icon that lacks one skips that step.
 */
#include "scenes/MapIcon.h"

#include <string>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MapManager.h"

namespace tenfold {

void MapIcon::InitIcon(const ::tenfold::IconData& _iconData, MapManager* m)
{
    // Stored before a look is chosen below, because HomeState reads through it.
    _mapManager = tf::Ref<MapManager>(m);
    LevelNo = _iconData.levelNo;
    IconData = _iconData;
    if (Leveltext) Leveltext->SetText(std::to_string(LevelNo));
    if (HardBadge) HardBadge->SetActive(IconData.isHardBadge);
    // The current icon stays locked-looking until the map lights it up, unless shown settled.
    if (IconData.isCompleted)
        Load_Completed();
    else if (IconData.isCurrent && HomeState() == 1)
        Load_CurrentImage();
    else
        Load_Locked();
}

// Gives -1 without a manager or a home value, which matches neither the 0 nor the 1 that callers
// test for.
int MapIcon::HomeState() const
{
    const MapManager* m = _mapManager.get();
    return m && m->HomeStateINT ? m->HomeStateINT->Get() : -1;
}

void MapIcon::HideGlow()
{
    tf::GameObject* glow = GlowEffect.get();
    if (!glow) return;
    // A glow tween still running would go on writing the scale that is reset below.
    engine().tweens().KillTweensOf(*glow);
    glow->SetActive(false);
    // From zero scale, the next Load_CurrentImage makes the glow grow in instead of appearing at
    // full size.
    glow->transform().SetLocalScale({0, 0, 0});
}

void MapIcon::Load_Completed()
{
    look_ = "completed";
    HideGlow();
    if (Lock_Icon) Lock_Icon->SetActive(false);
    if (Circle) Circle->SetSprite(Completed_Circle);
    if (Leveltext) Leveltext->font = Completed_Font;
}

void MapIcon::Load_CurrentImage()
{
    look_ = "current";
    if (Lock_Icon) Lock_Icon->SetActive(false);
    if (Circle) Circle->SetSprite(Current_Circle);
    if (Leveltext) Leveltext->font = Current_Font;
    if (tf::GameObject* glow = GlowEffect.get()) {
        glow->SetActive(true);
        engine().tweens().Scale(glow->transform(), 1.0f, kGlowSeconds);
    }
}

void MapIcon::Load_Locked()
{
    look_ = "locked";
    HideGlow();
    if (Circle) Circle->SetSprite(LockedCircle);
    if (Leveltext) Leveltext->font = Locked_Font;
    if (Lock_Icon) Lock_Icon->SetActive(true);
}

void MapIcon::Punch(IconCallback onComplete)
{
    tf::GameObject* circle = CircleObject.get();
    if (!circle) {
        // With nothing to punch the callback still runs, at once, so a sequence waiting on it
        // moves on.
        if (onComplete) onComplete();
        return;
    }
    engine()
        .tweens()
        .PunchScale(circle->transform(), {kPunch, kPunch, kPunch}, kPunchSeconds, 0, 1)
        .SetEase(tf::Ease::Linear)
        .OnComplete(std::move(onComplete));
}

void MapIcon::ScaleCurrent(float duration, IconCallback callback)
{
    (void)duration;
    Punch([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void MapIcon::RefreshVisualforCurrent()
{
    tf::GameLog().Error("Current Visual - Update");
    Load_CurrentImage();
    // The look is taken in any home state, but confetti, haptic and sound need exactly 0.
    if (HomeState() != 0) return;
    if (ConfettiEffect) ConfettiEffect->Play();
    haptic::Medium();
    sound::MapNext();
}

void MapIcon::ShowBarFill(IconCallback Callback, IconCallback CompleteCallBack)
{
    tf::GameLog().Error("Showing Bar Fill");
    if (Callback) Callback();
    if (CompleteCallBack) CompleteCallBack();
}

void MapIcon::RefreshComplete(IconCallback callback)
{
    if (Lock_Icon) Lock_Icon->SetActive(false);
    tf::GameLog().Error("Completed Level");
    // The icon may be gone when the punch ends; then neither the look nor the callback runs.
    const tf::Ref<MapIcon> self(this);
    Punch([self, callback = std::move(callback)] {
        if (!self) return;
        self->Load_Completed();
        if (callback) callback();
    });
}

void MapIcon::ShowStars(int best)
{
    if (StarsRow) StarsRow->SetActive(best > 0);
    const tf::Color lit = tf::Color::Rgba8(247, 176, 20);
    const tf::Color unlit = tf::Color::Rgba8(255, 255, 255, 70);
    // With best = 2, stars 0 and 1 are lit and star 2 is faint.
    for (size_t i = 0; i < StarImages.size(); ++i)
        if (tf::Image* star = StarImages[i].get()) star->color = static_cast<int>(i) < best ? lit : unlit;
}

} // namespace tenfold
