// Starts a private X server (Xvfb) when no display is named, so that windows and GL work on a
// machine without a screen (tests, benchmarks, screenshots in CI). The server stops with this
// object.
#pragma once

#include <string>

namespace tf {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // True when a display is there to use: one named already, or one this call started (and
    // named in DISPLAY). On false, `why` says what was missing.
    bool Ensure(std::string& why);
    bool started() const { return pid_ > 0; }
    void Stop();

private:
    int pid_ = -1;
};

} // namespace tf
