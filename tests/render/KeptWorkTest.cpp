// The renderer keeps the work of still objects (world-space vertices, laid-out labels) from frame
// to frame and redoes it for what changed: a kept frame is the picture a renderer that keeps
// nothing draws.
#include <memory>
#include <string>

#include "GlFixture.h"
#include "platform/core/Camera.h"
#include "platform/core/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tf::rendertest {
namespace {

// Draws small scenes offscreen and judges each frame by both the renderer's counters and its
// pixels. A Scene builds an engine with coins, a canvas title and a world text, and DrawWith
// renders it with whichever renderer it is given. The kept frames come from the fixture's shared
// renderer, which outlives a single test, while a Renderer made on the spot gives the reference
// picture. The counters show how much work was redone and the pixels show that the result is
// right, so a test needs both.
class KeptWorkTest : public RenderTest {};

// Unlike Draw in the fixture, this takes the renderer as a parameter, so the same engine state can
// go through two of them. A failed target returns a frame without pixels. Two such frames would
// compare equal, but ADD_FAILURE has already failed the test by then.
Frame DrawWith(Renderer& r, Engine& engine)
{
    Frame f;
    f.width = engine.input().screenWidth();
    f.height = engine.input().screenHeight();
    RenderTarget target;
    if (!target.Create(f.width, f.height)) {
        ADD_FAILURE() << "no offscreen framebuffer";
        return f;
    }
    target.Bind();
    r.Render(engine, f.width, f.height);
    f.stats = r.stats();
    // The pixels have to be read while the target is still bound, hence before Unbind.
    f.pixels = Screenshot::ReadPixels(f.width, f.height);
    RenderTarget::Unbind();
    return f;
}

struct Scene {
    Engine engine;
    MeshRenderer* coins[3] = {};
    Text* title = nullptr;
    RectTransform* titleBox = nullptr;
    Text* world = nullptr;

