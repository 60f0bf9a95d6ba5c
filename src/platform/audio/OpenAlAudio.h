// The audio service on a real device through OpenAL: OpenAL Soft on a desktop, the browser's
// Web Audio under Emscripten (where the page's first touch or key lets it start). The library
// mixes; this backend only synthesizes the bank into buffers and starts voices on its sources.
// Built only where OpenAL is linked (the window host and the web build).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace tf {

class Engine;

// Opens the default device and gives it to the engine as its audio service. Without a device
// the engine keeps its silent service and the one info line saying so is logged and returned;
// with one the result is empty.
std::string InstallDeviceAudio(Engine& engine);

// The device backend itself; null (with `why`) when no device or context can be opened.
std::unique_ptr<Audio> OpenDeviceAudio(std::string& why);

} // namespace tf
