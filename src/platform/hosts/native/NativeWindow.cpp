/*
 * Owns SDL's video start, the window and its context as one unit. Open begins by closing what was
 * there, tries with multisampling and then without, and leaves nothing open when it fails. Close
 * undoes whatever part was reached, so failed opens, reopening and destruction can share it. The
 * size calls report zero on a closed window, and swapping does nothing.
 */
#include "platform/hosts/native/NativeWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace tf {

NativeWindow::~NativeWindow() { Close(); }

bool NativeWindow::DisplayNamed()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

bool NativeWindow::Open(const WindowOptions& options, std::string& error)
{
    Close();
    // Touches come as touches only, not also as a mouse, and a mouse is never turned into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // With 4 samples asked for, the tries are 4 and then 0; with 0 asked for, the loop ends after
    // a single failed try.
    for (int samples : {options.samples, 0}) {
        // Attributes affect only windows and contexts made after them, so they are set again
        // before each try. The window is made anew as well, because its pixel format is chosen
        // when it is created.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        // The message is copied before the window is destroyed, since later SDL calls may replace
        // it.
        error = std::string("no OpenGL ES 2 context: ") + SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0) break;
    }
    if (!context_) {
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1); // wait for the display where it can; the host paces the rest
    // A refused first try leaves its message behind even when the second one succeeds.
    error.clear();
    return true;
}

bool NativeWindow::onScreen() const
{
    const char* driver = window_ ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
}

void NativeWindow::Close()
{
    // The context goes before the window it was made for, and both before SDL shuts down. Clearing
    // the members makes a second call harmless.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_Quit();
    videoStarted_ = false;
}

void NativeWindow::WindowSize(int& width, int& height) const
{
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void NativeWindow::DrawableSize(int& width, int& height) const
{
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void NativeWindow::Swap()
{
    if (window_) SDL_GL_SwapWindow(window_);
}

} // namespace tf
