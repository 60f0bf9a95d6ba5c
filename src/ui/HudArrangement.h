// Arranges the in-level HUD for the screen's shape: a band along the top on a portrait screen, a
// column at each side on a landscape one, whichever leaves the board the more room. It says what
// room it leaves (the board's framing asks), keeps up to four target counters apart, and labels
// the next piece where the board's framing shows it. Runs again whenever the screen changes size.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tf {
class Canvas;
class GameObject;
class Text;
class Transform;
} // namespace tf

namespace tenfold {

class BoardFraming;
class OnboardingManager;

class HudArrangement : public tf::Component {
public:
    // Canvas units the HUD keeps at each edge of the screen; the board has the rest.
    struct Room {
        float top = 0, bottom = 0, left = 0, right = 0;
        // A ten rising from the back row may climb into the band of counters it flies to, but
        // stays this far below the top: clear of the labels above them.
        float rise = 0;
    };
    // How far down from the top of a portrait screen the HUD reaches, canvas units.
    static constexpr float kTopBand = 386;
    // True when the HUD stands at the sides of a screen of that size (canvas units).
    static bool Sideways(tf::Vec2 canvasSize);
    static Room RoomFor(tf::Vec2 canvasSize);

    tf::Ref<tf::GameObject> levelPill;
    tf::Ref<tf::GameObject> coinPill;
    tf::Ref<tf::GameObject> pieceCounter;
    tf::Ref<tf::GameObject> undoButton;
    tf::Ref<tf::GameObject> hintButton;
    tf::Ref<tf::Text> undoCountText;
    tf::Ref<tf::Text> nextLabel;
    tf::Transform* targets = nullptr;

    void OnUpdate() override;
    bool sideways() const { return sideways_; }

private:
    void Arrange(tf::Vec2 size);
    // The tutorial's hints stand where the board and the counters are for the shape.
    void ArrangeTutorial();
    void PlaceTargets();
    void PlaceHand();
    void PlaceNextLabel();
    tf::Canvas* Canvas() const;
    tf::Ref<BoardFraming> framing_;
    tf::Ref<OnboardingManager> tutorial_;
    mutable tf::Ref<tf::Canvas> canvas_;
    // Where the next piece's label was last put, and which label.
    const tf::Text* placedLabel_ = nullptr;
    tf::Vec2 placedAt_{};
    tf::Vec2 arrangedFor_{-1, -1};
    bool sideways_ = false;
    int targetCount_ = -1;
};

} // namespace tenfold