    Scene()
    {
        engine.input().SetScreenSize(270, 480);
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->transform().SetPosition({0, 6, -6});
        cam->transform().SetEulerAngles({45, 0, 0});
        cam->AddComponent<Camera>();
        for (int i = 0; i < 3; ++i) {
            GameObject* obj = engine.CreateObject("coin");
            // The coins stand in a row at x = -1.5, 0 and 1.5, with the labels "2", "3" and "4".
            obj->transform().SetPosition({static_cast<float>(i) * 1.5f - 1.5f, 0, 0});
            coins[i] = obj->AddComponent<MeshRenderer>("coin", Material{"m", 0.8f, 0.2f, 0.2f, 1, "circle"});
            coins[i]->label = std::to_string(i + 2);
            coins[i]->labelVisible = true;
        }
        Canvas* canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
        // The title hangs under the canvas and takes its place from a RectTransform, while the
        // world text further down has no canvas parent and is placed by its own transform.
        GameObject* label = engine.CreateObject("title", &canvas->transform());
        titleBox = label->AddComponent<RectTransform>();
        titleBox->sizeDelta = {600, 200};
        title = label->AddComponent<Text>("Level 12");
        title->fontSize = 80;
        world = engine.CreateObject("world label")->AddComponent<Text>("34");
        world->transform().SetPosition({0, 2, 1});
    }
};

TEST_F(KeptWorkTest, AStillFrameKeepsEverythingAndDrawsTheSamePicture)
{
    Scene s;
    s.engine.Step(1.0f / 30);
    const Frame first = DrawWith(renderer(), s.engine);
    // No step runs between the two draws, so the scene can't have changed.
    const Frame again = DrawWith(renderer(), s.engine);
    EXPECT_EQ(again.stats.meshesMoved, 0);
    // The first frame's moved and kept meshes are added up because the renderer is shared, so how
    // that frame splits is not assumed.
    EXPECT_EQ(again.stats.meshesKept, first.stats.meshesMoved + first.stats.meshesKept);
    // Without a lower bound the equality above would also hold for a scene that drew no meshes, 0
    // against 0.
    EXPECT_GE(again.stats.meshesKept, 3);
    EXPECT_EQ(again.stats.labelsLaidOut, 0);
    EXPECT_TRUE(again.pixels == first.pixels) << "the kept frame differs from the first";
}

// Each change redoes exactly its own object's work, and the frame is what a renderer that has
// kept nothing draws of the changed scene.
TEST_F(KeptWorkTest, WhatChangedIsRedoneAndNothingStaleShows)
{
    struct Case {
        const char* name;
        // Exact counts expected in the first frame after the change, so redoing too much fails as
        // surely as redoing too little.
        int moved, laidOut;
        void (*change)(Scene&);
    };
    const Case cases[] = {
        {"a coin moves", 1, 0,
         [](Scene& s) {
             s.coins[1]->transform().SetPosition({0, 0.5f, 0.5f});
         }},
        {"a coin turns", 1, 0,
         [](Scene& s) {
             s.coins[0]->transform().SetEulerAngles({0, 40, 20});
         }},
        {"a coin changes colour", 1, 0, [](Scene& s) { s.coins[2]->material.g = 0.9f; }},
        {"a coin fades", 1, 0, [](Scene& s) { s.coins[2]->material.a = 0.5f; }},
        {"a label's text changes, same length", 0, 1, [](Scene& s) { s.title->SetText("Level 21"); }},
        {"a label grows", 0, 1, [](Scene& s) { s.title->fontSize = 50; }},
        {"a label's box narrows and wraps it", 0, 1,
         [](Scene& s) {
             s.titleBox->sizeDelta = {200, 200};
         }},
        {"a label's alignment changes", 0, 1, [](Scene& s) { s.title->alignment = Alignment::UpperLeft; }},
        {"a world label changes", 0, 1, [](Scene& s) { s.world->SetText("43"); }},
        {"a count changes", 0, 0, [](Scene& s) { s.coins[0]->label = "9"; }},
        {"a coin hides", 0, 0, [](Scene& s) { s.coins[1]->visible = false; }},
        {"a coin is added", 1, 1,
         [](Scene& s) {
             GameObject* obj = s.engine.CreateObject("coin");
             obj->transform().SetPosition({0, 0, 1.5f});
             obj->AddComponent<MeshRenderer>("coin", Material{"m", 0.2f, 0.2f, 0.8f, 1, "square"});
             // Changing the world text in the same case makes both counters move at once, one new
             // mesh and one new layout.
             s.world->SetText("35");
         }},
        // More vertices than sixteen-bit indices reach: the batch goes out in parts.
        {"a crowd of coins is added", 170, 0,
         [](Scene& s) {
             for (int i = 0; i < 170; ++i) {
                 GameObject* obj = s.engine.CreateObject("coin");
                 // Rows of 17 coins, ten rows deep: i = 20 gives column 3 and row 1, so x = 0.9 -
                 // 2.5 = -1.6 and z = 1.3.
                 obj->transform().SetPosition(
                     {static_cast<float>(i % 17) * 0.3f - 2.5f, 0, 1 + 0.3f * static_cast<float>(i / 17)});
                 obj->AddComponent<MeshRenderer>("coin", Material{"m", 0.2f, 0.7f, 0.3f, 1, {}});
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps one change from leaking into the next.
        Scene s;
        s.engine.Step(1.0f / 30);
        DrawWith(renderer(), s.engine);
        // The second draw settles the scene, so that the counts after the change belong to the
        // change alone.
        DrawWith(renderer(), s.engine);
        c.change(s);
        s.engine.Step(1.0f / 30);
        const Frame kept = DrawWith(renderer(), s.engine);
        EXPECT_EQ(kept.stats.meshesMoved, c.moved);
        EXPECT_EQ(kept.stats.labelsLaidOut, c.laidOut);

        // Drawn from the same engine state with no step in between, so any difference in pixels
        // comes from what the shared renderer kept.
        Renderer fresh;
        std::string why;
        ASSERT_TRUE(fresh.Init(why)) << why;
        const Frame clean = DrawWith(fresh, s.engine);
        // Confirms that the reference picture was built without kept meshes.
        EXPECT_EQ(clean.stats.meshesKept, 0);
        EXPECT_TRUE(kept.pixels == clean.pixels) << "the kept frame is not what a renderer keeping nothing draws";
    }
}

} // namespace
} // namespace tf::rendertest
