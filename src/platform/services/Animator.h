// Plays named clips on an object: each clip is a length and events at times that call back into
// the game; named triggers start clips. The screen transition's cover clip, for one, calls the
// scene load once the screen is covered.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tf {

struct AnimationEvent {
    float time = 0; // seconds from the clip's start; clamped to the clip's length
    std::function<void()> callback;
};

class Animator : public Component {
public:
    // Replaces a clip of the same name (a clip playing under that name stops).
    void AddClip(const std::string& name, float duration, std::vector<AnimationEvent> events = {});
    // The trigger starts the clip; the clip need not exist yet when the transition is added.
    void AddTransition(const std::string& trigger, const std::string& clipName);

    // Starts the trigger's clip from its beginning, also when it is the clip playing now; an
    // unknown trigger or clip writes an error line and changes nothing.
    void SetTrigger(const std::string& trigger);
    // Starts a clip by name, as a trigger would.
    bool Play(const std::string& clipName);
    void Stop();

    // Advances the clip by the frame time and fires, once each and in time order, the events whose
    // time has been reached; an event at 0 fires on the first step after the clip started. A clip
    // stops at its end, after its last events.
    void OnUpdate() override;

    // The clip started last (also after it ended), or empty.
    const std::string& currentClip() const { return current_; }
    // Position in the current clip from 0 to 1.
    float normalizedTime() const;
    float time() const { return time_; }
    bool IsPlaying() const { return playing_; }
    bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }

private:
    struct Clip {
        float duration = 0;
        std::vector<AnimationEvent> events; // sorted by time, stable
    };

    std::map<std::string, Clip> clips_;
    std::map<std::string, std::string> transitions_;
    std::string current_;
    float time_ = 0;
    std::size_t nextEvent_ = 0;
    bool playing_ = false;
    bool finished_ = false;
    // Bumped whenever a clip starts or stops, so an event that switches clips ends the old pass.
    std::uint64_t generation_ = 0;
};

} // namespace tf
