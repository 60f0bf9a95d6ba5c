// A named flag shared by every component and scene that refers to it (the tutorial done, and the
// like): get it from AssetRegistry::Bool(name) so that all of them hold the same one.
#pragma once

#include <functional>
#include <string>

#include "platform/assets/ListenerList.h"

namespace tf {

class SharedBool {
public:
    explicit SharedBool(std::string assetName = {}, bool initialValue = false);
    SharedBool(const SharedBool&) = delete;
    SharedBool& operator=(const SharedBool&) = delete;

    const std::string& name() const { return name_; }
    bool Get() const { return value_; }
    // Listeners hear only real changes: setting the value it already has calls none.
    void Set(bool value);

    // Called with the new value after each change.
    ListenerId AddListener(std::function<void(bool)> fn) { return listeners_.Add(std::move(fn)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Back to the value it was created with, without listeners (for tests and a fresh start).
    void Reset();

private:
    std::string name_;
    bool initial_;
    bool value_;
    ListenerList<bool> listeners_;
};

} // namespace tf
