/*
 * Builds a question box with two buttons that is reused for each question. Ask stores the caller's
 * action and fills in the words before it shows the body; the button listeners lead to Yes or No,
 * which hide the body again. The body's active flag is the sole record of whether a question is
 * open, so both answers check it first.
 */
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
#include "ui/Overlay.h"

namespace tenfold {

namespace {

// Above the HUD, its panels and the tutorial; below the scene transition's cover.
constexpr int kDialogSortOrder = 900;
const tf::Color kPanelColour = tf::Color::Rgba8(20, 24, 40, 240);
// Deep enough for a white label to read at 4.5 : 1.
const tf::Color kYesColour = tf::Color::Rgba8(30, 110, 40);
const tf::Color kNoColour = tf::Color::Rgba8(58, 66, 92);

// Hands the label back through the reference so the caller can set its words. With x at 185 and
// -185 the pills stand 370 apart and are 330 wide, which leaves a gap of 40.
tf::Button* Pill(tf::Engine& engine, const char* name, tf::GameObject& parent, float x, tf::Color colour,
                 tf::Text*& label)
{
    tf::GameObject* obj = OverlayBox(engine, name, parent, {0.5f, 0}, {x, 100}, {330, 136});
    obj->AddComponent<tf::Image>("pill")->color = colour;
    auto* button = obj->AddComponent<tf::Button>();
    obj->AddComponent<ButtonAnimation>();
    label = OverlayWords(engine, *obj, 44, tf::Alignment::MiddleCenter);
    return button;
}

} // namespace

void ConfirmDialog::Ask(const std::string& questionKey, LocalizedText::Args args, const std::string& yesKey,
                        std::function<void()> onYes)
{
    // An action still waiting from an earlier question is dropped here without running.
    onYes_ = std::move(onYes);
    if (question) LocalizedText::Set(*question, questionKey, std::move(args));
    if (yesLabel) LocalizedText::Set(*yesLabel, yesKey);
    if (body) body->SetActive(true);
}

void ConfirmDialog::Yes()
{
    // A second press finds the body hidden and stops here, so the action cannot run twice.
    if (!IsOpen()) return;
    haptic::Light();
    sound::Button();
    // Taken out and the body hidden before the call: the action may itself call Ask, and clearing
    // or hiding afterwards would wipe out that new question.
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

// Without a body this is false, so Yes and No do nothing.
bool ConfirmDialog::IsOpen() const { return body && body->activeSelf(); }

ConfirmDialog* BuildConfirmDialog(tf::Engine& engine)
{
    engine.BeginConstruction();
    const Overlay overlay = BuildOverlay(engine, kConfirmDialogObject, "ConfirmBody", kDialogSortOrder);
    auto* dialog = overlay.root->AddComponent<ConfirmDialog>();
    tf::GameObject* body = overlay.body;

    tf::GameObject* panel = OverlayBox(engine, "ConfirmPanel", *body, {0.5f, 0.5f}, {0, 0}, {820, 460});
    panel->AddComponent<tf::Image>("panel")->color = kPanelColour;
    tf::GameObject* words = OverlayBox(engine, "ConfirmQuestion", *panel, {0.5f, 1}, {0, -120}, {760, 190});
    tf::Text* question = OverlayWords(engine, *words, 48, tf::Alignment::MiddleCenter);
    tf::Text* yesLabel = nullptr;
    tf::Text* noLabel = nullptr;
    tf::Button* yes = Pill(engine, kConfirmYesButtonObject, *panel, 185, kYesColour, yesLabel);
    tf::Button* no = Pill(engine, kConfirmNoButtonObject, *panel, -185, kNoColour, noLabel);
    // Set once here, since Ask changes just the question and the other label.
    LocalizedText::Set(*noLabel, "confirm.cancel");
    const tf::Ref<ConfirmDialog> self(dialog);
    yes->onClick.AddListener([self] {
        if (self) self->Yes();
    });
    no->onClick.AddListener([self] {
        if (self) self->No();
    });
    dialog->body = body;
    dialog->question = question;
    dialog->yesLabel = yesLabel;
    engine.EndConstruction();
    return dialog;
}

} // namespace tenfold
