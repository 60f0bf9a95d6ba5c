// Runs the engine in a browser page. The browser's animation frame drives the frames: the game
// steps in every one, and a frame is drawn only when the redraw gate finds the screen may have
// changed (the canvas keeps showing the last picture otherwise). Touch and mouse feed the primary
// pointer (the first finger down owns it until it lifts, other fingers are ignored); the canvas
// follows its size on the page at the device pixel ratio; hiding the page pauses the game and its
// sound and showing it resumes both; the browser's or phone's back gesture is the Escape key and
// never leaves the page; leaving the page runs the quit step; a lost WebGL context is rebuilt,
// renderer and all, when the browser gives it back. Sound waits for the player's first touch or
// key, as browsers require.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RedrawGate.h"
#include "platform/ui/Color.h"

namespace tf {

class Engine;
class Renderer;

class WebHost {
public:
    struct Options {
        std::string canvas = "#canvas";
        // Keys reach the game only when this is set: the game's keys are debug keys.
        bool keys = false;
        // Drawing-buffer pixels per page pixel at most: the pixels to fill grow with the square
        // of it. At two, text and coin edges still read sharp on a phone of ratio three (the
        // browser stretches the buffer by half again), for less than half the pixels; a software
        // or low-end GPU then holds 60 frames a second where ratio three with multisampling
        // manages about twenty (docs/resolution).
        float maxPixelRatio = 2;
        // Multisampling, which a phone pays for on every sample of every pixel. Auto turns it
        // off at two or more drawing pixels a page pixel, where the edges look the same without
        // it, and keeps it on below, where stair steps would show.
        enum class Antialias { Auto, On, Off } antialias = Antialias::Auto;
        // When the game's first picture is known to be one flat colour (its scene starts under
        // an opaque cover), the first animation frame only clears the canvas to it; the renderer
        // (its pictures painted, its glyphs unpacked) is made in the next frame, before the game
        // is first stepped, while the cover still hides the scene.
        bool firstPictureFlat = false;
        Color firstPicture = Color::Black();
    };

    WebHost(Engine& engine, Options options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Creates the WebGL context and the renderer; false with a message when the browser refuses.
    bool CreateContext(std::string& error);
    // Gives the engine the canvas's drawing-buffer size (its page size times the pixel ratio).
    void SyncScreenSize();
    // Opens the browser's audio as the engine's audio service. It stays silent until the page's
    // first touch or key lets it start. Without audio the game plays on silently: the info line
    // saying so is returned (and logged), else the result is empty.
    std::string StartAudio();
    // Listens to the page and starts the frame loop; returns at once.
    void Start();

    // The glyphs the build sends apart (FontAtlas::AddLater), once fetched: every renderer gets
    // them, the first and each one rebuilt after a lost context. Until they are in, the game is
    // neither stepped nor drawn (the canvas keeps the flat first picture): no frame shows text
    // without its glyphs, and the opening cover waits for them. The frames held count as one long
    // frame (at most maxFrameTime) with the first one stepped, so that a short wait, under the
    // cover, does not put its lifting off. False when they do not fit this build's atlas.
    bool AddLaterGlyphs(const unsigned char* packed, std::size_t size);
    // Every glyph is in: the game runs.
    bool glyphsIn() const;

    // Called once, before the game is first stepped: the game's own start (its content, its
    // scenes). With a flat first picture it runs in the frame after it, before the renderer is
    // made, so that the first picture waits for none of it. False stops the frames; the hook has
    // told the page why.
    std::function<bool()> onSetUp;
    // Called when the renderer cannot be made after the first frame (see firstPictureFlat), with
    // the reason; the page then shows no game.
    std::function<void(const std::string& error)> onRendererFailed;
    // Called with each new renderer (the first and every one rebuilt after a lost context).
    std::function<void(Renderer&)> onRenderer;
    // Called after each frame the game stepped, saying whether it was drawn.
    std::function<void(bool drawn)> onFrame;

    // Longest frame time handed to the engine, seconds.
    float maxFrameTime = 0.1f;
    bool paused() const { return paused_; }
    bool contextLost() const { return contextLost_; }
    // Animation frames in which the game stepped, and those of them that were drawn.
    std::uint64_t framesStepped() const { return stepped_; }
    double gameClock() const { return gameClock_; }
    std::uint64_t framesDrawn() const { return drawn_; }
    // Decides which stepped frames are drawn; its clock is the game's frame time, so a still
    // screen is drawn now and then by frames, not by wall time.
    RedrawGate redraw;
    // The time each of the latest stepped frames took (step and draw), ms, oldest first; the
    // benchmark reads them. Taking them empties the record, which keeps the latest 1024.
    template <typename F>
    void TakeFrameTimes(F&& each)
    {
        const std::size_t n = std::min<std::size_t>(frameTimeCount_, frameTimes_.size());
        for (std::size_t i = frameTimeCount_ - n; i < frameTimeCount_; ++i) each(frameTimes_[i % frameTimes_.size()]);
        frameTimeCount_ = 0;
    }
    // The browser's audio is running (unlocked by the player and the page shown).
    bool audioRunning() const { return audioRunning_; }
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
    void AudioRunning(bool running);
    void Back();
    void Leave();
    void ContextLost();
    void ContextRestored();
    // The canvas or the window changed size: the next frame reads the canvas's size again.
    void Resized() { resized_ = true; }

private:
    // Drawing-buffer pixels per page pixel: the device's, capped.
    double PixelRatio() const;
    Vec2 FromPage(float cssX, float cssY) const;
    bool MakeRenderer(std::string& error);
    void PauseGame();
    void ResumeGame();
    // Sound plays only while the page is shown and the browser's audio runs.
    void SyncAudio();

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
    bool audioRunning_ = false;
    bool resized_ = true;
    bool firstShown_ = false; // the flat first picture is on the canvas
    bool failed_ = false;
    bool setUp_ = false;
    bool canvasPending_ = false; // the drawing buffer still has its first size
    bool sawEvents_ = false;     // input, resizing, a restored context: the next frame is drawn
    std::vector<unsigned char> laterGlyphs_;
    double lastMs_ = -1;
    double heldSinceMs_ = -1; // where the first frame of a wait for the glyphs began
    double gameClock_ = 0;    // the frame times handed to the engine, summed
    std::uint64_t stepped_ = 0;
    std::uint64_t drawn_ = 0;
    std::array<float, 1024> frameTimes_{};
    std::size_t frameTimeCount_ = 0;
};

} // namespace tf
