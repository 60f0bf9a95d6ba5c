#include "ui/OnboardingOverlay.h"

#include "config/Texts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rules/board/GridManager.h"
#include "ui/ButtonAnimation.h"
#include "ui/CanvasManager.h"
#include "ui/HudArrangement.h"
#include "ui/LocalizedText.h"
#include "ui/OnboardingManager.h"

namespace tenfold {

namespace {

// The hand sweeps this far each way of the play slot, as the finger would drag the piece.
constexpr float kHandSweep = 180;
constexpr float kHandSweepSeconds = 0.9f;

const tf::Color kHintBackground = tf::Color::Rgba8(20, 24, 40, 190);
// Deep enough for its white label to read at 4.5 : 1.
const tf::Color kContinueColour = tf::Color::Rgba8(30, 110, 40);
// The HUD's top band (level, coins, pieces, targets), in canvas units.
constexpr float kHudBand = HudArrangement::kTopBand;

struct Place {
    tf::Vec2 anchor{0.5f, 0.5f};
    tf::Vec2 position{};
    tf::Vec2 size{100, 100};
};

tf::GameObject* Element(tf::Engine& engine, const char* name, tf::GameObject& parent, const Place& place)
{
    tf::GameObject* obj = engine.CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = place.anchor;
    rect->anchorMax = place.anchor;
    rect->SetAnchoredPosition(place.position);
    rect->sizeDelta = place.size;
    return obj;
}

tf::GameObject* Stretched(tf::Engine& engine, const char* name, tf::GameObject& parent)
{
    tf::GameObject* obj = engine.CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return obj;
}

// Hints only show: presses go through them to the board and the HUD.
tf::Image* Picture(tf::GameObject& obj, const char* sprite, tf::Color colour)
{
    auto* image = obj.AddComponent<tf::Image>(sprite);
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

tf::Text* Label(tf::Engine& engine, const char* name, tf::GameObject& parent, const char* words, float size)
{
    tf::GameObject* obj = Stretched(engine, name, parent);
    auto* label = obj->AddComponent<tf::Text>(words);
    label->fontSize = size;
    // A text key follows the player's language; words the content gives as they stand stay.
    if (Texts::Has(words)) LocalizedText::Set(*label, words);
    return label;
}

// A hint card: a dark rounded strip with its words.
tf::GameObject* Card(tf::Engine& engine, const char* name, tf::GameObject& parent, const Place& place,
                     const char* words, float size)
{
    tf::GameObject* card = Element(engine, name, parent, place);
    Picture(*card, "panel", kHintBackground);
    Label(engine, "Label", *card, words, size);
    return card;
}

} // namespace

OnboardingManager* BuildOnboarding(tf::Engine& engine, CanvasManager& hud)
{
    engine.BeginConstruction();
    tf::GameObject* root = engine.CreateObject(kOnboardingObject);
    tf::Canvas* canvas = root->AddComponent<tf::Canvas>();
    canvas->sortOrder = kOnboardingSortOrder;
    canvas->matchShorterSide = true;
    auto* manager = root->AddComponent<OnboardingManager>();
    manager->CanvasManager = &hud;
    // The same shared flag the board controller and the boot router read.
    if (GridManager* gm = hud._GridManager.get()) manager->onboardingStatus = gm->OnboardingStatus;

    // The tutorial's words come from the content: text keys, or words given as they stand.
    const GridManager* gm = hud._GridManager.get();
    const PieceData* script = gm ? &gm->OnboardingData : nullptr;
    const auto words = [](const std::string& given, const char* otherwise) {
        return given.empty() ? std::string(otherwise) : given;
    };
    const std::string dropHint = words(script ? script->DropHint : std::string(), "tutorial.drop");
    const std::string targetsHint = words(script ? script->TargetsHint : std::string(), "tutorial.targets");
    const std::string continueLabel = words(script ? script->ContinueLabel : std::string(), "tutorial.continue");

    // Transparent until the second hint: it lets every press through while it cannot be seen.
    // It stops short of the HUD's band, so that the target counters stay lit while it dims.
    tf::GameObject* backdrop = Stretched(engine, "Target_black_BG", *root);
    if (auto* rect = backdrop->GetComponent<tf::RectTransform>()) {
        rect->pivot = {0.5f, 0};
        rect->sizeDelta = {0, -kHudBand};
    }
    auto* dim = backdrop->AddComponent<tf::Image>();
    dim->color = tf::Color::Black().WithAlpha(0);
    manager->Target_black_BG = dim;

    // First hint: where to drop the piece, and why.
    tf::GameObject* info1 = Stretched(engine, "Info_1", *root);
    // Four short lines: the pair that does not merge, then the third stack that makes it merge.
    Card(engine, "Info_1_Card", *info1, {{0.5f, 1}, {0, -kHudBand - 150}, {1000, 260}}, dropHint.c_str(), 40);
    tf::GameObject* marker = Element(engine, "DropMarker", *info1, {{0.5f, 0.5f}, {}, {130, 130}});
    marker->transform().SetLocalEulerAngles({0, 0, -90});
    Picture(*marker, "arrow", tf::Color::Rgba8(255, 226, 120));
    info1->SetActive(false);
    manager->Info_1 = info1;
    manager->DropMarker = marker;
    manager->dropColumn = script ? script->DropColumn : -1;

    tf::GameObject* hand = Element(engine, "Hand_Animation", *root, {{0.5f, 0}, {0, 590}, {170, 170}});
    Picture(*hand, "hand", tf::Color::White());
    engine.tweens()
        .LocalMoveX(hand->transform(), hand->transform().localPosition().x + kHandSweep, kHandSweepSeconds)
        .SetEase(tf::Ease::InOutSine)
        .SetLoops(-1, tf::LoopType::Yoyo);
    hand->SetActive(false);
    manager->Hand_Animation = hand;

    // Second hint: the arrow points at the target counters along the top.
    tf::GameObject* info2 = Stretched(engine, "Info_2", *root);
    tf::GameObject* light = Element(engine, "TargetsLight", *info2, {{0.5f, 1}, {0, -240}, {760, 380}});
    Picture(*light, "glow", tf::Color::Rgba8(255, 236, 160, 110));
    tf::GameObject* arrow = Element(engine, "Arrow", *info2, {{0.5f, 1}, {0, -400}, {150, 150}});
    arrow->transform().SetLocalEulerAngles({0, 0, 90});
    Picture(*arrow, "arrow", tf::Color::White());
    info2->SetActive(false);
    manager->Info_2 = info2;

    tf::GameObject* hint2 = Element(engine, "Info_2_Text", *root, {{0.5f, 0.5f}, {0, 120}, {960, 420}});
    Label(engine, "Label", *hint2, targetsHint.c_str(), 56);
    hint2->SetActive(false);
    manager->text = hint2;

    tf::GameObject* next = Element(engine, kContinueButtonObject, *root, {{0.5f, 0.5f}, {0, -260}, {520, 150}});
    auto* nextImage = next->AddComponent<tf::Image>("button");
    nextImage->color = kContinueColour;
    auto* nextButton = next->AddComponent<tf::Button>();
    next->AddComponent<ButtonAnimation>();
    Label(engine, "Label", *next, continueLabel.c_str(), 60);
    const tf::Ref<OnboardingManager> self(manager);
    nextButton->onClick.AddListener([self] {
        if (self) self->TapTo_Continue_Button();
    });
    next->SetActive(false);
    manager->Button = next;

    engine.EndConstruction();
    return manager;
}

} // namespace tenfold
