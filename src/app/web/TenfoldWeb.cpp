// tenfold in the browser: the game on a WebGL canvas, played by touch, its progress in the page's
// local storage. The page shell (web/index.html) loads this and reads two read-only hooks:
//   window.tenfold.state()   the running game in the words of the scenario runner's report
//   window.tenfold.layout()  where things are on the page (page pixels, origin top-left), for tests
// An address with "debug" in its query turns on the game's debug keys and echoes its log to the
// console; "debug&seed=N" also fixes the random seed, so a browser test can repeat a game,
// "debug&logkeep=N" keeps only N log lines in memory, and "debug&pixelratio=N&antialias=0|1"
// choose the drawing buffer's density and multisampling.
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../ColourSprites.h"
#include "config/ContentLoader.h"
#include "config/DebugKeys.h"
#include "config/LevelGenerator.h"
#include "config/Texts.h"
#include "feel/Preferences.h"
#include "game/GameScene.h"
#include "game/HintGiver.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/hosts/web/LocalSaveStore.h"
#include "platform/hosts/web/VibrationHaptics.h"
#include "platform/hosts/web/WebHost.h"
#include "platform/input/Input.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "scenes/FlowScenes.h"
#include "tools/Scenario.h"
#include "tools/StateReport.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/LocalizedText.h"

namespace {

using nlohmann::ordered_json;

// "" when the address has no such setting, else its value ("1" for a bare name).
EM_JS(char*, tf_page_setting, (const char* name), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (v == null) return 0;
    if (v == "") v = "1";
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    stringToUTF8(v, out, size);
    return out;
});

// The page shell shows the message in place of the game.
// `key` names the page's sentence in the player's language; `detail` is what went wrong, in full.
EM_JS(void, tf_page_fail, (const char* key, const char* detail), {
    if (window.tenfoldFail)
        window.tenfoldFail(UTF8ToString(key), UTF8ToString(detail));
    else
        console.error(UTF8ToString(detail));
});

EM_JS(void, tf_page_frame, (), {
    if (window.tenfoldFrame) window.tenfoldFrame();
});

EM_JS(void, tf_console_line, (int error, const char* text), {
    if (error)
        console.error(UTF8ToString(text));
    else
        console.log(UTF8ToString(text));
});

// The glyphs the build sends apart (FontAtlas::AddLater), fetched under this build's id (the
// query the page loaded this script with) and handed to tf_web_glyphs. The game waits for them, so
// a failed fetch says so and tries again, sooner at first; offline, the worker has the file. After
// three failures the page tells the player to check the connection, and takes the notice away if a
// later try brings them.
EM_JS(void, tf_fetch_later_glyphs, (), {
    var query = (typeof _scriptDir == "string" && _scriptDir.indexOf("?") >= 0)
                    ? _scriptDir.slice(_scriptDir.indexOf("?"))
                    : "";
    var wait = 500;
    var failures = 0;
    var attempt = function()
    {
        fetch(locateFile("tenfold-glyphs.bin") + query)
            .then(function(r) {
                if (!r.ok) throw new Error("HTTP " + r.status);
                return r.arrayBuffer();
            })
            .then(
                function(buffer) {
                    var bytes = new Uint8Array(buffer);
                    var at = _malloc(Math.max(1, bytes.length));
                    HEAPU8.set(bytes, at);
                    _tf_web_glyphs(at, bytes.length);
                    if (failures >= 3 && window.tenfoldFrame) window.tenfoldFrame();
                },
                function(e) {
                    console.error("Tenfold: the glyphs could not be fetched (" + e + "); trying again in " +
                                  wait / 1000 + " s");
                    if (++failures == 3 && window.tenfoldFail) window.tenfoldFail("unloadable");
                    setTimeout(attempt, wait);
                    wait = Math.min(2 * wait, 8000);
                });
    };
    attempt();
});

std::string PageSetting(const char* name)
{
    char* raw = tf_page_setting(name);
    if (!raw) return {};
    std::string value(raw);
    std::free(raw);
    return value;
}

struct WebGame {
    tenfold::GameContent content;
    tf::Engine engine;
    std::unique_ptr<tf::WebHost> host;
    bool debug = false;
    bool glyphsAsked = false;
    bool ready = false; // set up: its content read, its scenes built
    // The number (counted from the first line ever written) of the next log line to echo.
    std::uint64_t logShown = 0;
};

