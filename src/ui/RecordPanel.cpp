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
#include "ui/Overlay.h"

namespace tenfold {

namespace {

// With the question dialog above the HUD and its panels.
constexpr int kPanelSortOrder = 890;
const tf::Color kPanelColour = tf::Color::Rgba8(20, 24, 40, 240);
const tf::Color kCloseColour = tf::Color::Rgba8(58, 96, 180);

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
    const Overlay overlay = BuildOverlay(engine, kRecordPanelObject, "RecordBody", kPanelSortOrder);
    auto* panel = overlay.root->AddComponent<RecordPanel>();
    tf::GameObject* body = overlay.body;

    tf::GameObject* card = OverlayBox(engine, "RecordCard", *body, {0.5f, 0.5f}, {0, 0}, {880, 780});
    card->AddComponent<tf::Image>("panel")->color = kPanelColour;
    tf::GameObject* title = OverlayBox(engine, "RecordTitle", *card, {0.5f, 1}, {0, -80}, {800, 90});
    LocalizedText::Set(*OverlayWords(engine, *title, 56, tf::Alignment::MiddleCenter), "record.title");
    tf::GameObject* text = OverlayBox(engine, "RecordLines", *card, {0.5f, 0.5f}, {0, 20}, {780, 400});
    tf::Text* lines = OverlayWords(engine, *text, 42, tf::Alignment::MiddleLeft);
    tf::GameObject* close = OverlayBox(engine, kRecordCloseButtonObject, *card, {0.5f, 0}, {0, 100}, {360, 136});
    close->AddComponent<tf::Image>("pill")->color = kCloseColour;
    auto* button = close->AddComponent<tf::Button>();
    close->AddComponent<ButtonAnimation>();
    LocalizedText::Set(*OverlayWords(engine, *close, 44, tf::Alignment::MiddleCenter), "record.close");
    const tf::Ref<RecordPanel> self(panel);
    button->onClick.AddListener([self] {
        if (self) self->Close();
    });
    panel->body = body;
    panel->lines = lines;
    engine.EndConstruction();
    return panel;
}

} // namespace tenfold
