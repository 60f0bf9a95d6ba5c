// A named integer shared by every component and scene that refers to it (the level number, the
// coin total): get it from AssetRegistry::Int(name) so that all of them hold the same one.
#pragma once

#include <functional>
#include <string>

#include "platform/assets/ListenerList.h"

namespace tf {

class SharedInt {
public:
    explicit SharedInt(std::string assetName = {}, int initialValue = 0);
    SharedInt(const SharedInt&) = delete;
    SharedInt& operator=(const SharedInt&) = delete;

    const std::string& name() const { return name_; }
    int Get() const { return value_; }
    // Listeners hear only real changes: setting the value it already has calls none.
    void Set(int value);

    // Called with the new value after each change.
    ListenerId AddListener(std::function<void(int)> fn) { return listeners_.Add(std::move(fn)); }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Back to the value it was created with, without listeners (for tests and a fresh start).
    void Reset();

private:
    std::string name_;
    int initial_;
    int value_;
    ListenerList<int> listeners_;
};

} // namespace tf
