#include "ui/RecordPanel.h"

#include <cmath>
#include <string>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonAnimation.h"
#include "ui/LocalizedText.h"

namespace tenfold {

namespace {

// With the question dialog above the HUD and its panels.
constexpr int kPanelSortOrder = 890;
const tf::Color kShade = tf::Color::Black().WithAlpha(0.6f);
const tf::Color kPanelColour = tf::Color::Rgba8(20, 24, 40, 240);
const tf::Color kCloseColour = tf::Color::Rgba8(58, 96, 180);

tf::GameObject* Box(tf::Engine& engine, const char* name, tf::GameObject& parent, tf::Vec2 anchor, tf::Vec2 position,
                    tf::Vec2 size)
{
    tf::GameObject* obj = engine.CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return obj;
}

tf::Text* Words(tf::Engine& engine, tf::GameObject& parent, float size, tf::Alignment alignment)
{
    tf::GameObject* obj = engine.CreateObject("Label", &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* label = obj->AddComponent<tf::Text>();
    label->fontSize = size;
    label->alignment = alignment;
    return label;
}

} // namespace

void RecordPanel::Open()
{
    Show(read ? read() : RecordFigures{});
    if (body) body->SetActive(true);
}

void RecordPanel::Close()
{
    if (!IsOpen()) return;
    haptic::Light();
    sound::Button();
    body->SetActive(false);
}

bool RecordPanel::IsOpen() const { return body && body->activeSelf(); }

void RecordPanel::Show(const RecordFigures& r)
{
    if (!lines) return;
    const long rate = r.played > 0 ? std::lround(100.0 * r.won / r.played) : 0;
    LocalizedText::Set(*lines, "record.lines",
                       {{"played", std::to_string(r.played)},
                        {"won", std::to_string(r.won)},
                        {"rate", std::to_string(rate)},
                        {"tens", std::to_string(r.tens)},
                        {"streak", std::to_string(r.streak)},
                        {"best", std::to_string(r.bestStreak)},
                        {"stars", std::to_string(r.stars)}});
}

RecordPanel* BuildRecordPanel(tf::Engine& engine)
{
    engine.BeginConstruction();
    tf::GameObject* root = engine.CreateObject(kRecordPanelObject);
    tf::Canvas* canvas = root->AddComponent<tf::Canvas>();
    canvas->sortOrder = kPanelSortOrder;
    canvas->matchShorterSide = true;
    auto* panel = root->AddComponent<RecordPanel>();

    tf::GameObject* body = engine.CreateObject("RecordBody", &root->transform());
    auto* stretch = body->AddComponent<tf::RectTransform>();
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {0, 0};
    // The shade takes every touch while the record shows.
    auto* shade = body->AddComponent<tf::Image>();
    shade->color = kShade;
    shade->raycastTarget = true;

    tf::GameObject* card = Box(engine, "RecordCard", *body, {0.5f, 0.5f}, {0, 0}, {880, 780});
    card->AddComponent<tf::Image>("panel")->color = kPanelColour;
    tf::GameObject* title = Box(engine, "RecordTitle", *card, {0.5f, 1}, {0, -80}, {800, 90});
    LocalizedText::Set(*Words(engine, *title, 56, tf::Alignment::MiddleCenter), "record.title");
    tf::GameObject* text = Box(engine, "RecordLines", *card, {0.5f, 0.5f}, {0, 20}, {780, 400});
    tf::Text* lines = Words(engine, *text, 42, tf::Alignment::MiddleLeft);
    tf::GameObject* close = Box(engine, kRecordCloseButtonObject, *card, {0.5f, 0}, {0, 100}, {360, 136});
    close->AddComponent<tf::Image>("pill")->color = kCloseColour;
    auto* button = close->AddComponent<tf::Button>();
    close->AddComponent<ButtonAnimation>();
    LocalizedText::Set(*Words(engine, *close, 44, tf::Alignment::MiddleCenter), "record.close");
    const tf::Ref<RecordPanel> self(panel);
    button->onClick.AddListener([self] {
        if (self) self->Close();
    });
    body->SetActive(false);

    panel->body = body;
    panel->lines = lines;
    engine.EndConstruction();
    return panel;
}

} // namespace tenfold