WebGame* gGame = nullptr;

constexpr double kSoundAfterSeconds = 1.0;

// Debug pages see the game's log; others only the faults the save store reports itself.
// Lines are followed by their number, so the echo goes on once the log is full and drops its
// oldest line with each new one.
void EchoLog(WebGame& game)
{
    const tf::Log& log = game.engine.log();
    const auto lines = log.lines();
    const std::uint64_t end = log.written();
    const std::uint64_t first = end - lines.size();
    if (game.logShown < first) {
        const std::string skipped = "(" + std::to_string(first - game.logShown) + " log lines went unshown)";
        tf_console_line(0, skipped.c_str());
        game.logShown = first;
    }
    for (; game.logShown < end; ++game.logShown) {
        const tf::LogLine& l = lines[static_cast<std::size_t>(game.logShown - first)];
        tf_console_line(l.level == tf::LogLevel::Error ? 1 : 0, l.text.c_str());
    }
}

ordered_json PagePoint(const tf::WebHost& host, tf::Vec2 screen)
{
    const float s = host.scale() > 0 ? host.scale() : 1.0f;
    return {{"x", screen.x / s}, {"y", (static_cast<float>(host.height()) - screen.y) / s}};
}

ordered_json Layout(WebGame& game)
{
    tf::Engine& engine = game.engine;
    const tf::WebHost& host = *game.host;
    const float s = host.scale() > 0 ? host.scale() : 1.0f;
    ordered_json out;
    out["scene"] = engine.activeSceneIndex();
    out["frames"] = engine.frameCount();
    // Animation frames the game stepped in, and those of them drawn.
    out["stepped"] = host.framesStepped();
    out["drawn"] = host.framesDrawn();
    // The frame times the game was stepped by, summed: the redraw gate's clock.
    out["clock"] = host.gameClock();
    out["paused"] = engine.paused();
    out["context_lost"] = host.contextLost();
    // Every glyph is in; until then the game is held under its first picture.
    out["glyphs"] = host.glyphsIn();
    const tf::Audio& audio = engine.audio();
    out["audio"] = {{"device", audio.audible()}, {"running", host.audioRunning()}, {"paused", audio.paused()}};
    // The transition's cover hides the scene (it is up at the start and between scenes).
    const tf::GameObject* cover = engine.FindObject("Overlay");
    out["covered"] = cover && cover->activeInHierarchy();
    out["scale"] = s;
    out["width"] = engine.input().screenWidth() / s;
    out["height"] = engine.input().screenHeight() / s;

    // The buttons a player could press now: shown, opaque and interactable.
    ordered_json buttons = ordered_json::object();
    for (const char* name : {"play_on", "next", "retry", "continue", "haptic", "settings", "play", "restart", "confirm",
                             "cancel", "undo", "map", "hint", "daily", "share"}) {
        tf::GameObject* obj = engine.FindObject(tenfold::Scenario::ButtonObject(name).value_or(""));
        if (!obj || !obj->activeInHierarchy()) continue;
        const tf::Button* b = obj->GetComponent<tf::Button>();
        const tf::RectTransform* rt = obj->GetComponent<tf::RectTransform>();
        if (!b || !rt || !b->IsInteractable() || tf::AlphaGroup::EffectiveAlpha(*obj) < 0.99f) continue;
        const tf::Rect r = rt->ScreenRect();
        buttons[name] = PagePoint(host, {r.x + r.width / 2, r.y + r.height / 2});
    }
    out["buttons"] = buttons;
    out["language"] = tenfold::Texts::Language();
    out["reduce_motion"] = tenfold::Preferences::ReduceMotion(engine);

    tenfold::GridManager* grid = engine.activeSceneIndex() == tenfold::kGameSceneIndex
                                     ? engine.FindObjectOfType<tenfold::GridManager>()
                                     : nullptr;
    const tf::Camera* camera = tf::Camera::main();
    ordered_json columns = ordered_json::array();
    if (grid && camera)
        for (const tenfold::ColumnData& c : grid->Allcolumns) {
            const tenfold::CellBase* entry = c.allCellsinColumn.empty() ? nullptr : c.allCellsinColumn[0].get();
            if (!entry) continue;
            const tf::Vec3 p = camera->WorldToScreenPoint(entry->transform().position());
            columns.push_back(PagePoint(host, {p.x, p.y}));
        }
    out["columns"] = columns;

    const tenfold::CanvasManager* hud = engine.FindObjectOfType<tenfold::CanvasManager>();
    // The goal panel is on screen while its body has not shrunk away.
    const tenfold::GoalIndicator* goal = hud ? hud->GoalIndicatorPanel.get() : nullptr;
    const tf::GameObject* body = goal ? goal->Container.get() : nullptr;
    out["goal_panel"] = body && body->activeInHierarchy() && body->transform().lossyScale().x > 0.01f;

    const tenfold::InputControl* input = engine.FindObjectOfType<tenfold::InputControl>();
    ordered_json piece = nullptr;
    if (grid && input) {
        const tenfold::PieceController* p =
            input->isDragging ? input->currentObjectInMovement.get() : input->ObjectToMove.get();
        if (p) {
            const bool offered =
                input->ObjectToMove && input->canMoveShape && !input->isDragging && !input->InputLocked();
            piece = {
                {"offered", offered},
                {"held", input->isDragging},
                {"aimed", tenfold::StateReport::AimedColumn(*p)},
                {"greedy", tenfold::StateReport::GreedyColumn(*grid, *p)},
                {"reachable", tenfold::StateReport::ReachableColumns(*p, static_cast<int>(grid->Allcolumns.size()))},
                {"shot", p->isShot()}};
        }
    }
    out["piece"] = piece;
    // The column the hint's arrow stands over, or -1.
    const tenfold::HintGiver* hints = engine.FindObjectOfType<tenfold::HintGiver>();
    out["hint_column"] = hints ? hints->ShownColumn() : -1;
    return out;
}

