// Runs the engine in a browser page. The browser's animation frame drives the frames; touch and
// mouse feed the primary pointer (the first finger down owns it until it lifts, other fingers
// are ignored); the canvas follows its size on the page at the device pixel ratio; hiding the
// page pauses the game and showing it resumes it; leaving the page runs the quit step; a lost
// WebGL context is rebuilt, renderer and all, when the browser gives it back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace tf {

class Engine;
class Renderer;

class WebHost {
public:
    struct Options {
        std::string canvas = "#canvas";
        // Keys reach the game only when this is set: the game's keys are debug keys.
        bool keys = false;
    };

    WebHost(Engine& engine, Options options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Creates the WebGL context and the renderer; false with a message when the browser refuses.
    bool CreateContext(std::string& error);
    // Gives the engine the canvas's drawing-buffer size (its page size times the pixel ratio).
    void SyncScreenSize();
    // Listens to the page and starts the frame loop; returns at once.
    void Start();

    // Called with each new renderer (the first and every one rebuilt after a lost context).
    std::function<void(Renderer&)> onRenderer;
    // Called after each frame that was drawn.
    std::function<void()> onFrameDrawn;

    // Longest frame time handed to the engine, seconds.
    float maxFrameTime = 0.1f;
    bool paused() const { return paused_; }
    bool contextLost() const { return contextLost_; }
    // Frames drawn since the start.
    std::uint64_t framesDrawn() const { return drawn_; }
    Renderer* renderer() { return renderer_.get(); }
    // Drawing-buffer pixels per page pixel, and the drawing buffer's height.
    float scale() const { return scale_; }
    int height() const { return height_; }

    // Browser events, public for the C callbacks.
    bool Frame(double nowMs);
    void TouchStart(long id, float x, float y);
    void TouchMove(long id, float x, float y);
    void TouchEnd(long id, float x, float y, bool cancelled);
    void MouseDown(float x, float y);
    void MouseMove(float x, float y);
    void MouseUp(float x, float y);
    void Key(const char* key);
    void VisibilityChanged(bool hidden);
    void Leave();
    void ContextLost();
    void ContextRestored();

private:
    Vec2 FromPage(float cssX, float cssY) const;
    bool MakeRenderer(std::string& error);
    void PauseGame();
    void ResumeGame();

    Engine& engine_;
    Options options_;
    std::unique_ptr<Renderer> renderer_;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    float scale_ = 1;  // drawing-buffer pixels per page pixel
    long finger_ = -1; // the touch that owns the pointer
    bool mouseDown_ = false;
    bool paused_ = false;
    bool left_ = false;
    bool contextLost_ = false;
    double lastMs_ = -1;
    std::uint64_t drawn_ = 0;
};

} // namespace tf
