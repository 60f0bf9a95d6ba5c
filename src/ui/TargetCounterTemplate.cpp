#include "ui/TargetCounterTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

namespace {

constexpr float kCounterWidth = 150;
constexpr float kCounterHeight = 170;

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
    tpl.build = [](tf::GameObject& root) {
        auto* rect = root.AddComponent<tf::RectTransform>();
        rect->sizeDelta = {kCounterWidth, kCounterHeight};
        auto* counter = root.AddComponent<TargetCoinStack>();

        tf::GameObject* picture = Child(root, "StackImage", {0, 15}, {120, 120});
        counter->StackImage = picture->AddComponent<tf::Image>();
        counter->StackImage->raycastTarget = false;

        tf::GameObject* count = Child(root, "Count", {0, -55}, {kCounterWidth, 60});
        counter->countText = count->AddComponent<tf::Text>("0");
        counter->countText->fontSize = 48;

        tf::GameObject* tick = Child(root, "TickMark", {0, -55}, {60, 60});
        auto* tickImage = tick->AddComponent<tf::Image>("tick");
        tickImage->raycastTarget = false;
        counter->TickMark = tick;
    };
    return tpl;
}

} // namespace tenfold
