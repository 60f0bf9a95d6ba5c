#include "ui/SettingUIHolder.h"

#include "config/Texts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonAnimation.h"
#include "ui/LocalizedText.h"
#include "ui/Overlay.h"
#include "ui/SettingUI.h"

namespace tenfold {

namespace {

const tf::Color kButtonColour = tf::Color::Rgba8(58, 96, 180);
const tf::Color kHolderColour = tf::Color::Rgba8(20, 24, 40, 220);
const tf::Color kSwitchColour = tf::Color::Rgba8(58, 96, 180);
const tf::Vec2 kButtonSize{220, 90};
// The holder opens below the HUD's band of counters, over the sky rather than over a counter.
constexpr float kHolderGap = 110;

// Pinned by its top left corner to the top left corner of its parent.
tf::GameObject* TopLeft(tf::Engine& engine, const char* name, tf::GameObject& parent, tf::Vec2 position, tf::Vec2 size)
{
    tf::GameObject* obj = engine.CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    // Anchor and pivot share the corner, so x grows to the right and a negative y moves down.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return obj;
}

tf::Text* Label(tf::Engine& engine, tf::GameObject& parent, const char* words, float size, tf::Alignment alignment)
{
    tf::GameObject* obj = engine.CreateObject("Label", &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* label = obj->AddComponent<tf::Text>();
    label->fontSize = size;
    label->alignment = alignment;
    if (Texts::Has(words))
        LocalizedText::Set(*label, words);
    else
        label->SetText(words);
    return label;
}

tf::Button* Pressable(tf::GameObject& obj)
{
    auto* button = obj.AddComponent<tf::Button>();
    obj.AddComponent<ButtonAnimation>();
    return button;
}

} // namespace

SettingUI* BuildSettingUI(tf::Engine& engine, tf::GameObject& parent, tf::Vec2 corner, std::function<void()> home,
                          std::function<void()> restart)
{
    engine.BeginConstruction();
    tf::GameObject* root = engine.CreateObject("SettingUI", &parent.transform());
    auto* rootRect = root->AddComponent<tf::RectTransform>();
    rootRect->anchorMin = {0, 0};
    rootRect->anchorMax = {1, 1};
    rootRect->sizeDelta = {0, 0};
    auto* settings = root->AddComponent<SettingUI>();

    tf::GameObject* open = TopLeft(engine, kSettingsButtonObject, *root, corner, kButtonSize);
    open->AddComponent<tf::Image>("pill")->color = kButtonColour;
    tf::Button* openButton = Pressable(*open);
    Label(engine, *open, "settings.open", 40, tf::Alignment::MiddleCenter);

    // One row per switch from the top (caption on the left, button on the right), the language
    // below them and the way to the map at the bottom. Captions get room for two lines; every
    // button is a thumb's size (44 CSS px on the narrowest phone).
    constexpr float kRow = 150;
    constexpr float kWidth = 600;
    // With the way to the map, the record too.
    const float rows = home ? 7 : 5;
    tf::GameObject* holder = TopLeft(engine, kSettingsHolderObject, *root,
                                     {corner.x, corner.y - kButtonSize.y - kHolderGap}, {kWidth, kRow * rows});
    holder->AddComponent<tf::Image>("panel")->color = kHolderColour;
    const auto caption = [&](int index, const char* key) {
        const float y = -kRow * (static_cast<float>(index) + 0.5f);
        tf::GameObject* text = OverlayBox(engine, "Caption", *holder, {0, 1}, {200, y}, {360, 130});
        Label(engine, *text, key, 38, tf::Alignment::MiddleLeft);
        return y;
    };
    auto row = [&](int index, const char* key, const char* backingName, const char* buttonName) {
        const float y = caption(index, key);
        tf::GameObject* backing = OverlayBox(engine, backingName, *holder, {1, 1}, {-105, y}, {170, 140});
        backing->AddComponent<tf::Image>("pill")->color = kSwitchColour;
        // The button's own picture is the one that follows the switch.
        tf::GameObject* button = OverlayBox(engine, buttonName, *backing, {0.5f, 0.5f}, {}, {134, 134});
        button->AddComponent<tf::Image>(kHapticOnPicture);
        return Pressable(*button);
    };
    tf::Button* hapticButton = row(0, "settings.vibration", "HapticSwitch", kHapticButtonObject);
    tf::Button* soundButton = row(1, "settings.sound", "SoundSwitch", kSoundButtonObject);
    tf::Button* motionButton = row(2, "settings.reduce_motion", "ReduceMotionSwitch", kReduceMotionButtonObject);
    tf::Button* textButton = row(3, "settings.large_text", "LargeTextSwitch", kLargeTextButtonObject);
    const float languageY = caption(4, "settings.language");
    tf::GameObject* language =
        OverlayBox(engine, kLanguageButtonObject, *holder, {1, 1}, {-135, languageY}, {250, 136});
    language->AddComponent<tf::Image>("pill")->color = kSwitchColour;
    tf::Button* languageButton = Pressable(*language);
    tf::Text* languageName = Label(engine, *language, "", 38, tf::Alignment::MiddleCenter);
    const bool withRestart = home && restart;
    if (home) {
        const float recordY = caption(5, "settings.record");
        tf::GameObject* show = OverlayBox(engine, kRecordButtonObject, *holder, {1, 1}, {-110, recordY}, {200, 136});
        show->AddComponent<tf::Image>("pill")->color = kSwitchColour;
        settings->WireRecord(Pressable(*show));
        Label(engine, *show, "record.show", 38, tf::Alignment::MiddleCenter);
    }
    if (home) {
        // Beside a restart the two ways out share the bottom row.
        const float x = restart ? 150.0f : 0.0f;
        const tf::Vec2 size = restart ? tf::Vec2{280, 136} : tf::Vec2{440, 136};
        tf::GameObject* map = OverlayBox(engine, kHomeButtonObject, *holder, {0.5f, 0}, {x, kRow / 2}, size);
        map->AddComponent<tf::Image>("pill")->color = kButtonColour;
        tf::Button* homeButton = Pressable(*map);
        Label(engine, *map, "settings.map", restart ? 38 : 42, tf::Alignment::MiddleCenter);
        settings->WireHome(homeButton, std::move(home));
    }
    if (withRestart) {
        tf::GameObject* again =
            OverlayBox(engine, kRestartButtonObject, *holder, {0.5f, 0}, {-150, kRow / 2}, {280, 136});
        again->AddComponent<tf::Image>("pill")->color = kButtonColour;
        tf::Button* restartButton = Pressable(*again);
        Label(engine, *again, "settings.restart", 38, tf::Alignment::MiddleCenter);
        settings->WireRestart(restartButton, std::move(restart));
    }
    holder->SetActive(false);

    settings->Wire(openButton, hapticButton, kHapticOnPicture, kHapticOffPicture, holder);
    settings->WireSound(soundButton);
    settings->WireComfort(motionButton, textButton, languageButton, languageName);
    engine.EndConstruction();
    return settings;
}

} // namespace tenfold
