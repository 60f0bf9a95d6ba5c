// A named parameterless event shared between components and scenes: a piece was shot, a merge
// finished. Whoever cares adds a listener; whoever knows raises it.
#pragma once

#include <functional>
#include <string>

#include "platform/assets/ListenerList.h"

namespace tf {

class GameSignal {
public:
    explicit GameSignal(std::string assetName = {}) : name_(std::move(assetName)) {}
    GameSignal(const GameSignal&) = delete;
    GameSignal& operator=(const GameSignal&) = delete;

    const std::string& name() const { return name_; }

    // Calls every listener, in the order they were added.
    void Raise();
    ListenerId AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // How often it was raised since creation or the last Reset.
    int raiseCount() const { return raiseCount_; }
    // Drops the listeners and the count.
    void Reset();

private:
    std::string name_;
    int raiseCount_ = 0;
    ListenerList<> listeners_;
};

} // namespace tf
