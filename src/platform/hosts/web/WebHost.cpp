#include "platform/hosts/web/WebHost.h"
#include "platform/hosts/web/WebShare.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/services/Log.h"

namespace tf {

namespace {

WebHost* gHost = nullptr;

// The game's back key: the back gesture and the Escape key both press it.
constexpr char kEscape = 27;

EM_BOOL OnFrame(double now, void* host) { return static_cast<WebHost*>(host)->Frame(now) ? EM_TRUE : EM_FALSE; }

// Every touch callback claims its event, so the page neither scrolls, zooms nor makes mouse
// events of its own from the touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user)
{
    auto* host = static_cast<WebHost*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            host->TouchStart(t.identifier, x, y);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            host->TouchMove(t.identifier, x, y);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            host->TouchEnd(t.identifier, x, y, false);
            break;
        default:
            host->TouchEnd(t.identifier, x, y, true);
            break;
        }
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user)
{
    auto* host = static_cast<WebHost*>(user);
    const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0)
        host->MouseDown(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        host->MouseMove(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0)
        host->MouseUp(x, y);
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user)
{
    if (e->repeat) return EM_FALSE;
    static_cast<WebHost*>(user)->Key(e->key);
    return EM_FALSE;
}

// The AudioContext behind Emscripten's OpenAL, kept where the page's listeners reach it. A browser
// lets it run only after a touch's end, a click or a key (a touch's start is not enough), so every
// such event tries until it runs; its state goes back to the host as it changes.
EM_JS(int, tf_web_audio_listen, (), {
    var ac = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (!ac) return 0;
    Module["tenfoldAudio"] = ac;
    var report = function() { _tf_web_audio_state(ac.state == "running" ? 1 : 0); };
    ac.addEventListener("statechange", report);
    var unlock = function()
    {
        if (ac.state != "running" && !document.hidden) ac.resume().then(report, function(){});
    };
    [ "touchend", "mouseup", "pointerup", "click", "keydown" ].forEach(
        function(type) { window.addEventListener(type, unlock, true); });
    report();
    return 1;
});

// A hidden page holds the browser's audio as well as the game's voices; once the player has let
// it run, showing the page lets it run again.
EM_JS(void, tf_web_audio_hold, (int hold), {
    var ac = Module["tenfoldAudio"];
    if (!ac || ac.state == "closed") return;
    if (hold)
        ac.suspend().catch(function(){});
    else if (!navigator.userActivation || navigator.userActivation.hasBeenActive)
        ac.resume().catch(function(){});
});

// The back gesture pops a guard entry pushed over the page, so it never leaves the page: it is
// answered like the Escape key and the guard goes back on. A reload finds its guard in place.
EM_JS(void, tf_web_listen_back, (), {
    var guard = function() { history.pushState({tenfold : "guard"}, ""); };
    var guarded = function(state) { return state && state.tenfold == "guard"; };
    if (!guarded(history.state)) guard();
    window.addEventListener(
        "popstate", function(e) {
            if (guarded(e.state)) return;
            _tf_web_back();
            guard();
        });
});

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user)
{
    static_cast<WebHost*>(user)->VisibilityChanged(e->hidden);
    return EM_FALSE;
}

// Returning true asks the browser to restore the context later.
EM_BOOL OnContextLost(int, const void*, void* user)
{
    static_cast<WebHost*>(user)->ContextLost();
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* user)
{
    static_cast<WebHost*>(user)->ContextRestored();
    return EM_TRUE;
}

// A phone leaves a page with pagehide, often without beforeunload. A page brought back from the
// browser's page cache has already quit, so it starts over.
EM_JS(void, tf_web_listen_leave, (), {
    window.addEventListener(
        "pagehide", function() { _tf_web_leave(); });
    window.addEventListener(
        "pageshow", function(e) {
            if (e.persisted) location.reload();
        });
});

