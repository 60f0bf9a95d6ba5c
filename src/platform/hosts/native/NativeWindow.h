// A desktop window (SDL2) with an OpenGL ES 2 context, high-DPI aware: its drawable may have more
// pixels than the window has points.
#pragma once

#include <string>

struct SDL_Window;

namespace tf {

struct WindowOptions {
    int width = 540; // points
    int height = 960;
    std::string title = "Tenfold";
    bool hidden = false;
    bool resizable = true;
    int samples = 4; // multisampling; the window opens without it where that is refused
};

class NativeWindow {
public:
    NativeWindow() = default;
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // Whether an X11 or Wayland display is named in the environment.
    static bool DisplayNamed();

    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // False when SDL fell back to drawing offscreen (no display answered): fine for screenshots,
    // but nobody would see the game.
    bool onScreen() const;

    void WindowSize(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    void Swap();
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
};

} // namespace tf
