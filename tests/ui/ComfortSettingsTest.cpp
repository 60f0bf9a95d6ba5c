// The comfort settings: less motion, larger text and the language. Until the player chooses, each
// follows the system; a choice is saved, holds in the next scene and is put into effect at once.
#include <gtest/gtest.h>

#include <string>

#include "config/Texts.h"
#include "feel/Preferences.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/SaveStore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LocalizedText.h"
#include "ui/SettingUI.h"
#include "ui/SettingUIHolder.h"

namespace tenfold {
namespace {

// Presses the real settings buttons on a headless host and checks what reaches the save store,
// Texts, the tween engine and the particle effects. A test sets Preferences::system to play the
// part of the device, then calls Build, which makes the panel and opens it; the locale test needs
// no panel and skips that. The engine and its save store live as long as the fixture, so a canvas
// destroyed and built again within one test stands for the next scene.
class ComfortSettingsTest : public ::testing::Test {
protected:
    // These three are static and outlive the host, so without the reset one test's locale,
    // language or silenced effects would leak into the next.
    ~ComfortSettingsTest() override
    {
        Preferences::system = {};
        Texts::SetLanguage("en");
        tf::ParticleEffect::quiet.clear();
    }

    void Build()
    {
        tf::GameObject* canvas = engine().CreateObject("Canvas");
        canvas->AddComponent<tf::Canvas>();
        settings = BuildSettingUI(engine(), *canvas);
        host.Step();
        // The button toggles the panel, so pressing it when the panel is already open would shut
        // it.
        if (!settings->SettingsState()) Press(kSettingsButtonObject);
    }

    tf::Engine& engine() { return host.engine(); }
    // Clicks the component directly, with no pointer involved. The name must belong to an existing
    // object with a Button, as neither lookup is checked.
    void Press(const char* name) { engine().FindObject(name)->GetComponent<tf::Button>()->Click(); }
    std::string Picture(const char* name) { return engine().FindObject(name)->GetComponent<tf::Image>()->sprite; }
    std::string LanguageShown()
    {
        return engine()
            .FindObject(kLanguageButtonObject)
            ->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<tf::Text>()
            ->text;
    }

    tf::HeadlessHost host;
    SettingUI* settings = nullptr;
};

// An empty language means the locale matches none of those on offer.
struct LocaleCase {
    const char* locale;
    const char* language;
};

TEST_F(ComfortSettingsTest, ASystemLocaleNamesItsLanguageOrNone)
{
    // Both separators, an encoding suffix, either letter case and a numeric region are accepted;
    // only the language part decides.
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"},     {"fr", "fr"}, {"ru_RU", "ru"}, {"TR_tr", "tr"}, {"C", ""},
        {"POSIX", ""},         {"zh_CN.UTF-8", ""}, {"", ""},     {"en_GB", "en"}, {"nl-BE", "nl"}, {"es_419", "es"}};
    for (const LocaleCase& c : cases) EXPECT_EQ(Preferences::MatchLocale(c.locale), c.language) << c.locale;
}

TEST_F(ComfortSettingsTest, NothingSavedFollowsTheSystemAndAnUnknownLocaleSpeaksEnglish)
{
    Preferences::system = {"it_IT.UTF-8", true};
    Build();
    EXPECT_EQ(Texts::Language(), "it");
    EXPECT_TRUE(settings->ReduceMotionState());
    EXPECT_EQ(Picture(kReduceMotionButtonObject), kHapticOnPicture);
    EXPECT_EQ(LanguageShown(), "Italiano");
    EXPECT_EQ(engine().tweens().punchScale, 0);
    EXPECT_FALSE(engine().saveStore().HasKey(Preferences::kLanguageKey)) << "nothing is saved until the player chooses";

    // Nothing has been saved, so each query reads the system values afresh: Japanese is not on
    // offer and falls back to English.
    Preferences::system = {"ja_JP", false};
    EXPECT_EQ(Preferences::Language(engine()), "en");
    EXPECT_FALSE(Preferences::ReduceMotion(engine()));
}

TEST_F(ComfortSettingsTest, AChoiceIsSavedTakesEffectAtOnceAndOutranksTheSystem)
{
    Preferences::system = {"de_DE", false};
    Build();
    ASSERT_EQ(Texts::Language(), "de");
    Press(kReduceMotionButtonObject);
    EXPECT_TRUE(engine().saveStore().GetBool(Preferences::kReduceMotionKey, false));
    EXPECT_EQ(engine().tweens().jumpScale, Preferences::kCalmJumpScale);
    EXPECT_TRUE(tf::ParticleEffect::IsQuiet("confetti"));
    EXPECT_FALSE(tf::ParticleEffect::IsQuiet("smoke")) << "the smoke tells where a ten went";

    Press(kLanguageButtonObject);
    // The first press steps on from the language in effect, here the system's German, not from the
    // top of the list.
    EXPECT_EQ(Texts::Language(), "fr") << "the language after German in the list";
    EXPECT_EQ(LanguageShown(), "Français");
    Press(kLargeTextButtonObject);
    EXPECT_TRUE(settings->LargeTextState());

    // A label on screen follows at its next frame.
    tf::Text* label = engine().CreateObject("Label")->AddComponent<tf::Text>();
    // The size has to be set before LocalizedText::Set, which enlarges the 40 it finds by the
    // large text scale.
    label->fontSize = 40;
    LocalizedText::Set(*label, "settings.sound");
    EXPECT_EQ(label->text, "Son");
    EXPECT_FLOAT_EQ(label->fontSize, 40 * Preferences::kLargeTextScale);
    Press(kLanguageButtonObject);
    // The press changes the language at once, but the label takes up the new words only when a
    // frame runs.
    host.Step();
    EXPECT_EQ(label->text, "Sonido");

    // The next scene, with the system now saying otherwise, keeps the player's choices.
    Preferences::system = {"pl_PL", false};
    tf::Destroy(engine().FindObject("Canvas"));
    // Lets the old canvas go before Build makes another with the same object names, which
    // FindObject looks up.
    host.Step();
    Build();
    // Spanish was the last language pressed; Polish here would mean the system had overruled the
    // saved choice.
    EXPECT_EQ(Texts::Language(), "es");
    EXPECT_TRUE(settings->ReduceMotionState());
    EXPECT_TRUE(settings->LargeTextState());

    // The saved choice is on, so this press turns it off and must restore the full jump and the
    // confetti.
    Press(kReduceMotionButtonObject);
    EXPECT_EQ(engine().tweens().jumpScale, 1);
    EXPECT_FALSE(tf::ParticleEffect::IsQuiet("confetti"));
}

TEST_F(ComfortSettingsTest, TheLanguageButtonGoesRoundEveryLanguageBackToTheFirst)
{
    Build();
    const auto& languages = Texts::Table().languages;
    ASSERT_EQ(languages.size(), 10u);
    std::string seen;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // Noted before each press, so ten presses record all ten languages and the tenth wraps
        // from Russian to English.
        seen += Texts::Language() + " ";
        Press(kLanguageButtonObject);
    }
    EXPECT_EQ(seen, "en de fr es it pt nl pl tr ru ");
    EXPECT_EQ(Texts::Language(), "en");
}

} // namespace
} // namespace tenfold
