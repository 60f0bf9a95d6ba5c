// A particle effect the renderer plays: sparks, smoke, confetti, star trails.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Material.h"

namespace tf {

class ParticleEffect : public Component {
public:
    explicit ParticleEffect(std::string effectName = {}, bool playOnCreate = true)
        : effect(std::move(effectName)), playOnCreate_(playOnCreate)
    {
    }

    void OnCreate() override
    {
        if (playOnCreate_) Play();
    }
    void Play()
    {
        if (IsQuiet(effect)) return;
        playing = true;
        ++playCount;
    }
    void Stop() { playing = false; }
    void SetStartColor(const Material& color) { startColor = color; }

    // Effects that do not play at all: the bursts a player who asked for less motion is spared.
    static inline std::vector<std::string> quiet;
    static bool IsQuiet(const std::string& name)
    {
        for (const std::string& q : quiet)
            if (q == name) return true;
        return false;
    }

    std::string effect;
    Material startColor;
    bool playing = false;
    int playCount = 0;

private:
    bool playOnCreate_;
};

} // namespace tf
