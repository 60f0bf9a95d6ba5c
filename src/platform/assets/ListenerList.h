// Callbacks that can be added and removed by id, also from inside a callback: the list behind the
// change listeners of shared values and the listeners of signals.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tf {

using ListenerId = std::uint64_t;

template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;

    // Ids start at 1, so 0 can stand for "no listener".
    ListenerId Add(Callback fn)
    {
        const ListenerId id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }

    bool Remove(ListenerId id)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id != id || !it->fn) continue;
            // While a call runs, erasing would shift the entries it is walking: leave a hole.
            if (depth_ > 0)
                it->fn = nullptr;
            else
                entries_.erase(it);
            return true;
        }
        return false;
    }

    void Clear()
    {
        if (depth_ > 0)
            for (auto& e : entries_) e.fn = nullptr;
        else
            entries_.clear();
    }

    // Calls the listeners present when the call began, in the order they were added; one removed
    // during the call and not yet reached is skipped, one added during it waits for the next.
    void Invoke(Args... args)
    {
        // Holes are swept when the outermost call ends, even if a callback throws.
        struct Depth {
            ListenerList& list;
            explicit Depth(ListenerList& l) : list(l) { ++list.depth_; }
            ~Depth()
            {
                if (--list.depth_ == 0) std::erase_if(list.entries_, [](const Entry& e) { return !e.fn; });
            }
        } depth(*this);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].fn) continue;
            // A copy: the callback may add listeners and so move the entries.
            const Callback fn = entries_[i].fn;
            fn(args...);
        }
    }

    std::size_t size() const
    {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        ListenerId id;
        Callback fn;
    };
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

} // namespace tf