// Sound: synthesized into the browser's buffers from the bank the boot scene gave the engine,
// heard from the player's first touch. The plays are kept for the test hook's report.
void StartSound(WebGame& game)
{
    const std::string silent = game.host->StartAudio();
    if (!silent.empty() && !game.debug) tf_console_line(0, silent.c_str()); // a debug page echoes it
    tf::Audio& audio = game.engine.audio();
    audio.recording = true;
    audio.recordCapacity = 20000;
}

void FetchLaterGlyphs(WebGame& game)
{
    if (game.glyphsAsked || tf::FontAtlas::LaterSize() == 0) return;
    game.glyphsAsked = true;
    tf_fetch_later_glyphs();
}

void Frame(bool drawn)
{
    static bool shown = false, sounding = false;
    if (!shown && drawn) {
        shown = true;
        tf_page_frame();
        FetchLaterGlyphs(*gGame);
    } else if (shown && !sounding &&
               (!drawn || gGame->engine.input().PointerHeld() || gGame->host->gameClock() > kSoundAfterSeconds)) {
        // Opening the audio and synthesizing the bank make one long frame. No sound is heard
        // before the player's first touch, so it waits for a still frame, that touch or a second
        // of play, and never holds back the first pictures.
        sounding = true;
        StartSound(*gGame);
    }
    if (gGame->debug) EchoLog(*gGame);
}

