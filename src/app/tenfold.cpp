// tenfold: the game. With no arguments it opens a window on the game; without a display it says
// so and points to the web build.
//
//   tenfold                                             play in a window
//   tenfold --headless-demo                             play a few random shots headless and print them
//   tenfold --scenario FILE --at SECONDS --screenshot OUT.png
//                                                       run a scenario and save what the window shows then
//   tenfold --icon SIZE OUT.png                         draw the web app's icon
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "game/SpriteTints.h"
#include "platform/core/Engine.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Random.h"
#include "scenes/FlowScenes.h"
#include "tools/InvariantChecker.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

#ifdef TENFOLD_WINDOW
#include "platform/hosts/native/NativeHost.h"
#include "platform/hosts/native/NativeWindow.h"
#include "platform/hosts/native/VirtualDisplay.h"
#ifdef TENFOLD_DEVICE_AUDIO
#include "platform/audio/OpenAlAudio.h"
#endif
#include "feel/Preferences.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LocalizedText.h"
#endif

namespace {

using Args = std::vector<std::string>;

// The scene the game opens on: boot routes the player to the map or straight into a level.
constexpr int kStartScene = tenfold::kBootSceneIndex;

constexpr const char* kNoDisplay =
    "tenfold: no display to open a window on; run tenfold --headless-demo to watch a few shots played without one";

int Usage(std::ostream& out, int code)
{
    out << "usage: tenfold                       play in a window\n"
           "       tenfold --headless-demo       play a few random shots without a window and print them\n"
           "       tenfold --scenario FILE --at SECONDS --screenshot OUT.png [--save PATH] [--size WxH]\n"
           "                                     run a scenario (on the save file PATH) and save the\n"
           "                                     screen (of WxH pixels, 1080x1920 by default) at that moment\n"
           "       tenfold --icon SIZE OUT.png   draw the app icon, SIZE pixels square\n";
    return code;
}

bool LoadContent(tenfold::GameContent& content)
{
    std::vector<tenfold::ContentError> errors;
    if (tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors)) return true;
    for (const tenfold::ContentError& e : errors) std::cerr << e.Format() << "\n";
    std::cerr << "tenfold: the content is broken; run tenfold-cli check\n";
    return false;
}

// Every scene the game has, under its build index.
void RegisterScenes(tf::Engine& engine, const tenfold::GameContent& content)
{
    if (tenfold::kCheckInvariantsEveryFrame) tenfold::InstallInvariantChecks();
    tenfold::RegisterFlowScenes(engine, content);
    tenfold::RegisterGameScenes(engine, content);
}

