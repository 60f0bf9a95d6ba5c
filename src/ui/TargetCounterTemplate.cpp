/*
 * Assembles the object tree of a HUD counter and links its parts to the TargetCoinStack on the
 * root. The build function sizes the root, adds the component, then hangs the picture, the count
 * and the tick below it, storing a reference to each part the component later updates. Real values
 * arrive afterwards through InitTarget.
 */
#include "ui/TargetCounterTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

namespace {

constexpr float kCounterWidth = 140;
constexpr float kCounterHeight = 170;
const tf::Color kBadge = tf::Color::Rgba8(22, 26, 46);
const tf::Color kSymbolDisc = tf::Color::Rgba8(255, 255, 255, 235);
const tf::Color kSymbolInk = tf::Color::Rgba8(24, 26, 40);

// The new object is parented to the given one, so its position is relative to that parent and it
// moves along with it.
tf::GameObject* Child(tf::GameObject& parent, const char* name, tf::Vec2 position, tf::Vec2 size)
{
    tf::GameObject* obj = parent.engine().CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return obj;
}

} // namespace

tf::Template MakeTargetCounterTemplate()
{
    tf::Template tpl;
    tpl.name = "TargetCounter";
    // The lambda captures nothing, so the returned template depends on no local of this function.
    tpl.build = [](tf::GameObject& root) {
        auto* rect = root.AddComponent<tf::RectTransform>();
        rect->sizeDelta = {kCounterWidth, kCounterHeight};
        auto* counter = root.AddComponent<TargetCoinStack>();

        tf::GameObject* picture = Child(root, "StackImage", {0, 15}, {120, 120});
        counter->StackImage = picture->AddComponent<tf::Image>();
        // Turned off on every image in the tree, so the counter's pictures do not catch pointer
        // hits meant for what lies behind them.
        counter->StackImage->raycastTarget = false;

        // On a light disc, so the dark symbol reads on every colour.
        tf::GameObject* disc = Child(*picture, "SymbolDisc", {0, 6}, {80, 80});
        auto* discImage = disc->AddComponent<tf::Image>("circle");
        discImage->color = kSymbolDisc;
        discImage->raycastTarget = false;
        // The symbol hangs from the disc and the disc from the picture, so moving the picture
        // carries both.
        tf::GameObject* symbol = Child(*disc, "Symbol", {}, {58, 58});
        counter->SymbolImage = symbol->AddComponent<tf::Image>();
        counter->SymbolImage->color = kSymbolInk;
        counter->SymbolImage->raycastTarget = false;

        // The count stands on a dark badge of its own, so it reads on the sky, on a cream panel
        // and over the picture alike.
        tf::GameObject* count = Child(root, "Count", {0, -55}, {96, 64});
        auto* badge = count->AddComponent<tf::Image>("pill");
        badge->color = kBadge;
        badge->raycastTarget = false;
        counter->countText = count->AddComponent<tf::Text>("0");
        counter->countText->fontSize = 48;

        // Shares the position of the count: when the target is met ReduceCount hides the number
        // and shows the tick in its place.
        tf::GameObject* tick = Child(root, "TickMark", {0, -55}, {60, 60});
        auto* tickImage = tick->AddComponent<tf::Image>("tick");
        tickImage->raycastTarget = false;
        counter->TickMark = tick;
    };
    return tpl;
}

} // namespace tenfold
