// Test probes: components that write their lifecycle steps into a shared trace, with hooks a
// test can fill to act at a precise point of a frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace tf::coretest {

constexpr float kDt = 1.0f / 120;

struct Trace {
    std::vector<std::string> events;

    void Add(std::string e) { events.push_back(std::move(e)); }
    void Clear() { events.clear(); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    // The events that end with a suffix (".update"), in order.
    std::vector<std::string> Ending(const std::string& suffix) const
    {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
};

class Probe : public Component {
public:
    using Hook = std::function<void(Probe&)>;

    Probe(Trace& t, std::string probeTag) : trace(t), tag(std::move(probeTag)) {}

    Trace& trace;
    std::string tag;
    bool quiet = false; // counts without writing to the trace
    Hook onCreate, onStart, onUpdate, onDestroyed;

    int created = 0, started = 0, updates = 0, enables = 0, disables = 0;
    int pauses = 0, resumes = 0, quits = 0, destroyed = 0;
    std::uint64_t startFrame = 0, firstUpdateFrame = 0, lastUpdateFrame = 0;

    void OnCreate() override
    {
        ++created;
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnStart() override
    {
        ++started;
        startFrame = engine().frameCount();
        Note("start");
        if (onStart) onStart(*this);
    }
    void OnUpdate() override
    {
        ++updates;
        if (!firstUpdateFrame) firstUpdateFrame = engine().frameCount();
        lastUpdateFrame = engine().frameCount();
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnPause() override
    {
        ++pauses;
        Note("pause");
    }
    void OnResume() override
    {
        ++resumes;
        Note("resume");
    }
    void OnQuit() override
    {
        ++quits;
        Note("quit");
    }
    void OnDestroyed() override
    {
        ++destroyed;
        Note("destroyed");
        if (onDestroyed) onDestroyed(*this);
    }

private:
    void Note(const char* what)
    {
        if (!quiet) trace.Add(tag + "." + what);
    }
};

// An object with one probe on it, made outside any template.
inline Probe* MakeProbe(Engine& engine, Trace& trace, const std::string& tag, Transform* parent = nullptr)
{
    GameObject* obj = engine.CreateObject(tag, parent);
    return obj->AddComponent<Probe>(trace, tag);
}

inline void StepFrames(Engine& engine, int frames)
{
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
}

} // namespace tf::coretest
