// A hidden window with a GL context and the renderer, for the benchmarks that draw. Without a
// display the benchmark says why in one line and is skipped.
#pragma once

#include <cstdio>
#include <string>

#include "platform/hosts/native/NativeWindow.h"
#include "platform/hosts/native/VirtualDisplay.h"
#include "platform/render/Renderer.h"

namespace tenfold::bench {

struct HiddenGl {
    tf::VirtualDisplay display;
    tf::NativeWindow window;
    tf::Renderer renderer;

    bool Open(const char* benchmark, int width, int height)
    {
        std::string why;
        if (!display.Ensure(why) || !window.Open({width, height, "bench", true, false, 0}, why)) {
            std::printf("%s: skipped, no GL display (%s)\n", benchmark, why.c_str());
            return false;
        }
        if (!renderer.Init(why)) {
            std::printf("%s: skipped, the renderer cannot start (%s)\n", benchmark, why.c_str());
            return false;
        }
        return true;
    }
};

} // namespace tenfold::bench