std::uint64_t ClockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int HeadlessDemo()
{
    tenfold::GameContent content;
    if (!LoadContent(content)) return 1;
    tenfold::Scenario scenario;
    scenario.seed = ClockSeed() % 1000000;
    if (!content.Game.All_Level_Targets.empty()) scenario.level = content.Game.All_Level_Targets.front();
    // Inner columns only: a three-wide piece reaches every one of them.
    tf::Random pick(scenario.seed);
    const int columns = std::max(3, content.Scene.Column);
    for (int i = 0; i < 5; ++i) scenario.moves.push_back(pick.Range(1, columns - 1));
    scenario.runSeconds = 4;

    std::cout << "Tenfold without a window: five pieces of the first level shot into columns";
    for (size_t i = 0; i < scenario.moves.size(); ++i)
        std::cout << (i == 0 ? " " : i + 1 == scenario.moves.size() ? " and " : ", ") << scenario.moves[i] + 1;
    std::cout << "\n(columns counted from 1 on the left; seed " << scenario.seed << ").\n";
    tenfold::ScenarioRunner runner(content);
    const nlohmann::ordered_json report = runner.Run(scenario);
    if (!runner.error().empty()) {
        std::cout << "The demo stopped: " << runner.error() << "\n";
        return 0;
    }
    const auto colourName = [&content](int id) {
        for (const tenfold::ColorData& c : content.Game.AllColorData)
            if (c.ColorNo == id) return c.col_material.name;
        return std::string("colour ") + std::to_string(id);
    };
    // The board as the player sees it: the far row on top, each stack as its coins and colour.
    const int rows = content.Scene.Row;
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(rows),
                                                std::vector<std::string>(static_cast<size_t>(columns), "."));
    for (const auto& st : report["board"]) {
        const int x = st["x"].get<int>(), y = st["y"].get<int>();
        if (x < 0 || y < 0 || x >= columns || y >= rows) continue;
        cells[static_cast<size_t>(y)][static_cast<size_t>(x)] =
            std::to_string(st["count"].get<int>()) + " " + colourName(st["color"].get<int>());
    }
    std::cout << "After " << report["moves_played"] << " shots and " << std::fixed << std::setprecision(1)
              << report["sim_seconds"].get<double>() << " s of play the board holds (far row on top):\n    ";
    for (int x = 0; x < columns; ++x) std::cout << std::left << std::setw(10) << x + 1;
    std::cout << "\n";
    for (int y = rows - 1; y >= 0; --y) {
        std::cout << "    ";
        for (int x = 0; x < columns; ++x)
            std::cout << std::left << std::setw(10) << cells[static_cast<size_t>(y)][static_cast<size_t>(x)];
        std::cout << "\n";
    }
    std::cout << report["pieces_remaining"]
              << " pieces are left to play. Stacks of one colour that touch merge; a stack\n"
                 "of ten completes and counts toward the level's targets. To play, run `make play` where\n"
                 "there is a display.\n";
    return 0;
}

#ifdef TENFOLD_WINDOW

// The HUD pictures of the content's colours and the level map's looks.
void RegisterColourSprites(tf::SpriteLibrary& sprites, const tenfold::GameContent& content)
{
    for (const tenfold::SpriteTint& t : tenfold::GameSpriteTints(content))
        if (!sprites.Has(t.name)) sprites.DefineTinted(t.name, t.base, t.tint);
}

int Play()
{
    if (!tf::NativeWindow::DisplayNamed()) {
        std::cout << kNoDisplay << "\n";
        return 0;
    }
    tenfold::GameContent content;
    if (!LoadContent(content)) return 1;

    tf::NativeWindow window;
    std::string error;
    if (!window.Open({}, error)) {
        std::cout << "tenfold: cannot open a window (" << error << "); play the web build in a browser instead\n";
        return 0;
    }
    if (!window.onScreen()) {
        std::cout << kNoDisplay << "\n";
        return 0;
    }
    tf::Renderer renderer;
    if (!renderer.Init(error)) {
        std::cerr << "tenfold: the renderer cannot start: " << error << "\n";
        return 1;
    }
    RegisterColourSprites(renderer.sprites(), content);
    tenfold::LocalizedText::fits = tenfold::LocalizedText::FitBy(renderer.font());

    tf::Engine engine;
    engine.random().Seed(ClockSeed());
#ifdef TENFOLD_DEVICE_AUDIO
    // The sound front synthesizes the bank into the device's buffers when the boot scene makes it.
    const std::string noSound = tf::InstallDeviceAudio(engine);
    if (!noSound.empty()) std::cout << "tenfold: " << noSound << std::endl;
#endif
    // The player's progress: loaded by the save manager at boot, saved at the end of every frame
    // that changed it, so that a reward counting up coin by coin is one write.
    auto store = std::make_unique<tf::FileSaveStore>(tf::FileSaveStore::DefaultSavePath(), false);
    store->saveAtEndOfFrame = true;
    engine.SetSaveStore(std::move(store));
    RegisterScenes(engine, content);
    tf::NativeHost host(engine, window, renderer);
    host.SyncScreenSize(); // the camera and the canvases frame themselves to it as the scene is built
    engine.LoadSceneNow(kStartScene);
    host.Run();
    return 0;
}

