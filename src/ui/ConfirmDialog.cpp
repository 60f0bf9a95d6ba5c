#include "ui/ConfirmDialog.h"

#include <utility>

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

namespace tenfold {

namespace {

// Above the HUD, its panels and the tutorial; below the scene transition's cover.
constexpr int kDialogSortOrder = 900;
const tf::Color kShade = tf::Color::Black().WithAlpha(0.6f);
const tf::Color kPanelColour = tf::Color::Rgba8(20, 24, 40, 240);
// Deep enough for a white label to read at 4.5 : 1.
const tf::Color kYesColour = tf::Color::Rgba8(30, 110, 40);
const tf::Color kNoColour = tf::Color::Rgba8(58, 66, 92);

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

tf::Text* Words(tf::Engine& engine, tf::GameObject& parent, float size)
{
    tf::GameObject* obj = engine.CreateObject("Label", &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* label = obj->AddComponent<tf::Text>();
    label->fontSize = size;
    label->alignment = tf::Alignment::MiddleCenter;
    return label;
}

tf::Button* Pill(tf::Engine& engine, const char* name, tf::GameObject& parent, float x, tf::Color colour,
                 tf::Text*& label)
{
    tf::GameObject* obj = Box(engine, name, parent, {0.5f, 0}, {x, 100}, {330, 120});
    obj->AddComponent<tf::Image>("pill")->color = colour;
    auto* button = obj->AddComponent<tf::Button>();
    obj->AddComponent<ButtonAnimation>();
    label = Words(engine, *obj, 44);
    return button;
}

} // namespace

void ConfirmDialog::Ask(const std::string& questionKey, LocalizedText::Args args, const std::string& yesKey,
                        std::function<void()> onYes)
{
    onYes_ = std::move(onYes);
    if (question) LocalizedText::Set(*question, questionKey, std::move(args));
    if (yesLabel) LocalizedText::Set(*yesLabel, yesKey);
    if (body) body->SetActive(true);
}

void ConfirmDialog::Yes()
{
    if (!IsOpen()) return;
    haptic::Light();
    sound::Button();
    std::function<void()> go = std::move(onYes_);
    onYes_ = nullptr;
    if (body) body->SetActive(false);
    if (go) go();
}

void ConfirmDialog::No()
{
    if (!IsOpen()) return;
    haptic::Light();
    sound::Button();
    onYes_ = nullptr;
    if (body) body->SetActive(false);
}

bool ConfirmDialog::IsOpen() const { return body && body->activeSelf(); }

ConfirmDialog* BuildConfirmDialog(tf::Engine& engine)
{
    engine.BeginConstruction();
    tf::GameObject* root = engine.CreateObject(kConfirmDialogObject);
    tf::Canvas* canvas = root->AddComponent<tf::Canvas>();
    canvas->sortOrder = kDialogSortOrder;
    canvas->matchShorterSide = true;
    auto* dialog = root->AddComponent<ConfirmDialog>();

    tf::GameObject* body = engine.CreateObject("ConfirmBody", &root->transform());
    auto* stretch = body->AddComponent<tf::RectTransform>();
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {0, 0};
    // The shade takes every touch: nothing behind the question can be pressed.
    auto* shade = body->AddComponent<tf::Image>();
    shade->color = kShade;
    shade->raycastTarget = true;

    tf::GameObject* panel = Box(engine, "ConfirmPanel", *body, {0.5f, 0.5f}, {0, 0}, {820, 460});
    panel->AddComponent<tf::Image>("panel")->color = kPanelColour;
    tf::GameObject* words = Box(engine, "ConfirmQuestion", *panel, {0.5f, 1}, {0, -120}, {760, 190});
    tf::Text* question = Words(engine, *words, 48);
    tf::Text* yesLabel = nullptr;
    tf::Text* noLabel = nullptr;
    tf::Button* yes = Pill(engine, kConfirmYesButtonObject, *panel, 185, kYesColour, yesLabel);
    tf::Button* no = Pill(engine, kConfirmNoButtonObject, *panel, -185, kNoColour, noLabel);
    LocalizedText::Set(*noLabel, "confirm.cancel");
    const tf::Ref<ConfirmDialog> self(dialog);
    yes->onClick.AddListener([self] {
        if (self) self->Yes();
    });
    no->onClick.AddListener([self] {
        if (self) self->No();
    });
    body->SetActive(false);

    dialog->body = body;
    dialog->question = question;
    dialog->yesLabel = yesLabel;
    engine.EndConstruction();
    return dialog;
}

} // namespace tenfold
