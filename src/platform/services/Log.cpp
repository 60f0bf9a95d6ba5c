/*
 * Appends stamped lines to memory and searches those still kept. Dropped lines are first only
 * skipped, by raising first_, and erased later in a batch, so reading has to go through lines()
 * rather than lines_.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"

namespace tf {

void Log::Write(LogLevel level, const std::string& text)
{
    LogLine line{clock ? clock() : 0.0, level, text};
    if (echo)
        std::fprintf(stderr, "[%8.3f] %s %s\n", line.time, level == LogLevel::Error ? "error" : "info ", text.c_str());
    lines_.push_back(std::move(line));
    ++written_;
    // A capacity of 0 still keeps the latest line.
    const size_t keep = std::max<size_t>(capacity, 1);
    if (lines_.size() - first_ > keep) first_ = lines_.size() - keep;
    // With capacity 3, lines four to six raise first_ to 1, 2 and 3; at 3 the dropped lines are
    // erased and first_ returns to 0.
    if (first_ >= keep) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
}

// Compares whole lines, not parts of them.
bool Log::Contains(const std::string& text) const
{
    const std::span<const LogLine> kept = lines();
    return std::any_of(kept.begin(), kept.end(), [&](const LogLine& l) { return l.text == text; });
}

int Log::Count(const std::string& text) const
{
    const std::span<const LogLine> kept = lines();
    return static_cast<int>(std::count_if(kept.begin(), kept.end(), [&](const LogLine& l) { return l.text == text; }));
}

Log& GameLog() { return Engine::Current().log(); }

} // namespace tf
