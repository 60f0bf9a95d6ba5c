/*
 * Checks how fading, filling, hiding and colour parsing change stored state, without stepping a
 * frame. The widget tests attach components to a fixture element and read their state back right
 * after each call, so setters must take effect at once. The colour test needs no engine and stands
 * outside the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

namespace tf::uitest {
namespace {

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, EveryFadableWidgetDrivesItsOwnAlpha)
{
    RectTransform* rt = Element("w");
    auto* image = rt->gameObject().AddComponent<Image>("coin");
    auto* label = rt->gameObject().AddComponent<Text>("10");
    auto* group = rt->gameObject().AddComponent<AlphaGroup>();
    image->color = {1, 0.5f, 0.25f, 1};
    const std::vector<Fadable*> fadables{image, label, group};
    for (Fadable* f : fadables) f->SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
    // Putting alpha back to 1 leaves red, green and blue as the only channels that could differ.
    EXPECT_EQ(image->color.WithAlpha(1), (Color{1, 0.5f, 0.25f, 1})) << "a fade leaves the tint alone";
    EXPECT_FLOAT_EQ(label->color.a, 0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.3f);
}

TEST_F(WidgetsTest, ImagesSwapPicturesAndClampTheirFill)
{
    auto* image = Element("bar")->gameObject().AddComponent<Image>("bar_empty");
    image->SetSprite("bar_full");
    EXPECT_EQ(image->sprite, "bar_full");
    image->SetFillAmount(1.4f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    image->SetFillAmount(-0.1f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0);
    image->SetFillAmount(0.35f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.35f);
}

TEST_F(WidgetsTest, HidingALabelKeepsItsObjectRunning)
{
    auto* label = Element("count")->gameObject().AddComponent<Text>();
    label->Hide();
    EXPECT_FALSE(label->visible);
    EXPECT_TRUE(label->isActiveAndEnabled());
    label->SetText("7");
    label->Show();
    EXPECT_TRUE(label->visible);
    EXPECT_EQ(label->text, "7");
}

TEST(ColorTest, ParsesHexAndRefusesAnythingElse)
{
    Color c;
    // Hex 80 is 128, hence 128/255 for green; with six digits alpha becomes 1. The next input
    // shows that the hash is optional and that a fourth pair sets alpha.
    ASSERT_TRUE(Color::TryParseHex("#FF8000", c));
    EXPECT_EQ(c, (Color{1, 128.0f / 255, 0, 1}));
    ASSERT_TRUE(Color::TryParseHex("00ff0080", c));
    EXPECT_EQ(c, (Color{0, 1, 0, 128.0f / 255}));
    const Color before = c;
    // Covers missing digits, wrong lengths, letters beyond F and an inner space; each failure must
    // leave the output colour untouched.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "#12 456"}) {
        EXPECT_FALSE(Color::TryParseHex(bad, c)) << bad;
        EXPECT_EQ(c, before);
    }
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
}

} // namespace
} // namespace tf::uitest