// The canvas's page size is read (a layout query of the page) only after it may have changed: the
// element resized, or the window did (which also follows a changed pixel ratio).
EM_JS(void, tf_web_listen_resize, (const char* canvas), {
    var changed = function() { _tf_web_resized(); };
    window.addEventListener("resize", changed);
    var element = document.querySelector(UTF8ToString(canvas));
    if (element && typeof ResizeObserver != "undefined") new ResizeObserver(changed).observe(element);
});

// A restored context has none of the extensions that were turned on in the lost one.
EM_JS(void, tf_web_reenable_extensions, (int handle), {
    var context = GL.contexts[handle];
    if (!context) return;
    context.initExtensionsDone = false;
    GL.initExtensions(context);
});

} // namespace

} // namespace tf

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_leave()
{
    if (tf::gHost) tf::gHost->Leave();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_resized()
{
    if (tf::gHost) tf::gHost->Resized();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_audio_state(int running)
{
    if (tf::gHost) tf::gHost->AudioRunning(running != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tf_web_back()
{
    if (tf::gHost) tf::gHost->Back();
}

namespace tf {

WebHost::WebHost(Engine& engine, Options options) : engine_(engine), options_(std::move(options))
{
    gHost = this;
    InstallWebShare();
}

WebHost::~WebHost()
{
    if (gHost == this) gHost = nullptr;
}

bool WebHost::CreateContext(std::string& error)
{
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    const bool antialias = options_.antialias == Options::Antialias::Auto
                               ? PixelRatio() < 2
                               : options_.antialias == Options::Antialias::On;
    attrs.antialias = antialias ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(options_.canvas.c_str(), &attrs);
    if (ctx <= 0) {
        error = "this browser gives no WebGL context";
        return false;
    }
    context_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    return options_.firstPictureFlat || MakeRenderer(error);
}

bool WebHost::MakeRenderer(std::string& error)
{
    // The old renderer's GL objects died with the context it was made in; deleting them only
    // raises errors, cleared here so that the new renderer's checks see its own.
    renderer_.reset();
    while (glGetError() != GL_NO_ERROR) {}
    renderer_ = std::make_unique<Renderer>();
    // Before the atlas's first upload, so that it is sent once.
    if (!laterGlyphs_.empty()) renderer_->AddLaterGlyphs(laterGlyphs_.data(), laterGlyphs_.size());
    if (!renderer_->Init(error)) {
        renderer_.reset();
        return false;
    }
    if (onRenderer) onRenderer(*renderer_);
    return true;
}

bool WebHost::AddLaterGlyphs(const unsigned char* packed, std::size_t size)
{
    if (size != FontAtlas::LaterSize()) return false;
    laterGlyphs_.assign(packed, packed + size);
    if (renderer_ && !renderer_->AddLaterGlyphs(packed, size)) return false;
    sawEvents_ = true;
    return true;
}

bool WebHost::glyphsIn() const
{
    return renderer_ ? renderer_->font().complete() : FontAtlas::LaterSize() == 0 || !laterGlyphs_.empty();
}

double WebHost::PixelRatio() const
{
    const double device = std::max(1.0, emscripten_get_device_pixel_ratio());
    return options_.maxPixelRatio > 0 ? std::min(device, static_cast<double>(options_.maxPixelRatio)) : device;
}

void WebHost::SyncScreenSize()
{
    resized_ = false;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssW, &cssH);
    const double ratio = PixelRatio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    scale_ = cssW > 0 ? static_cast<float>(w / cssW) : 1.0f;
    if (w == width_ && h == height_ && !canvasPending_) return;
    sawEvents_ = true; // a resized canvas is blank until drawn
    width_ = w;
    height_ = h;
    engine_.input().SetScreenSize(w, h);
    // A flat first picture looks the same stretched from the canvas's first size, so the drawing
    // buffer is reallocated at its size only after it.
    canvasPending_ = options_.firstPictureFlat && !firstShown_;
    if (!canvasPending_) emscripten_set_canvas_element_size(options_.canvas.c_str(), w, h);
}

void WebHost::Start()
{
    const char* canvas = options_.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, OnMouse);
    // Moves and releases are followed on the whole page so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, OnContextRestored);
    tf_web_listen_leave();
    tf_web_listen_back();
    tf_web_listen_resize(canvas);
    SyncScreenSize();
    SyncAudio();
    lastMs_ = -1;
    emscripten_request_animation_frame_loop(OnFrame, this);
}

Vec2 WebHost::FromPage(float cssX, float cssY) const
{
    // The page counts y down from the top; the engine counts it up from the bottom.
    return {cssX * scale_, static_cast<float>(height_) - cssY * scale_};
}

bool WebHost::Frame(double nowMs)
{
    if (left_ || engine_.quitRequested()) return false;
    if (paused_) {
        lastMs_ = -1;
        return true;
    }
    const float target = engine_.targetFrameRate > 0 ? 1.0f / static_cast<float>(engine_.targetFrameRate) : 0.0f;
    float dt = lastMs_ >= 0 ? static_cast<float>((nowMs - lastMs_) / 1000.0) : (target > 0 ? target : 1.0f / 60.0f);
    dt = std::clamp(dt, 0.0f, maxFrameTime);
    lastMs_ = nowMs;
    const double began = emscripten_get_now();

    if (options_.firstPictureFlat && !firstShown_) {
        // The first picture, flat: no step and no renderer yet (see Options::firstPictureFlat).
        firstShown_ = true;
        const Color c = options_.firstPicture;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++drawn_;
        frameTimes_[frameTimeCount_++ % frameTimes_.size()] = static_cast<float>(emscripten_get_now() - began);
        if (onFrame) onFrame(true);
        return true;
    }
    if (resized_ || canvasPending_) SyncScreenSize();
    if (!setUp_) {
        // After the screen's size, which the camera and the canvases frame themselves to as the
        // first scene is built.
        setUp_ = true;
        if (onSetUp && !onSetUp()) {
            failed_ = true;
            return false;
        }
    }
    if (!renderer_ && !contextLost_ && !failed_) {
        std::string error;
        if (!MakeRenderer(error)) {
            failed_ = true;
            if (onRendererFailed) onRendererFailed(error);
            return false;
        }
    }
    if (renderer_ && !renderer_->font().complete()) {
        if (heldSinceMs_ < 0) heldSinceMs_ = nowMs - 1000.0 * dt;
        // Held until the glyphs are in (see AddLaterGlyphs). A resized drawing buffer has lost the
        // first picture: it is put back.
        if (sawEvents_) {
            const Color c = options_.firstPicture;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sawEvents_ = false;
        }
        return true;
    }
    if (heldSinceMs_ >= 0) {
        // The frames held for the glyphs and this one make one long frame.
        dt = std::clamp(static_cast<float>((nowMs - heldSinceMs_) / 1000.0), 0.0f, maxFrameTime);
        heldSinceMs_ = -1;
    }
    engine_.Step(dt);
    ++stepped_;
    gameClock_ += dt;
    if (engine_.quitRequested()) return false;
    bool drawn = false;
    if (!contextLost_ && renderer_) {
        // Effects advance every frame, drawn or not, so that they run at the game's pace.
        renderer_->Observe(engine_);
        const bool hostLive = sawEvents_ || renderer_->EffectsLive();
        sawEvents_ = false;
        if (redraw.ShouldDraw(engine_, gameClock_, hostLive)) {
            renderer_->Render(engine_, width_, height_);
            redraw.Drawn();
            ++drawn_;
            drawn = true;
        }
    }
    frameTimes_[frameTimeCount_++ % frameTimes_.size()] = static_cast<float>(emscripten_get_now() - began);
    if (onFrame) onFrame(drawn);
    return true;
}

void WebHost::TouchStart(long id, float x, float y)
{
    sawEvents_ = true;
    if (finger_ >= 0 || mouseDown_ || paused_) return; // a second finger changes nothing
    finger_ = id;
    engine_.input().Press(FromPage(x, y));
}

void WebHost::TouchMove(long id, float x, float y)
{
    sawEvents_ = true;
    if (id == finger_) engine_.input().MoveTo(FromPage(x, y));
}

void WebHost::TouchEnd(long id, float x, float y, bool cancelled)
{
    sawEvents_ = true;
    if (id != finger_) return;
    finger_ = -1;
    // A cancelled touch (the browser took it) ends where it last was, not where it vanished.
    Input& in = engine_.input();
    in.Release(cancelled ? in.PointerPosition() : FromPage(x, y));
}

void WebHost::MouseDown(float x, float y)
{
    sawEvents_ = true;
    if (finger_ >= 0 || mouseDown_ || paused_) return;
    mouseDown_ = true;
    engine_.input().Press(FromPage(x, y));
}

void WebHost::MouseMove(float x, float y)
{
    sawEvents_ = true;
    if (finger_ < 0) engine_.input().MoveTo(FromPage(x, y));
}

void WebHost::MouseUp(float x, float y)
{
    sawEvents_ = true;
    if (!mouseDown_) return;
    mouseDown_ = false;
    engine_.input().Release(FromPage(x, y));
}

void WebHost::Key(const char* key)
{
    if (!key) return;
    sawEvents_ = true;
    // Escape is the way out of a panel or a level; the letters are debug keys.
    if (std::strcmp(key, "Escape") == 0) {
        engine_.input().PressKey(kEscape);
        return;
    }
    if (!options_.keys || std::strlen(key) != 1) return;
    const char c = key[0];
    if (c > ' ' && c < 127) engine_.input().PressKey(c);
}

void WebHost::Back()
{
    if (paused_) return;
    sawEvents_ = true;
    engine_.input().PressKey(kEscape);
}

std::string WebHost::StartAudio()
{
    const std::string silent = InstallDeviceAudio(engine_);
    if (!silent.empty()) return silent;
    if (!tf_web_audio_listen()) {
        // Only a page whose OpenAL has no context of its own gets here: heard never, said once.
        const std::string line = "Sound: the browser's audio cannot be reached; playing on silently";
        engine_.log().Info(line);
        return line;
    }
    SyncAudio();
    return {};
}

void WebHost::AudioRunning(bool running)
{
    audioRunning_ = running;
    SyncAudio();
}

void WebHost::SyncAudio()
{
    Audio& audio = engine_.audio();
    if (audioRunning_ && !paused_)
        audio.Resume();
    else
        audio.Pause();
}

void WebHost::PauseGame()
{
    if (paused_) return;
    paused_ = true;
    // A press cut off by the pause would otherwise stay held for ever.
    Input& in = engine_.input();
    if (in.PointerHeld()) in.Release(in.PointerPosition());
    finger_ = -1;
    mouseDown_ = false;
    engine_.Pause();
    tf_web_audio_hold(1);
}

void WebHost::ResumeGame()
{
    if (!paused_) return;
    paused_ = false;
    lastMs_ = -1; // the time away is not a frame
    heldSinceMs_ = -1;
    sawEvents_ = true;
    engine_.Resume();
    SyncAudio(); // the voices wait for the browser's audio to run again
    tf_web_audio_hold(0);
}

void WebHost::VisibilityChanged(bool hidden)
{
    if (hidden)
        PauseGame();
    else
        ResumeGame();
}

void WebHost::Leave()
{
    if (left_) return;
    left_ = true;
    if (!engine_.quitRequested()) engine_.Quit();
}

void WebHost::ContextLost() { contextLost_ = true; }

void WebHost::ContextRestored()
{
    emscripten_webgl_make_context_current(context_);
    tf_web_reenable_extensions(context_);
    std::string error;
    if (!MakeRenderer(error)) {
        emscripten_log(EM_LOG_ERROR, "Tenfold: the WebGL context came back but the renderer cannot start: %s",
                       error.c_str());
        return;
    }
    contextLost_ = false;
    sawEvents_ = true;
}

} // namespace tf