// A hidden window on a virtual display with the renderer ready, for pictures made without a
// player; says why on `out` when it cannot be had.
bool OpenHiddenRenderer(const tenfold::GameContent& content, const char* what, std::ostream& out,
                        tf::VirtualDisplay& display, tf::NativeWindow& window, tf::Renderer& renderer)
{
    std::string error;
    if (!display.Ensure(error)) {
        out << "tenfold: no display for " << what << ": " << error << "\n";
        return false;
    }
    if (!window.Open({64, 64, "Tenfold", true, false, 0}, error)) {
        std::cerr << "tenfold: " << error << "\n";
        return false;
    }
    if (!renderer.Init(error)) {
        std::cerr << "tenfold: the renderer cannot start: " << error << "\n";
        return false;
    }
    RegisterColourSprites(renderer.sprites(), content);
    tenfold::LocalizedText::fits = tenfold::LocalizedText::FitBy(renderer.font());
    return true;
}

// Ends the scenario run once the picture is taken.
struct ShotTaken {};

int ScreenshotScenario(const std::string& file, double at, const std::string& out, const std::string& save, int width,
                       int height)
{
    tenfold::GameContent content;
    if (!LoadContent(content)) return 1;
    tenfold::Scenario scenario;
    std::vector<std::string> errors;
    if (!tenfold::Scenario::Load(file, content, scenario, errors)) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        return 1;
    }
    tf::VirtualDisplay display;
    tf::NativeWindow window;
    tf::Renderer renderer;
    if (!OpenHiddenRenderer(content, "the screenshot", std::cout, display, window, renderer)) return 1;

    // The run lasts at least until the moment asked for.
    if (scenario.runSeconds < at) scenario.runSeconds = at;
    scenario.savePath = save;
    tf::RenderTarget target;
    bool written = false;
    tenfold::ScenarioRunner runner(content);
    runner.screenWidth = width;
    runner.screenHeight = height;
    runner.onFrame = [&](tf::Engine& engine) {
        renderer.Observe(engine);
        if (engine.time() + 1e-9 < at) return;
        const int w = engine.input().screenWidth(), h = engine.input().screenHeight();
        if (!target.Create(w, h)) throw std::runtime_error("no offscreen framebuffer of that size");
        target.Bind();
        renderer.Render(engine, w, h);
        written = tf::Screenshot::WritePng(out, w, h, tf::Screenshot::ReadPixels(w, h));
        tf::RenderTarget::Unbind();
        throw ShotTaken{};
    };
    try {
        runner.Run(scenario);
    } catch (const ShotTaken&) {
    } catch (const std::exception& e) {
        std::cerr << "tenfold: " << e.what() << "\n";
        return 1;
    }
    if (!runner.error().empty()) {
        std::cerr << file << ": " << runner.error() << "\n";
        return 1;
    }
    if (!written) {
        std::cerr << "tenfold: could not write " << out << "\n";
        return 1;
    }
    std::cout << "wrote " << out << "\n";
    return 0;
}

