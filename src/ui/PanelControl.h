// One result panel of the game scene, the win panel or the fail panel: it opens with a fixed chain
// of pop-in animations, and the fail panel picks its text and buttons by the reason for the loss
// and by whether the player can pay for a second chance.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Color.h"

namespace tf {
class AlphaGroup;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace tf

namespace tenfold {

class CanvasManager;
class GridManager;

enum class PanelType { WinPanel = 0, FailPanel = 1 };

class PanelControl : public tf::Component {
public:
    PanelType _PanelType = PanelType::WinPanel;
    bool is_PanelActive = false;
    tf::Ref<tf::AlphaGroup> Bg;
    tf::Ref<::tenfold::CanvasManager> CanvasManager;

    // Win panel.
    tf::Ref<tf::GameObject> Glow;
    tf::Ref<tf::GameObject> Container;
    tf::Ref<tf::GameObject> Ribbon;
    // The reward line; the reward coins start from it.
    tf::Ref<tf::GameObject> Info;
    tf::Ref<tf::GameObject> NextButton;
    tf::Ref<tf::GameObject> Coin_Container;
    tf::Ref<tf::Text> rewardAmountText;
    // win: the three stars, lit for those the win earned.
    std::vector<tf::Ref<tf::Image>> Stars;
    static constexpr tf::Color kStarLit = tf::Color::Rgba8(247, 176, 20);
    static constexpr tf::Color kStarUnlit = tf::Color::Rgba8(62, 48, 40, 60);
    tf::Ref<tf::Text> CoinText;

    // Fail panel.
    // 0 no room on the board, 1 no pieces left.
    std::int32_t FailID = 0;
    tf::Ref<tf::GameObject> Container2;
    tf::Ref<tf::GameObject> Ribbon2;
    tf::Ref<tf::GameObject> FailedInfo_Common;
    tf::Ref<tf::GameObject> Grid_Info;
    tf::Ref<tf::GameObject> Piece_info;
    tf::Ref<tf::GameObject> playOnButtonDummy;
    tf::Ref<tf::GameObject> RetryButtonDummy;
    tf::Ref<tf::GameObject> playOnButton;
    tf::Ref<tf::GameObject> retryButton;
    tf::Transform* TargetFailHolder = nullptr;
    tf::Ref<tf::Text> playOnCostText;
    // When the second chance cannot be bought: why the level was lost, and what Play on costs.
    tf::Ref<tf::Text> failReasonText;
    tf::Ref<tf::Text> secondChanceText;

    // The day's level, on either panel: a Share button for its result, whose caption says
    // "Copied" for a moment once the text went to the clipboard. Made when first needed.
    tf::Ref<tf::GameObject> ShareButton;
    tf::Ref<tf::Text> ShareCaption;
    // Where the button stands in the panel's body, canvas units: between the result and the
    // panel's own buttons.
    static constexpr float kShareWinY = -150;
    static constexpr float kShareFailY = -172;

    void OnStart() override;
    // Hands the day's result on (the share sheet or the clipboard) and says so when copied.
    void Share();

    void OpenPanel();
    // Closed: parts at scale 0, backdrop transparent, buttons not pressable.
    void DisableAll();

private:
    void WinChain();
    // Lights one star for each the stored win earned.
    void LightStars();
    void FailChain();
    void SpawnAndDummyTargets();
    GridManager* Grid() const;
    void ShowShare();
    tf::Routine SayCopied();
    // Tweens the object's scale to 1 with the panels' pop; `then` runs when it has grown.
    void Pop(const tf::Ref<tf::GameObject>& obj, float seconds, std::function<void()> then = {});
    // A button takes presses only once it has popped in fully.
    static void SetPressable(const tf::Ref<tf::GameObject>& obj, bool on);
};

} // namespace tenfold
