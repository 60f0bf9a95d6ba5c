// A list of parameterless listeners that a widget calls when something happens to it (click,
// pointer down, pointer up). Listeners may add or remove listeners while it runs.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/assets/ListenerList.h"

namespace tf {

class UIEvent {
public:
    ListenerId AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    void Invoke() { listeners_.Invoke(); }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    ListenerList<> listeners_;
};

} // namespace tf