std::uint64_t ClockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tenfold_state()
{
    static std::string text;
    text =
        gGame && gGame->ready
            ? tenfold::StateReport::Live(gGame->engine).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            : "null";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tenfold_layout()
{
    static std::string text;
    text = gGame && gGame->host && gGame->ready
               ? Layout(*gGame).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
               : "null";
    return text.c_str();
}

// The day's level of a date as this build makes it: its seed and digest (as text: they pass the
// 53 bits a script's number holds) and the time its making took, ms, for the browser tests.
EMSCRIPTEN_KEEPALIVE const char* tenfold_daily(int year, int month, int day)
{
    static std::string text;
    if (!gGame) return "null";
    const auto start = std::chrono::steady_clock::now();
    const tenfold::LevelData level = tenfold::DailyLevel(gGame->content, year, month, day);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    text = ordered_json{
        {"seed", std::to_string(tenfold::DailySeed(year, month, day))},
        {"digest", std::to_string(tenfold::LevelDigest(level))},
        {"ms",
         ms}}.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void tf_web_glyphs(unsigned char* bytes, int size)
{
    if (gGame && gGame->host && !gGame->host->AddLaterGlyphs(bytes, static_cast<size_t>(size)))
        tf_console_line(1, "Tenfold: the glyphs fetched do not fit this build's atlas");
    std::free(bytes);
}

// The game's frame times since the last call, ms (a JSON array), for the web benchmark.
EMSCRIPTEN_KEEPALIVE const char* tenfold_frame_times()
{
    static std::string text;
    text = "[";
    if (gGame && gGame->host)
        gGame->host->TakeFrameTimes([](float ms) {
            if (text.size() > 1) text += ',';
            text += std::to_string(ms);
        });
    text += "]";
    return text.c_str();
}

} // extern "C"

namespace {

// The game's own start, in the frame after its flat first picture: the content read and checked,
// the services, the scenes and the boot scene. False when the content is broken (the page says so).
bool SetUp(WebGame& game)
{
    tf::ContentLoader::SetDefaultRoot("/content");
    std::vector<tenfold::ContentError> errors;
    if (!tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), game.content, errors)) {
        std::string text = "The game's content is broken:";
        for (const tenfold::ContentError& e : errors) text += "\n" + e.Format();
        tf_page_fail("broken", text.c_str());
        return false;
    }
    tf::Engine& engine = game.engine;
    const std::string seed = game.debug ? PageSetting("seed") : std::string();
    engine.random().Seed(seed.empty() ? ClockSeed() : std::strtoull(seed.c_str(), nullptr, 10));
    engine.SetSaveStore(std::make_unique<tf::LocalSaveStore>());
    engine.SetHaptics(std::make_unique<tf::VibrationHaptics>());
    tenfold::RegisterFlowScenes(engine, game.content);
    tenfold::RegisterGameScenes(engine, game.content);
    engine.audio().recording = true; // what the boot scene plays before the sound opens
    engine.LoadSceneNow(tenfold::kBootSceneIndex);
    game.ready = true;
    return true;
}

} // namespace

int main()
{
    // The game lives as long as the page: main returns while the browser runs the frames.
    gGame = new WebGame();
    WebGame& game = *gGame;
    game.debug = !PageSetting("debug").empty();
    tenfold::debug_keys::Set(game.debug);
    if (game.debug) {
        const std::string keep = PageSetting("logkeep");
        if (!keep.empty()) game.engine.log().capacity = std::strtoull(keep.c_str(), nullptr, 10);
    }

    // The browser's language and reduced-motion preference, for the settings the player has not
    // chosen yet.
    tenfold::Preferences::system.locale = emscripten_run_script_string("navigator.language || ''");
    tenfold::Preferences::system.reduceMotion =
        emscripten_run_script_int(
            "window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0") != 0;

    tf::WebHost::Options options;
    options.keys = game.debug;
    if (game.debug) {
        // "pixelratio=N" and "antialias=0|1" override the drawing buffer's choice, to compare.
        const std::string ratio = PageSetting("pixelratio"), aa = PageSetting("antialias");
        if (!ratio.empty()) options.maxPixelRatio = std::strtof(ratio.c_str(), nullptr);
        if (!aa.empty())
            options.antialias = aa == "0" ? tf::WebHost::Options::Antialias::Off : tf::WebHost::Options::Antialias::On;
    }
    // The boot scene starts under the transition's opaque black cover, so the first picture is
    // drawn before the game reads its content and builds its scene, and before the renderer
    // paints its pictures: all of that happens in the next frame.
    options.firstPictureFlat = true;
    options.firstPicture = tf::Color::Black();
    game.host = std::make_unique<tf::WebHost>(game.engine, options);
    game.host->onSetUp = [&game] { return SetUp(game); };
    game.host->onRendererFailed = [](const std::string& error) { tf_page_fail("webgl", error.c_str()); };
    game.host->onRenderer = [&game](tf::Renderer& r) {
        tenfold::RegisterColourSprites(r.sprites(), game.content);
        tenfold::LocalizedText::fits = tenfold::LocalizedText::FitBy(r.font());
    };
    game.host->onFrame = Frame;
    std::string error;
    if (!game.host->CreateContext(error)) {
        tf_page_fail("webgl", error.c_str());
        return 0;
    }
    game.host->Start();
    return 0;
}