// The app icon, drawn by the game's renderer: three coin stacks of the first colours and a ten.
int Icon(int size, const std::string& out)
{
    tenfold::GameContent content;
    if (!LoadContent(content)) return 1;
    tf::VirtualDisplay display;
    tf::NativeWindow window;
    tf::Renderer renderer;
    if (!OpenHiddenRenderer(content, "the icon", std::cerr, display, window, renderer)) return 1;

    tf::Engine engine;
    engine.input().SetScreenSize(size, size);
    tf::GameObject* root = engine.CreateObject("Icon");
    root->AddComponent<tf::Canvas>()->referenceResolution = {512, 512};
    auto place = [&](const char* name, tf::Vec2 at, tf::Vec2 extent) {
        tf::GameObject* obj = engine.CreateObject(name, &root->transform());
        auto* rect = obj->AddComponent<tf::RectTransform>();
        rect->SetAnchoredPosition(at);
        rect->sizeDelta = extent;
        return obj;
    };
    // A maskable icon keeps its picture inside the middle 80 %.
    place("Back", {0, 0}, {512, 512})->AddComponent<tf::Image>()->color = tf::Color::Rgba8(78, 132, 214);
    const auto& colours = content.Game.AllColorData;
    const float xs[] = {-112, 0, 112};
    const float ys[] = {-40, -10, -40};
    for (int i = 0; i < 3 && i < static_cast<int>(colours.size()); ++i)
        if (!colours[static_cast<size_t>(i)].UiStackImage.empty())
            place("Stack", {xs[i], ys[i]}, {150, 150})
                ->AddComponent<tf::Image>(colours[static_cast<size_t>(i)].UiStackImage);
    tf::Text* ten = place("Ten", {0, 110}, {400, 150})->AddComponent<tf::Text>("10");
    ten->fontSize = 130;
    engine.Step(1.0f / 60.0f);

    tf::RenderTarget target;
    if (!target.Create(size, size)) {
        std::cerr << "tenfold: no offscreen framebuffer of " << size << " pixels\n";
        return 1;
    }
    target.Bind();
    renderer.Render(engine, size, size);
    const bool written = tf::Screenshot::WritePng(out, size, size, tf::Screenshot::ReadPixels(size, size));
    tf::RenderTarget::Unbind();
    if (!written) {
        std::cerr << "tenfold: could not write " << out << "\n";
        return 1;
    }
    std::cout << "wrote " << out << "\n";
    return 0;
}

#else

int Play()
{
    std::cout << kNoDisplay << "\n";
    return 0;
}

int ScreenshotScenario(const std::string&, double, const std::string&, const std::string&, int, int)
{
    std::cerr << "tenfold: this build has no renderer (SDL2 or GLESv2 was missing)\n";
    return 1;
}

int Icon(int, const std::string&)
{
    std::cerr << "tenfold: this build has no renderer (SDL2 or GLESv2 was missing)\n";
    return 1;
}

#endif

// A scenario's run is simulated frame by frame up to this moment, so it must be a real, bounded time.
constexpr double kMaxAtSeconds = 3600;

bool ParseSeconds(const std::string& text, double& out)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > kMaxAtSeconds) return false;
    out = v;
    return true;
}

int Dispatch(const Args& args)
{
    if (args.empty()) return Play();
    if (args[0] == "--help" || args[0] == "-h") return Usage(std::cout, 0);
    if (args.size() == 1 && args[0] == "--headless-demo") return HeadlessDemo();
    if (args.size() == 3 && args[0] == "--icon") {
        const int size = std::atoi(args[1].c_str());
        if (size < 16 || size > 2048) return Usage(std::cerr, 2);
        return Icon(size, args[2]);
    }
    std::string scenario, out, save;
    double at = -1;
    int width = 1080, height = 1920;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--scenario")
            scenario = args[i + 1];
        else if (args[i] == "--save")
            save = args[i + 1];
        else if (args[i] == "--screenshot")
            out = args[i + 1];
        else if (args[i] == "--at") {
            if (!ParseSeconds(args[i + 1], at)) {
                std::cerr << "tenfold: --at takes a number of seconds from 0 to " << kMaxAtSeconds << ", found \""
                          << args[i + 1].substr(0, 40) << "\"\n";
                return 2;
            }
        } else if (args[i] == "--size") {
            if (std::sscanf(args[i + 1].c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64 ||
                width > 8192 || height > 8192)
                return Usage(std::cerr, 2);
        } else
            return Usage(std::cerr, 2);
    }
    if (args.size() % 2 != 0 || scenario.empty() || out.empty() || at < 0) return Usage(std::cerr, 2);
    return ScreenshotScenario(scenario, at, out, save, width, height);
}

} // namespace

int main(int argc, char** argv)
{
    // The system's language, for a player who has not chosen one. SDL offers no reduced-motion
    // query, so less motion starts off here until the player switches it on.
    tenfold::Preferences::system.locale = tenfold::Preferences::EnvironmentLocale();
    return Dispatch(Args(argv + 1, argv + argc));
}
