// One level icon of the map, with three looks: completed, current and locked. The map's won-level
// sequence drives its punches, its lighting up and its confetti.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "scenes/IconData.h"

namespace tf {
class GameObject;
class Image;
class ParticleEffect;
class Text;
} // namespace tf

namespace tenfold {

class MapManager;

class MapIcon : public tf::Component {
public:
    using IconCallback = std::function<void()>;

    // Size of the punch on each axis, and its length in seconds.
    static constexpr float kPunch = 0.25f;
    static constexpr float kPunchSeconds = 0.5f;
    static constexpr float kGlowSeconds = 0.15f;

    bool Dummy = false;
    std::string Current_Font;
    std::string Completed_Font;
    std::string Locked_Font;
    std::string Completed_Circle;
    std::string Current_Circle;
    std::string LockedCircle;
    int LevelNo = 0;
    tf::Ref<tf::GameObject> Lock_Icon;
    tf::Ref<tf::GameObject> CircleObject;
    tf::Ref<tf::GameObject> GlowEffect;
    // Shown on hard and very hard levels (`IconData.isHardBadge`), whatever the look.
    tf::Ref<tf::GameObject> HardBadge;
    ::tenfold::IconData IconData;
    tf::Ref<tf::Image> Circle;
    tf::Ref<tf::Text> Leveltext;
    // The best stars a won level has earned: a row of three under the circle, lit for each.
    tf::Ref<tf::GameObject> StarsRow;
    std::vector<tf::Ref<tf::Image>> StarImages;

private:
    tf::Ref<MapManager> _mapManager;

public:
    tf::Ref<tf::ParticleEffect> ConfettiEffect;

    void InitIcon(const ::tenfold::IconData& _iconData, MapManager* m);
    // Punches the circle once; `duration` is not used (the punch always takes kPunchSeconds).
    void ScaleCurrent(float duration, IconCallback callback);
    // Takes the current look; after a won level also confetti and a haptic pulse.
    void RefreshVisualforCurrent();
    // The progress bar step: no look of its own yet, it hands on to both callbacks.
    void ShowBarFill(IconCallback Callback, IconCallback CompleteCallBack);
    // Punches the circle and then takes the completed look.
    void RefreshComplete(IconCallback callback);
    void LastCompetedReset() {}
    // The completed look at once, with no punch: the won-level sequence skipped.
    void ShowCompleted() { Load_Completed(); }
    // 0 hides the row (a level not won, or won before stars were kept).
    void ShowStars(int best);

    // Which look the icon shows now, for tools and tests: "completed", "current" or "locked".
    const std::string& look() const { return look_; }

private:
    void Load_Completed();
    void Load_CurrentImage();
    void Load_Locked();
    void Punch(IconCallback onComplete);
    void HideGlow();
    int HomeState() const;

    std::string look_;
};

} // namespace tenfold
