// The floor the web benchmark holds the game's start against: a page built with the game's flags
// and runtime that does only what no start can skip. It reads every content file as JSON, opens
// the browser's audio through OpenAL, makes a WebGL context and clears it, then says it has drawn
// its first frame as the game's page does.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <GLES2/gl2.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

EM_JS(void, tf_floor_frame, (), {
    if (window.tenfoldFrame) window.tenfoldFrame();
});

EM_BOOL OnFrame(double, void*)
{
    glClearColor(0.64f, 0.8f, 0.96f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tf_floor_frame();
    return EM_FALSE;
}

} // namespace

int main()
{
    std::size_t values = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        try {
            values += nlohmann::json::parse(text.str()).size();
        } catch (const nlohmann::json::exception&) {
        }
    }
    if (ALCdevice* device = alcOpenDevice(nullptr)) alcMakeContextCurrent(alcCreateContext(device, nullptr));

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0) return 1;
    emscripten_webgl_make_context_current(ctx);
    emscripten_request_animation_frame_loop(OnFrame, nullptr);
    return values > 0 ? 0 : 1;
}
