// A GL context for render tests: a hidden window on the display, or on a private Xvfb started for
// the test program, and a renderer on it. Tests skip when neither can be had.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ContentLoader.h"
#include "config/GameContent.h"
#include "game/SpriteTints.h"
#include "platform/core/Engine.h"
#include "platform/hosts/native/NativeWindow.h"
#include "platform/hosts/native/VirtualDisplay.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "support/ShippedContent.h"

namespace tf::rendertest {

using tenfold::testing::Shipped;

struct GlContext {
    VirtualDisplay display;
    NativeWindow window;
    std::unique_ptr<Renderer> renderer;
    std::string why; // empty when the context is usable

    GlContext()
    {
        if (!display.Ensure(why)) return;
        if (!window.Open({64, 64, "render tests", true, false, 0}, why)) return;
        renderer = std::make_unique<Renderer>();
        if (!renderer->Init(why)) renderer.reset();
    }
};

// One per test program: made on first use, torn down at exit.
inline GlContext& Gl()
{
    static GlContext context;
    return context;
}

// Draws an engine's state offscreen at its screen size and keeps the pixels.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    GLenum error = GL_NO_ERROR;
    RenderStats stats;

    const std::uint8_t* At(int x, int y) const { return Screenshot::At(pixels, width, height, x, y); }
};

// A left-button mouse event at window pixel (x, y), as a press, release or motion.
inline SDL_Event Mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline Frame Draw(Engine& engine)
{
    Frame f;
    f.width = engine.input().screenWidth();
    f.height = engine.input().screenHeight();
    RenderTarget target;
    if (!target.Create(f.width, f.height)) {
        ADD_FAILURE() << "no offscreen framebuffer of " << f.width << " x " << f.height;
        return f;
    }
    while (glGetError() != GL_NO_ERROR) {}
    target.Bind();
    Gl().renderer->Render(engine, f.width, f.height);
    f.stats = Gl().renderer->stats();
    f.pixels = Screenshot::ReadPixels(f.width, f.height);
    f.error = glGetError();
    RenderTarget::Unbind();
    return f;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Gl().renderer) GTEST_SKIP() << "no GL context: " << Gl().why;
    }
    Renderer& renderer() { return *Gl().renderer; }
    // The pictures the game's hosts add for the content's colours and the map.
    void UseGameSprites(const tenfold::GameContent& content)
    {
        for (const tenfold::SpriteTint& t : tenfold::GameSpriteTints(content))
            if (!renderer().sprites().Has(t.name)) renderer().sprites().DefineTinted(t.name, t.base, t.tint);
    }
};

} // namespace tf::rendertest
