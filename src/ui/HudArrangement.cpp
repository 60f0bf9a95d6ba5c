#include "ui/HudArrangement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BoardFraming.h"
#include "ui/GameHudLayout.h"
#include "ui/OnboardingManager.h"
#include "ui/SettingUIHolder.h"

namespace tenfold {

namespace {

// Canvas units; the shorter side of the screen is 1080 of them.
constexpr float kEdge = 24;
constexpr float kGap = 20;
constexpr tf::Vec2 kSettingsSize{250, 140};
constexpr tf::Vec2 kPillSize{300, 110};
constexpr tf::Vec2 kPiecesSize{210, 170};
constexpr tf::Vec2 kUndoSize{150, 150};
constexpr tf::Vec2 kLevelSize{236, 110};
// The top row holds the tallest of its items.
constexpr float kRow1 = kUndoSize.y;
constexpr tf::Vec2 kCounter{140, 170};
constexpr float kCounterGap = 12;
// The band along the top: the settings, the level, undo and the coins, then the counters with the
// piece count at their right.
constexpr float kRow2 = kEdge + kRow1 + kGap;
constexpr float kBand = kRow2 + kCounter.y + 16;
static_assert(kBand <= HudArrangement::kTopBand);
// A side column: as wide as a pill, or two counters side by side.
constexpr float kColumn = kPillSize.x;
constexpr float kSide = kEdge + kColumn + 16;
// The piece row needs no margin of its own below it, only the screen's edge.
constexpr float kFoot = 40;
// Beside the board in portrait, so that its outer stacks do not touch the screen's edge.
constexpr float kFlank = 70;
// The board with its pieces row and a back-row ten is about this wide for its height on screen.
constexpr float kBoardAspect = 0.67f;
// The tallest panel, its ribbon included, with a margin at the top and bottom of the screen.
constexpr float kPanelHeight = 1110;
// The settings holder opens this far from the button.
constexpr float kHolderGap = 16;

void Pin(tf::GameObject* obj, tf::Vec2 anchor, tf::Vec2 position, tf::Vec2 size)
{
    if (!obj) return;
    tf::RectTransform* rt = obj->GetComponent<tf::RectTransform>();
    if (!rt) return;
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
}

tf::GameObject* Sibling(tf::GameObject& obj, const char* name)
{
    const tf::Transform* parent = obj.transform().parent();
    if (!parent) return nullptr;
    for (tf::Transform* t : parent->children())
        if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
}

float Fit(float roomWidth, float roomHeight) { return std::min(roomWidth, roomHeight * kBoardAspect); }

} // namespace

bool HudArrangement::Sideways(tf::Vec2 size)
{
    const float band = Fit(size.x - 2 * kFlank, size.y - kBand - kFoot);
    const float sides = Fit(size.x - 2 * kSide, size.y - 2 * kEdge);
    return sides > band;
}

HudArrangement::Room HudArrangement::RoomFor(tf::Vec2 size)
{
    if (Sideways(size)) return {kEdge, kEdge, kSide, kSide, kEdge};
    return {kBand, kFoot, kFlank, kFlank, kEdge + kRow1 + kGap};
}

tf::Canvas* HudArrangement::Canvas() const
{
    // The HUD stays under its canvas for the scene's life: the walk up is made once.
    if (tf::Canvas* kept = canvas_.get(); kept && kept->enabled) return kept;
    tf::Canvas* found = tf::Canvas::RootOf(gameObject());
    canvas_ = found;
    return found;
}

void HudArrangement::OnUpdate()
{
    const tf::Canvas* canvas = Canvas();
    if (!canvas) return;
    const tf::Vec2 size = canvas->size();
    if (size.x != arrangedFor_.x || size.y != arrangedFor_.y) Arrange(size);
    PlaceTargets();
    PlaceNextLabel();
    PlaceHand();
}

void HudArrangement::Arrange(tf::Vec2 size)
{
    // The settings button is made with the settings, after the HUD.
    tf::GameObject* settings = engine().FindObject(kSettingsButtonObject);
    if (!settings) return;
    arrangedFor_ = size;
    sideways_ = Sideways(size);
    tf::GameObject* holder = Sibling(*settings, kSettingsHolderObject);
    const tf::Vec2 topLeft{0, 1}, topRight{1, 1};
    Pin(settings, topLeft, {kEdge, -kEdge}, kSettingsSize);
    // A completed ten's path bends out to the left before it turns to its counter: the left of
    // the counters' row (and, at the sides, the left column under the settings) is kept for it.
    if (sideways_) {
        // Left: the settings and the targets; right: the coins, the level, the pieces, undo, hint.
        Pin(coinPill.get(), topRight, {-kEdge, -kEdge}, kPillSize);
        Pin(levelPill.get(), topRight, {-kEdge, -kEdge - kPillSize.y - kGap}, kPillSize);
        const float piecesTop = kEdge + 2 * (kPillSize.y + kGap);
        Pin(pieceCounter.get(), topRight, {-kEdge - (kColumn - kPiecesSize.x) / 2, -piecesTop}, kPiecesSize);
        const float undoTop = piecesTop + kPiecesSize.y + kGap;
        Pin(undoButton.get(), topRight, {-kEdge - (kColumn - kUndoSize.x) / 2, -undoTop}, kUndoSize);
        Pin(hintButton.get(), topRight, {-kEdge - (kColumn - kUndoSize.x) / 2, -undoTop - kUndoSize.y - kGap},
            kUndoSize);
        // The holder opens beside the left column, over the board rather than over the HUD.
        if (holder) {
            tf::RectTransform* rt = holder->GetComponent<tf::RectTransform>();
            if (rt) rt->SetAnchoredPosition({kSide + kHolderGap, -kEdge});
        }
    } else {
        // The top row: the settings, the level, undo and the coins; under it the hint at the left,
        // the counters in the middle and the piece count at the right.
        const float middle = (kRow1 - kPillSize.y) / 2;
        Pin(levelPill.get(), topLeft, {kEdge + kSettingsSize.x + kGap, -kEdge - middle}, kLevelSize);
        Pin(coinPill.get(), topRight, {-kEdge, -kEdge - middle}, kPillSize);
        Pin(undoButton.get(), topRight, {-kEdge - kPillSize.x - kGap, -kEdge - (kRow1 - kUndoSize.y) / 2}, kUndoSize);
        Pin(pieceCounter.get(), topRight, {-kEdge, -kRow2}, kPiecesSize);
        // The hint under the settings, left of the counters.
        Pin(hintButton.get(), topLeft, {kEdge + (kSettingsSize.x - kUndoSize.x) / 2, -kRow2}, kUndoSize);
        // The holder opens below the band, over the sky and the board rather than a counter.
        if (holder) {
            tf::RectTransform* rt = holder->GetComponent<tf::RectTransform>();
            if (rt) rt->SetAnchoredPosition({kEdge, -kBand - kHolderGap});
        }
    }
    ArrangeTutorial();
    targetCount_ = -1;
    // The panels stand whole on a short screen.
    const float fit = std::min(1.0f, size.y / kPanelHeight);
    for (tf::Transform* t : gameObject().transform().children())
        for (tf::Transform* c : t->children())
            if (c->gameObject().name == kPanelFitName) c->SetLocalScale({fit, fit, fit});
}

void HudArrangement::ArrangeTutorial()
{
    if (!tutorial_) tutorial_ = engine().FindObjectOfType<OnboardingManager>();
    OnboardingManager* tutorial = tutorial_.get();
    if (!tutorial) return;
    const auto child = [](const tf::Ref<tf::GameObject>& parent, const char* name) -> tf::RectTransform* {
        if (!parent) return nullptr;
        for (tf::Transform* t : parent->transform().children())
            if (t->gameObject().name == name) return t->gameObject().GetComponent<tf::RectTransform>();
        return nullptr;
    };
    const auto place = [](tf::RectTransform* rt, tf::Vec2 anchor, tf::Vec2 position) {
        if (!rt) return;
        rt->anchorMin = anchor;
        rt->anchorMax = anchor;
        rt->SetAnchoredPosition(position);
    };
    tf::RectTransform* card = child(tutorial->Info_1, "Info_1_Card");
    tf::RectTransform* light = child(tutorial->Info_2, "TargetsLight");
    tf::RectTransform* arrow = child(tutorial->Info_2, "Arrow");
    tf::RectTransform* dim =
        tutorial->Target_black_BG ? tutorial->Target_black_BG->gameObject().GetComponent<tf::RectTransform>() : nullptr;
    if (sideways_) {
        // The first hint over the board, the second lighting the counters of the left column and
        // pointing at them from the board's side; the dimming leaves that column lit.
        const float middle = kEdge + kSettingsSize.y + kGap + kCounter.y + kCounterGap / 2;
        // Half the card's height below the edge: its four lines stay on the screen.
        place(card, {0.5f, 1}, {0, -kEdge - 140});
        place(light, {0, 1}, {kEdge + kColumn / 2, -middle});
        place(arrow, {0, 1}, {kSide + 90, -middle});
        if (arrow) arrow->transform().SetLocalEulerAngles({0, 0, 180});
        if (dim) {
            dim->pivot = {1, 0.5f};
            dim->sizeDelta = {-kSide, 0};
        }
    } else {
        place(card, {0.5f, 1}, {0, -kTopBand - 140});
        place(light, {0.5f, 1}, {0, -240});
        place(arrow, {0.5f, 1}, {0, -kTopBand - 50});
        if (arrow) arrow->transform().SetLocalEulerAngles({0, 0, 90});
        if (dim) {
            dim->pivot = {0.5f, 0};
            dim->sizeDelta = {0, -kTopBand};
        }
    }
}

void HudArrangement::PlaceTargets()
{
    if (!targets || arrangedFor_.x < 0) return;
    // Counted every frame, gathered only when the count changed: nothing is made per frame.
    const auto shown = [](const tf::Transform* t) -> tf::RectTransform* {
        return t->gameObject().activeSelf() ? t->gameObject().GetComponent<tf::RectTransform>() : nullptr;
    };
    int n = 0;
    for (const tf::Transform* t : targets->children()) n += shown(t) ? 1 : 0;
    tf::RectTransform* holder = targets->gameObject().GetComponent<tf::RectTransform>();
    if (!holder) return;
    if (n == targetCount_) return;
    targetCount_ = n;
    std::vector<tf::RectTransform*> counters;
    for (const tf::Transform* t : targets->children())
        if (tf::RectTransform* rt = shown(t)) counters.push_back(rt);
    const tf::Vec2 size = arrangedFor_;
    if (sideways_) {
        // Two a row under the settings, in as many rows as it takes.
        const int rows = (n + 1) / 2;
        const tf::Vec2 box{kColumn, rows * kCounter.y + std::max(0, rows - 1) * kCounterGap};
        Pin(&targets->gameObject(), {0, 1}, {kEdge, -kEdge - kSettingsSize.y - kGap}, box);
        for (int i = 0; i < n; ++i) {
            const int row = i / 2, inRow = std::min(2, n - row * 2);
            const float rowWidth = inRow * kCounter.x + (inRow - 1) * kCounterGap;
            const float x = -rowWidth / 2 + kCounter.x / 2 + (i % 2) * (kCounter.x + kCounterGap);
            const float y = box.y / 2 - kCounter.y / 2 - row * (kCounter.y + kCounterGap);
            counters[static_cast<size_t>(i)]->SetAnchoredPosition({x, y});
        }
    } else {
        // One row in the middle, clear of the piece count.
        const float room = size.x - 2 * (kEdge + kPiecesSize.x + 8);
        Pin(&targets->gameObject(), {0.5f, 1}, {0, -kRow2}, {room, kCounter.y});
        const float rowWidth = n * kCounter.x + std::max(0, n - 1) * kCounterGap;
        for (int i = 0; i < n; ++i) {
            const float x = -rowWidth / 2 + kCounter.x / 2 + static_cast<float>(i) * (kCounter.x + kCounterGap);
            counters[static_cast<size_t>(i)]->SetAnchoredPosition({x, 0});
        }
    }
}

void HudArrangement::PlaceHand()
{
    const OnboardingManager* tutorial = tutorial_.get();
    tf::GameObject* hand = tutorial ? tutorial->Hand_Animation.get() : nullptr;
    const BoardFraming* framing = framing_.get();
    const tf::Canvas* canvas = Canvas();
    if (!hand || !hand->activeSelf() || !framing || !canvas || canvas->scaleFactor() <= 0) return;
    tf::RectTransform* rt = hand->GetComponent<tf::RectTransform>();
    if (!rt) return;
    // Its finger on the piece in play, whatever the shape; the sweep moves it across.
    const float y = framing->playAt.y / canvas->scaleFactor() - rt->size().y * 0.35f;
    if (std::fabs(rt->anchoredPosition().y - y) > 0.5f) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}

void HudArrangement::PlaceNextLabel()
{
    tf::Text* label = nextLabel.get();
    const tf::Canvas* canvas = Canvas();
    // Looked for once: the camera's framing lives as long as the scene.
    if (!framing_) framing_ = engine().FindObjectOfType<BoardFraming>();
    const BoardFraming* framing = framing_.get();
    if (!label || !canvas || !framing) return;
    tf::RectTransform* rt = label->gameObject().GetComponent<tf::RectTransform>();
    const float scale = canvas->scaleFactor();
    if (!rt || scale <= 0) return;
    // Over the preview, centred on it.
    const tf::Vec2 at{framing->nextTop.x / scale, framing->nextTop.y / scale};
    // Placed again only when the preview moved: nothing else places the label, its rect follows
    // its canvas by itself, and a write each frame set the layout looking through the canvas.
    if (label == placedLabel_ && at == placedAt_) return;
    placedLabel_ = label;
    placedAt_ = at;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0};
    rt->SetAnchoredPosition({at.x, at.y + 4});
}

} // namespace tenfold
