// The level map: one icon per level in a vertical scroll view, the coin total and the level
// number, and a Play button. Arriving from a won level, it plays the sequence that turns the
// finished level into a completed icon, scrolls to it and lights up the next level.
#pragma once

#include <functional>
#include <vector>

#include "config/GameData.h"
#include "config/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/tween/TweenHandle.h"

namespace tf {
class Image;
class RectTransform;
class ScrollView;
class SharedInt;
class Text;
class GameObject;
class Transform;
} // namespace tf

namespace tenfold {

class MapIcon;

class MapManager : public tf::Component {
public:
    ::tenfold::GameData LevelData;
    tf::Template IconPrefab;
    // The scroll view's content: parent of the icons; scrolling moves its local position.
    tf::Transform* IconSpawnPos = nullptr;
    tf::SharedInt* LevelNoINT = nullptr;
    tf::SharedInt* CoinsINT = nullptr;
    tf::SharedInt* HomeStateINT = nullptr;
    tf::SharedInt* LevelShowINT = nullptr;
    tf::Ref<tf::Text> CoinsText;
    tf::Ref<tf::Text> LevelNoText;
    // Highest level first.
    std::vector<tf::Ref<MapIcon>> IconsList;
    tf::Ref<tf::ScrollView> scrollview;
    tf::Ref<tf::RectTransform> DesiredPos;
    std::vector<::tenfold::LevelData> LevelInfosList;
    bool Autoscroll = false;

    // Where a scroll, and the first jump, place the target icon, in canvas units of the map's
    // layout: the icon ends this far below the viewport's reference point.
    tf::Vec2 ScrollDesiredPos{0, 900};
    tf::Vec2 FirstJumpDesiredPos{0, 500};
    // The map's own layout: canvas units the top bar and the Play button cover, and the distance
    // from one icon to the next. A scroll keeps the icon it brings in, and the current level just
    // above it, inside what they leave.
    float ViewTop = 0, ViewBottom = 0, IconPitch = 0;
    // On a landscape screen the Play button moves to the bottom right corner, off the path.
    tf::Ref<tf::RectTransform> PlayButtonRect;
    // The day's level: its entry shows the day's state (not played, lost, or won with its stars)
    // and the run of days played.
    tf::Ref<tf::Text> DailyStateText;
    tf::Ref<tf::Text> DailyRunText;
    tf::Ref<tf::GameObject> DailyStarsRow;
    std::vector<tf::Ref<tf::Image>> DailyStars;
    static constexpr float kStartDelay = 0.25f;
    static constexpr float kFirstJumpDelay = 0.01f;
    static constexpr float kScrollSeconds = 0.5f;

    // Builds the level list and the icons.
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void SpawnIcons();
    // Lays the icons along a winding path and draws its steps between them.
    void DrawPath();
    // `desired` moved where needed so that the icon, and the one above it, show between the bar
    // and the Play button.
    tf::Vec2 InView(tf::Vec2 desired) const;
    // The map is wider than tall.
    bool Sideways() const;
    tf::Routine ShowAnimation();
    void ScrolltoItem(tf::RectTransform* Target, float duration, std::function<void()> callback);
    void ScrollAuto();
    tf::Vec2 GetSnapToPositionToBringChildIntoView(tf::RectTransform& child, tf::Vec2 desiredPos);
    tf::Vec2 GetSnapToPositionToBringChildIntoView(tf::RectTransform& child);
    MapIcon* GetLastCompletedICon() const;
    int GetLastCompletedLevelsCount() const;
    MapIcon* GetCurrentICon() const;
    void PlayButton();
    // Plays the won level at map position `position` again; progress stays where it is.
    void ReplayLevel(int position);
    // Plays the day's level (of the player's local date); progress stays where it is. Once the
    // day's try is counted, the next ones are practice.
    void PlayDaily();
    // The entry's state from the save, for today.
    void ShowDaily();
    // The won-level sequence is playing; a tap skips to its end.
    bool Animating() const;
    // Started up and still: no scroll or won-level sequence moves the icons.
    bool Settled() const { return startedUp_ && !animating_ && !Autoscroll && !scrollTween_.IsPlaying(); }
    void SkipAnimation();
    void EnableProgressText() {}

    // Where the player stands in the order levels are played (counted from 1): the icon that
    // is current; every icon below it is won.
    int CurrentPosition() const;

private:
    tf::Routine StartUp();
    tf::Routine FirstJump();
    // The scroll view never shows past the ends of its content, so neither does a scroll to an
    // icon near them.
    tf::Vec2 KeepInScrollRange(tf::Vec2 position) const;
    tf::RectTransform* ContentRect() const;
    static tf::RectTransform* RectOf(MapIcon* icon);

    tf::TweenHandle scrollTween_;
    bool animating_ = false;
    bool startedUp_ = false;
};

} // namespace tenfold
