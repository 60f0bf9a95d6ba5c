// A change to what an element shows, with nothing moving, is drawn on the very next frame rather
// than at the gate's safety redraw; setting what is already shown draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "platform/core/RedrawGate.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tf::uitest {
namespace {

struct Shown {
    Text* label;
    Image* picture;
    AlphaGroup* group;
};

struct RedrawCase {
    const char* name;
    std::function<void(Shown&)> change;
    bool drawn; // on the next frame
};

class RedrawMarks : public UiFixture, public ::testing::WithParamInterface<RedrawCase> {
protected:
    // One host frame: the step, then the gate's verdict at the frame's time.
    bool Frame()
    {
        Step();
        now += kDt;
        const bool draw = gate.ShouldDraw(engine, now, false);
        if (draw) gate.Drawn();
        return draw;
    }

    RedrawGate gate;
    double now = 10;
};

TEST_P(RedrawMarks, AChangeWithNothingMovingIsDrawnOnTheNextFrame)
{
    RectTransform* panel = Element("panel", {.sizeDelta = {400, 200}});
    Shown shown{panel->gameObject().AddComponent<Text>("7"), panel->gameObject().AddComponent<Image>("pill"),
                panel->gameObject().AddComponent<AlphaGroup>()};
    for (int i = 0; i < 5; ++i) Frame(); // the new elements are drawn
    const std::uint64_t drawn = gate.framesDrawn;
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(gate.framesDrawn, drawn) << "a still screen is not drawn again this soon";

    GetParam().change(shown);
    EXPECT_EQ(Frame(), GetParam().drawn);
    EXPECT_FALSE(Frame()) << "and then it is still again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedrawMarks,
    ::testing::Values(RedrawCase{"NewText", [](Shown& s) { s.label->SetText("8"); }, true},
                      RedrawCase{"SameText", [](Shown& s) { s.label->SetText("7"); }, false},
                      RedrawCase{"LabelHidden", [](Shown& s) { s.label->Hide(); }, true},
                      RedrawCase{"LabelRecoloured", [](Shown& s) { s.label->SetColor(Color::Black()); }, true},
                      RedrawCase{"NewPicture", [](Shown& s) { s.picture->SetSprite("panel"); }, true},
                      RedrawCase{"BarFilled", [](Shown& s) { s.picture->SetFillAmount(0.5f); }, true},
                      RedrawCase{"GroupFaded", [](Shown& s) { s.group->SetAlpha(0.5f); }, true},
                      RedrawCase{"SameAlpha", [](Shown& s) { s.group->SetAlpha(1); }, false}),
    [](const ::testing::TestParamInfo<RedrawCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tf::uitest
