/*
 * Advances one clip at a time and calls its events as their times are passed. Play resets the
 * position and event index, and OnUpdate moves both forward. Starting, stopping and ending all
 * change generation_, which is how OnUpdate notices that a callback has altered playback.
 */
#include "platform/services/Animator.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace tf {

void Animator::AddClip(const std::string& name, float duration, std::vector<AnimationEvent> events)
{
    Clip clip;
    clip.duration = std::max(0.0f, duration);
    for (AnimationEvent& e : events) e.time = std::clamp(e.time, 0.0f, clip.duration);
    // Events with equal times keep the order in which they were given.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip.events = std::move(events);
    // Stopping also changes generation_, so when a callback replaces its own clip, OnUpdate leaves
    // before reading the new event list.
    if (name == current_ && playing_) Stop();
    clips_[name] = std::move(clip);
}

void Animator::AddTransition(const std::string& trigger, const std::string& clipName)
{
    transitions_[trigger] = clipName;
}

void Animator::SetTrigger(const std::string& trigger)
{
    const auto it = transitions_.find(trigger);
    if (it == transitions_.end()) {
        engine().log().Error("Animator on " + gameObject().name + ": no trigger \"" + trigger + "\"");
        return;
    }
    Play(it->second);
}

bool Animator::Play(const std::string& clipName)
{
    if (!clips_.count(clipName)) {
        engine().log().Error("Animator on " + gameObject().name + ": no clip \"" + clipName + "\"");
        return false;
    }
    current_ = clipName;
    time_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    finished_ = false;
    ++generation_;
    return true;
}

void Animator::Stop()
{
    if (!playing_) return;
    playing_ = false;
    ++generation_;
}

void Animator::OnUpdate()
{
    if (!playing_) return;
    const auto it = clips_.find(current_);
    if (it == clips_.end()) {
        Stop();
        return;
    }
    const float duration = it->second.duration;
    // Capped at the length so that events at the very end are still reached; a negative frame time
    // counts as zero.
    time_ = std::min(time_ + std::max(0.0f, engine().deltaTime()), duration);
    const std::uint64_t generation = generation_;
    // A long frame can fire several events: a step of 0.6 from the start passes those at 0.2 and
    // 0.5.
    while (nextEvent_ < it->second.events.size() && it->second.events[nextEvent_].time <= time_) {
        // Copied and counted before the call: the callback may switch clips or replace this one.
        const std::function<void()> callback = it->second.events[nextEvent_++].callback;
        if (callback) callback();
        // The position and index may now belong to another clip, so the end check below must not
        // run.
        if (generation_ != generation) return;
    }
    if (time_ >= duration) {
        playing_ = false;
        finished_ = true;
        ++generation_;
    }
}

float Animator::normalizedTime() const
{
    if (current_.empty()) return 0;
    const auto it = clips_.find(current_);
    // A clip of zero length has no fraction to compute; it reads 0 until it has finished, then 1.
    if (it == clips_.end() || it->second.duration <= 0) return finished_ ? 1.0f : 0.0f;
    return std::clamp(time_ / it->second.duration, 0.0f, 1.0f);
}

} // namespace tf
